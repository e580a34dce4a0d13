#pragma once
// The fish completion of skarbo-cli (skarbo-cli.fish, for fish's vendor
// completions folder): the commands and every option of each with their
// descriptions, files or folders where they are expected and the ids of
// past frops, with their applications, for restore.
#include <string>

#include "cli/reference/program_reference.h"

namespace skarbo::cli::reference {

std::string fishCompletion(const ProgramReference& program);

}  // namespace skarbo::cli::reference
