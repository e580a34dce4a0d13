/*
 * Checks three readers of property lists: one turns a dictionary into a map of strings, one takes
 * a single array of strings by key, and one finds Info.plist inside a bundle folder. Inputs come
 * from the fixtures' encoder, from libplist through binaryOf, or byte by byte from handBuiltBinary
 * where a test needs control of the object references; bytesOf hands them to the parsers. A
 * refusal is an empty optional, which the tests keep distinct from a present but empty result. The
 * bundle tests work on real files in a temporary folder.
 */
#include "host/bundle/property_list.h"

#include <plist/plist.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/fixtures.h"

using namespace skarbo::host;
using skarbo::testing::appInfo;
using skarbo::testing::encodePlist;
using skarbo::testing::makeBundle;
using skarbo::testing::makeFolders;
using skarbo::testing::makeSymlink;
using skarbo::testing::PlistArray;
using skarbo::testing::PlistDict;
using skarbo::testing::PlistFormat;
using skarbo::testing::TempDir;
using skarbo::testing::writeFile;

namespace {

// The span borrows the string's storage, so the string must outlive it. A temporary lasts until
// the end of the full expression, which is enough for a parse call made within it.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The format tests spell out what they expect of these entries, so another top-level string here
// must also be added to KeepsTopLevelStringsOnly.
const PlistDict kMixed = {
    {"CFBundleIdentifier", "com.example.Tool"},
    {"CFBundleName", "Tool"},
    {"Unicode", "Café 日本"},
    {"Number", 42},
    {"Flag", true},
    {"Groups", PlistArray{"group.one", "group.two"}},
    {"Mixed", PlistArray{"text", 7}},
    {"Empty", PlistArray{}},
    {"Nested", PlistDict{{"Inner", "hidden"}}},
};

// A binary property list with the given root node, built by the library.
std::string binaryOf(plist_t node) {
    // Takes ownership of the node and frees it with its children. The library allocates the
    // buffer, so its bytes are copied, with an explicit length because they may contain zeros,
    // before it is released.
    char* data = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(node, &data, &length);
    std::string bytes(data, length);
    std::free(data);
    plist_free(node);
    return bytes;
}

// "bplist00", the objects, a one-byte offset table and the trailer.
std::string handBuiltBinary(const std::vector<std::string>& objects, std::uint8_t top) {
    // Objects refer to each other by index in the list, and `top` is the index of the root.
    // Offsets are one byte, so header and objects together must stay below 256 bytes. With objects
    // of 3, 2 and 2 bytes the offsets are 8, 11 and 13, and the table starts at 15.
    std::string bytes = "bplist00";
    std::vector<std::uint8_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(static_cast<std::uint8_t>(bytes.size()));
        bytes += object;
    }
    const auto table = static_cast<std::uint8_t>(bytes.size());
    for (auto offset : offsets) bytes += static_cast<char>(offset);
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    // The count, the root index and the table offset are 8-byte big-endian numbers ending at bytes
    // 15, 23 and 31; values below 256 need only that last byte, the rest stays zero.
    trailer[15] = static_cast<char>(objects.size());
    trailer[23] = static_cast<char>(top);
    trailer[31] = static_cast<char>(table);
    return bytes + trailer;
}

class PropertyListFormats : public ::testing::TestWithParam<PlistFormat> {};

TEST_P(PropertyListFormats, KeepsTopLevelStringsOnly) {
    // Values of other types are dropped without failing the parse, and the string inside "Nested"
    // is not lifted to the top.
    const auto dict = parseStringDictionary(bytesOf(encodePlist(kMixed, GetParam())));
    ASSERT_TRUE(dict);
    EXPECT_EQ(*dict, (StringDictionary{{"CFBundleIdentifier", "com.example.Tool"},
                                       {"CFBundleName", "Tool"},
                                       {"Unicode", "Café 日本"}}));
}

TEST_P(PropertyListFormats, ReadsArraysOfStringsOnly) {
    const std::string bytes = encodePlist(kMixed, GetParam());
    EXPECT_EQ(parseStringArray(bytesOf(bytes), "Groups"), (std::vector<std::string>{"group.one", "group.two"}));
    // An empty array is a present, empty vector, unlike the three refusals below. One number in
    // "Mixed" refuses the whole array; "text" is not returned alone.
    EXPECT_EQ(parseStringArray(bytesOf(bytes), "Empty"), std::vector<std::string>{});
    EXPECT_FALSE(parseStringArray(bytesOf(bytes), "Mixed"));
    EXPECT_FALSE(parseStringArray(bytesOf(bytes), "CFBundleName"));
    EXPECT_FALSE(parseStringArray(bytesOf(bytes), "Missing"));
}

