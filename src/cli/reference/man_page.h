#pragma once
// skarbo-cli(1): the man page, written from the command line and the
// reference tables (exit statuses, examples, environment, files).
#include <string>

#include "cli/reference/program_reference.h"

namespace skarbo::cli::reference {

// `date` as YYYY-MM-DD, the day of the release.
std::string manPage(const ProgramReference& program, const std::string& version, const std::string& date);

}  // namespace skarbo::cli::reference
