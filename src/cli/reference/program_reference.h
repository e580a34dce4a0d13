#pragma once
// The command line of skarbo-cli as plain values, read from the CLI11 app
// the program parses with (cli/model/command_line.h): what the man page and
// the shell completions are written from.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace skarbo::cli::reference {

// What a value is, for a shell to offer candidates.
enum class ValueKind {
    text,       // anything: nothing to offer
    path,       // a file or folder
    folder,     // a folder
    historyId,  // the id of a past frop
};

struct OptionReference {
    std::vector<std::string> names;  // "-n", "--dry-run": the short ones first
    std::string valueName;           // "DIR"; empty for a flag
    ValueKind value = ValueKind::text;
    std::string description;
    bool repeatable = false;
    std::vector<std::string> excludes;  // every name of the options it cannot come with, sorted
    std::string longName() const;       // the last name
};

struct ArgumentReference {
    std::string name;  // "PATH"
    ValueKind value = ValueKind::text;
    std::string description;
    bool required = false;
};

struct CommandReference {
    std::string name;
    std::string description;
    std::vector<ArgumentReference> arguments;
    std::vector<OptionReference> options;  // in the order of --help, -h, --help first
};

struct ProgramReference {
    std::string name;
    std::string description;
    std::vector<OptionReference> options;
    std::vector<CommandReference> commands;
};

// "skarbo-cli frop PATH [--all | --only ITEM...] [-n | --dry-run] [-y | --yes] [--json]":
// the command's arguments, then its options other than --help, each by all
// its names; options that exclude each other share a bracket, "..." follows
// what may be repeated.
std::string synopsis(const ProgramReference& program, const CommandReference& command);

// Throws std::runtime_error for a value name no shell would know what to
// offer for: a new one belongs in the table of program_reference.cpp.
ProgramReference describe(const CLI::App& app);

}  // namespace skarbo::cli::reference