TEST_P(PropertyListFormats, EveryTruncationIsRefused) {
    const std::string bytes = encodePlist(appInfo("Tool", "com.example.Tool"), GetParam());
    // The last closing tag of an XML list is followed by a line break; cut
    // anywhere before the end of "</plist>".
    const std::size_t complete = GetParam() == PlistFormat::xml ? bytes.rfind("</plist>") + 8 : bytes.size();
    // The 8 is the length of the closing tag, so the longest XML cut lacks just its final bracket,
    // and the longest binary cut lacks the last trailer byte.
    for (std::size_t length = 0; length < complete; ++length) {
        const std::string cut = bytes.substr(0, length);
        EXPECT_FALSE(parseStringDictionary(bytesOf(cut))) << "length " << length;
        EXPECT_FALSE(parseStringArray(bytesOf(cut), "CFBundleName")) << "length " << length;
    }
}

TEST_P(PropertyListFormats, FlippedBytesNeverCrash) {
    const std::string bytes = encodePlist(kMixed, GetParam());
    int accepted = 0;
    int refused = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The masks flip the lowest bit, the top bit and all bits: 'T' (0x54) becomes 0x55, 0xD4
        // and 0xAB.
        for (const int mask : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(static_cast<unsigned char>(damaged[i]) ^ mask);
            // A flip inside a string's text still gives a valid list; a flip
            // in the structure must be refused. Surviving every one is the point.
            if (parseStringDictionary(bytesOf(damaged)))
                ++accepted;
            else
                ++refused;
        }
    }
    // Both counts must be above zero, or a parser that refused everything, or accepted everything,
    // would pass.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Host, PropertyListFormats, ::testing::Values(PlistFormat::xml, PlistFormat::binary),
                         [](const ::testing::TestParamInfo<PlistFormat>& param) {
                             // The name becomes the test's suffix, as in
                             // Host/PropertyListFormats.FlippedBytesNeverCrash/xml; it must be
                             // unique and made of letters, digits or underscores.
                             return param.param == PlistFormat::xml ? "xml" : "binary";
                         });

TEST(PropertyList, ANonDictionaryRootIsNothing) {
    const std::string xmlArray =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>";
    plist_t array = plist_new_array();
    // The array takes over the string node, so binaryOf frees both through the root.
    plist_array_append_item(array, plist_new_string("a"));
    const std::string binaryArray = binaryOf(array);
    const std::string binaryString = binaryOf(plist_new_string("text"));
    for (const std::string& bytes : {xmlArray, binaryArray, binaryString}) {
        EXPECT_FALSE(parseStringDictionary(bytesOf(bytes)));
        EXPECT_FALSE(parseStringArray(bytesOf(bytes), "a"));
    }
}

TEST(PropertyList, GarbageIsNothing) {
    // A fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::string> inputs = {"", "hello", "bplist00", "<plist>", "<?xml version=\"1.0\"?>",
                                       std::string(64, '\0')};
    for (int n = 0; n < 200; ++n) {
        std::string bytes(static_cast<std::size_t>(random() % 300), '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        // Half of the random inputs carry the binary signature, so that the bytes behind it are
        // examined too and not just the missing header.
        if (n % 2 == 0) bytes = "bplist00" + bytes;
        inputs.push_back(bytes);
    }
    for (const std::string& bytes : inputs) EXPECT_FALSE(parseStringDictionary(bytesOf(bytes)));
}

TEST(PropertyList, HostileShapesAreRefusedQuickly) {
    // Nesting deep enough to exhaust the library's recursion.
    std::string deepXml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>";
    for (int i = 0; i < 100000; ++i) deepXml += "<array>";
    for (int i = 0; i < 100000; ++i) deepXml += "</array>";
    deepXml += "</dict></plist>";
    // The tags are balanced, so depth is the only reason to refuse this list.
    EXPECT_FALSE(parseStringDictionary(bytesOf(deepXml)));

    // {"k": A1}, each array Ai referring twice to the next: 2^levels nodes
    // once expanded. Shared objects are normal; only the blow-up is refused.
    const auto doubling = [](int levels) {
        std::vector<std::string> objects;
        // 0xD1 is a dictionary of one pair, followed by the indexes of its key (1) and value (2).
        // 0x51 below is an ASCII string of one character.
        objects.push_back(std::string("\xD1\x01\x02", 3));
        objects.push_back("\x51k");
        for (int i = 0; i < levels; ++i) {
            // Array i sits at index 2 + i, so the next is 3 + i. With two levels, object 2 is A2
            // 03 03, object 3 is A2 04 04, and object 4 is the empty array A0 that ends the chain.
            const char next = static_cast<char>(3 + i);
            objects.push_back(std::string("\xA2") + next + next);
        }
        objects.push_back("\xA0");
        return handBuiltBinary(objects, 0);
    };
    // 40 levels fit in 209 bytes yet expand to 2^40 copies of the last array. Five levels give
    // only 32, so that list is accepted; its one value is an array, which leaves an empty
    // dictionary.
    EXPECT_FALSE(parseStringDictionary(bytesOf(doubling(40))));
    EXPECT_EQ(parseStringDictionary(bytesOf(doubling(5))), StringDictionary{});

    // An array that contains itself.
    const std::string cycle = handBuiltBinary({std::string("\xD1\x01\x02", 3), "\x51k", "\xA1\x02"}, 0);
    // Object 2 is A1 02, one reference to index 2, so following it never ends.
    EXPECT_FALSE(parseStringDictionary(bytesOf(cycle)));

    // A UTF-16 key holding U+0000 makes the library abort the process.
    const std::string nulKey =
        handBuiltBinary({std::string("\xD1\x01\x02", 3), std::string("\x62\x00k\x00\x00", 5), "\x51v"}, 0);
    // 0x62 announces two UTF-16 units, here 'k' and zero. Both parsers are called because each
    // must refuse the key before the library meets it.
    EXPECT_FALSE(parseStringDictionary(bytesOf(nulKey)));
    EXPECT_FALSE(parseStringArray(bytesOf(nulKey), "k"));

    // The same builder makes lists the library accepts, UTF-16 keys included.
    const std::string fine = handBuiltBinary({std::string("\xD1\x01\x02", 3), "\x51k", "\x51v"}, 0);
    EXPECT_EQ(parseStringDictionary(bytesOf(fine)), (StringDictionary{{"k", "v"}}));
    const std::string wideKey =
        handBuiltBinary({std::string("\xD1\x01\x02", 3), std::string("\x62\x00k\x00\xe9", 5), "\x51v"}, 0);
    // This key differs from the refused one only in its last byte, E9 for 00, so UTF-16 keys as
    // such are not what is refused.
    EXPECT_EQ(parseStringDictionary(bytesOf(wideKey)), (StringDictionary{{"k\u00e9", "v"}}));
}

