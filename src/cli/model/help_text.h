#pragma once
// The text of --help: CLI11's layout in the forms people expect, wrapped to
// a terminal's 80 columns, and the closing notes made from the reference tables
// (exit statuses, examples), so --help and the man page tell the same.
#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

namespace skarbo::cli {

class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;
    std::string make_option_name(const CLI::Option* option, bool positional) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_option(const CLI::Option* option, bool positional) const override;
    std::string make_subcommand(const CLI::App* command) const override;
    std::string make_usage(const CLI::App* app, std::string name) const override;
    // programHelpFooter() under the program's help, commandHelpFooter()
    // under a command's: made when help is shown, not with the command line.
    std::string make_footer(const CLI::App* app) const override;
};

// The notes under `skarbo-cli --help`: output, exit statuses, examples.
std::string programHelpFooter();
// The notes under `skarbo-cli COMMAND --help`: the command's examples.
std::string commandHelpFooter(std::string_view command);

}  // namespace skarbo::cli
