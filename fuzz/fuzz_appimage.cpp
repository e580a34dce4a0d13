// Any bytes, read as an AppImage: a clean refusal or what the image says,
// never a crash, a hang or a read beyond the bounds. Input that starts with
// the ELF magic is the whole file, its runtime's tables fuzzed too; any
// other input is the SquashFS image, behind the smallest runtime header
// that announces a type 2 AppImage.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/appimage/appimage_contents.h"
#include "host/appimage/byte_source.h"

namespace {

// A 64-bit little-endian ELF header with the AppImage magic and no tables:
// the runtime ends right after it.
std::string minimalRuntime() {
    std::string header(64, '\0');
    header.replace(0, 11, std::string_view("\x7f" "ELF\x02\x01\x01\0AI\x02", 11));
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string bytes = input.starts_with("\x7f" "ELF") ? std::string(input) : minimalRuntime() + std::string(input);
    const skarbo::host::MemorySource source(bytes);
    const auto contents = skarbo::host::readAppImage(source);
    const auto icon = skarbo::host::readAppImageIcon(source);
    // What is read stays within the bounds the reader promises.
    if (icon && icon->bytes.size() > skarbo::host::kMaxIconBytes) std::abort();
    if (contents.type == skarbo::host::AppImageType::none && (contents.desktopEntry || contents.metainfoId))
        std::abort();
    return 0;
}
