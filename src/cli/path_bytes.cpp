/*
 * Puts paths into JSON so that none loses bytes. putPath stores the path as a string, asks isUtf8
 * whether JSON text can carry it exactly, and if not adds the base64 form beside it.
 */
#include "cli/path_bytes.h"

#include <cstdint>

namespace skarbo::cli {

// Walks sequence by sequence; the lead byte sets the length and the range of the second byte.
// Empty text is well-formed.
bool isUtf8(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        // 0xC0 and 0xC1 are left out, as they could only start overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Must come before the bytes after the lead are read: a text cut short, such as E2 82,
        // ends here.
        if (text.size() - i < length) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k < length; ++k)
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        i += length;
    }
    return true;
}

std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Three bytes make 24 bits, read as four 6-bit digits; absent bytes count as zero. "Ma"
        // gives 0x4D6100, digits 19, 22 and 4, and so "TWE=".
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out += left > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return out;
}

void putPath(nlohmann::json& json, const std::string& path) {
    // The string is stored unchanged. nlohmann::json throws on bad UTF-8 when dumping by default,
    // so the document has to be dumped with the replace error handler to get U+FFFD.
    json["path"] = path;
    if (!isUtf8(path)) json["pathBytes"] = base64(path);
}

}  // namespace skarbo::cli
