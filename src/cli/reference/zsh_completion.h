#pragma once
// The zsh completion of skarbo-cli (_skarbo-cli, for a folder of $fpath):
// the commands and every option of each with their descriptions, files or
// folders where they are expected and the ids of past frops, with their
// applications, for restore.
#include <string>

#include "cli/reference/program_reference.h"

namespace skarbo::cli::reference {

std::string zshCompletion(const ProgramReference& program);

}  // namespace skarbo::cli::reference
