/*
 * Writes the program's messages and questions to standard error. Every text passes through
 * escapedControls on its way out, and the longer forms build one string and hand it to the basic
 * printMessage, so the prefix, the escaping and the line break are each added once.
 */
#include "cli/output.h"

#include <iostream>
#include <string>

namespace skarbo::cli {

namespace {

constexpr std::string_view kPrefix = "skarbo-cli: ";

// Writes exactly `digits` hex digits, highest first, with leading zeros: 0x1B with 2 digits takes
// shifts 4 and 0 and gives "1b".
void appendHex(std::string& out, const char* lead, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += lead;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string escapedControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Without the doubling, a typed backslash followed by "n" would look the same as an
        // escaped line break.
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendHex(out, "\\x", byte, 2);
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F: terminals take some of them for the start
            // of a control sequence, as they take ESC.
            appendHex(out, "\\u", static_cast<unsigned char>(text[++i]), 4);
        } else {
            out += text[i];
        }
    }
    return out;
}

void printMessage(std::string_view message) {
    // Results still buffered go out first, so that on a shared terminal the message appears after
    // them.
    std::cout.flush();
    std::cerr << kPrefix << escapedControls(message) << '\n' << std::flush;
}

void printMessage(std::string_view path, std::string_view message) {
    // Joined before escaping, so a line break in the path is escaped like one in the message.
    printMessage(std::string(path) + ": " + std::string(message));
}

void printQuestion(std::string_view question) {
    std::cout.flush();
    // No line break: the answer is typed on the same line.
    std::cerr << kPrefix << escapedControls(question) << " [y/N] " << std::flush;
}

int usageError(std::string_view message, std::string_view command) {
    const std::string help = command.empty() ? "skarbo-cli --help" : "skarbo-cli " + std::string(command) + " --help";
    printMessage(std::string(message) + " (see " + help + ")");
    // Returned so that a caller can report and leave in one statement.
    return kExitUsage;
}

}  // namespace skarbo::cli
