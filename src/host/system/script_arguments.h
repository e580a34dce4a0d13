#pragma once
// Which files a script interpreter runs, read from its command line by the
// interpreter's own rules: the options that take a value (attached, or as the
// next argument), the options after which no script file is named ("-c",
// "-e", "-m"), and the end of the options. A shell's command string is read
// for the files it sources with "." or "source".
#include <string>
#include <string_view>
#include <vector>

namespace skarbo::host {

// The program name without its folder, a leading "-" (a login shell) or the
// version that often ends it: "/usr/bin/python3.11" -> "python".
std::string_view interpreterName(std::string_view program);

// Whether `name` (as interpreterName gives it) is a program that runs a
// script named on its command line. There is no system list of them; these
// are the ones an application ships scripts for.
bool isScriptInterpreter(std::string_view name);

// The files the interpreter `name` runs, as its command line `arguments`
// (the program first) names them, written as given: relative ones are left
// relative, for the caller to decide what they mean. Empty when the command
// line names none (a command string without a sourced file, a module, the
// standard input).
std::vector<std::string> scriptArguments(std::string_view name, const std::vector<std::string_view>& arguments);

}  // namespace skarbo::host
