// The JSON writer of the history listing against the library's own
// encoding, which is what the listing printed before it wrote its text
// itself: the same bytes for every text, the awkward ones above all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/json_forms.h"

namespace {

std::string libraryForm(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(JsonFormsTest, StringsAreWrittenAsTheLibraryWritesThem) {
    std::vector<std::string> texts = {
        "",
        "/Users/someone/Library/Caches/com.example.app",
        "quote \" inside",
        "back\\slash",
        "\"",
        "\\",
        "tab\tnewline\ncarriage\rform\fbell\a",
        "del \x7f",
        "Caf\u00e9 \u2713 \U0001F600",
        "C1 \u0085 \u009b and line separators \u2028 \u2029",
        "\u00e9t\u00e9 \"x\"\n",
        // Not UTF-8: replaced, never copied.
        "lone continuation \x80",
        "overlong slash \xc0\xaf",
        "overlong three \xe0\x80\xaf",
        "surrogate \xed\xa0\x80",
        "above U+10FFFF \xf4\x90\x80\x80",
        "cut short \xe2\x9c",
        "\xe2\x9c",
        "\xff\xfe",
        "valid \u00e9 then invalid \xc3",
        "invalid \xc3 then valid \u00e9",
        "invalid and a quote \xc3\"",
    };
    // Every control character alone, and inside a text.
    for (int c = 0; c < 0x20; ++c) {
        texts.push_back(std::string(1, static_cast<char>(c)));
        texts.push_back("a" + std::string(1, static_cast<char>(c)) + "b");
    }
    texts.push_back(std::string("nul \0 inside", 12));
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        std::string written = "prefix ";
        skarbo::cli::appendJsonString(written, text);
        EXPECT_EQ(written, "prefix " + libraryForm(text));
    }
}

}  // namespace
