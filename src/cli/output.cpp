#include "cli/output.h"

#include <iostream>
#include <string>

namespace skarbo::cli {

namespace {

// A message is one line: a line break inside a path or a host's text would
// let it pass for another message.
std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    return line;
}

}  // namespace

void printMessage(std::string_view message) {
    std::cout.flush();
    std::cerr << "skarbo-cli: " << oneLine(message) << '\n' << std::flush;
}

void printMessage(std::string_view path, std::string_view message) {
    printMessage(std::string(path) + ": " + std::string(message));
}

int usageError(std::string_view message, std::string_view command) {
    const std::string help = command.empty() ? "skarbo-cli --help" : "skarbo-cli " + std::string(command) + " --help";
    printMessage(std::string(message) + " (see " + help + ")");
    return kExitUsage;
}

}  // namespace skarbo::cli
