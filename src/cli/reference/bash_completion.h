#pragma once
// The bash completion of skarbo-cli, for bash-completion's folder: the
// commands, every option of each, files or folders where they are expected
// and the ids of past frops for restore.
#include <string>

#include "cli/reference/program_reference.h"

namespace skarbo::cli::reference {

std::string bashCompletion(const ProgramReference& program);

}  // namespace skarbo::cli::reference