TEST(PropertyList, ShallowNestingAndCommentsAreFine) {
    // The array tag inside the comment is never closed and the CDATA text looks like a tag;
    // counting either as an element would upset a depth check. "Deep" nests a few levels, which is
    // allowed, and is dropped for not being a string.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<!-- <array> -->\n"
        "<dict><key>Name</key><string><![CDATA[a<b>]]></string>"
        "<key>Deep</key><array><array><array><dict><key>x</key><true/></dict></array></array></array>"
        "</dict></plist>\n";
    EXPECT_EQ(parseStringDictionary(bytesOf(xml)), (StringDictionary{{"Name", "a<b>"}}));
}

class BundleInfo : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(BundleInfo, ReadsXmlAndBinaryInfoLists) {
    for (const PlistFormat format : {PlistFormat::xml, PlistFormat::binary}) {
        // Each format gets its own bundle name, because both bundles share one folder.
        const std::string bundle = makeBundle(dir.path(), format == PlistFormat::xml ? "X.app" : "B.app",
                                              appInfo("Tool", "com.example.Tool", "2.1"), format);
        const auto info = readBundleInfo(bundle);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->at("CFBundleIdentifier"), "com.example.Tool");
        EXPECT_EQ(info->at("CFBundleShortVersionString"), "2.1");
        EXPECT_EQ(info->at("CFBundlePackageType"), "APPL");
    }
}

TEST_F(BundleInfo, RefusesWhatIsNotARegularFileInPlace) {
    // The links below all lead to this readable bundle, so they can be refused only for being
    // links: at the file, at Contents and at the bundle itself.
    const std::string real = makeBundle(dir.path(), "Real.app", appInfo("Real", "com.example.Real"));

    makeFolders(dir / "InfoLink.app/Contents");
    makeSymlink(real + "/Contents/Info.plist", dir / "InfoLink.app/Contents/Info.plist");

    makeFolders(dir / "ContentsLink.app");
    makeSymlink(real + "/Contents", dir / "ContentsLink.app/Contents");

    makeSymlink(real, dir / "BundleLink.app");

    makeFolders(dir / "Fifo.app/Contents");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "Fifo.app/Contents/Info.plist").c_str(), 0644), 0);

    makeFolders(dir / "Folder.app/Contents/Info.plist");
    makeFolders(dir / "Missing.app/Contents");
    writeFile(dir / "Empty.app/Contents/Info.plist", "");

    // Shows that the links' target is itself accepted; otherwise their refusal would prove
    // nothing.
    ASSERT_TRUE(readBundleInfo(real));
    for (const char* name :
         {"InfoLink.app", "ContentsLink.app", "BundleLink.app", "Fifo.app", "Folder.app", "Missing.app", "Empty.app",
          "Absent.app"})
        EXPECT_FALSE(readBundleInfo(dir / name)) << name;
}

TEST_F(BundleInfo, SizeIsCappedAtEightMebibytes) {
    constexpr std::size_t kCap = 8 * 1024 * 1024;
    const std::string head =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key><string>Big</string>"
        "</dict></plist>\n";
    // Padded with trailing whitespace, which leaves the list valid.
    writeFile(dir / "AtCap.app/Contents/Info.plist", head + std::string(kCap - head.size(), ' '));
    // A single extra space separates the two files, so the cap of 8,388,608 bytes is inclusive and
    // size alone decides.
    writeFile(dir / "OverCap.app/Contents/Info.plist", head + std::string(kCap - head.size() + 1, ' '));
    EXPECT_EQ(readBundleInfo(dir / "AtCap.app"), (StringDictionary{{"CFBundleName", "Big"}}));
    EXPECT_FALSE(readBundleInfo(dir / "OverCap.app"));
}

}  // namespace
