#pragma once
// What an AppImage says of itself, read from its image without ever running
// it: the one desktop entry at the image's root, the AppStream metainfo's
// id and the icon. An image that cannot be read (damaged, type 1, a
// compressor this build lacks) gives its type alone, so that the file is
// still known by its name.
#include <cstdint>
#include <optional>
#include <string>

#include "host/appimage/byte_source.h"
#include "host/xdg/desktop_entry.h"
#include "host/appimage/elf_layout.h"
#include "host/error/result.h"

namespace skarbo::host {

struct AppImageIcon {
    enum class Format { png, svg };
    Format format = Format::png;
    std::string bytes;

    friend bool operator==(const AppImageIcon&, const AppImageIcon&) = default;
};

struct AppImageContents {
    AppImageType type = AppImageType::none;
    // The root desktop entry's file name ("org.example.Tool.desktop") and
    // what it says; both absent when there is not exactly one.
    std::optional<std::string> desktopFileName;
    std::optional<DesktopEntry> desktopEntry;
    std::optional<std::string> metainfoId;

    friend bool operator==(const AppImageContents&, const AppImageContents&) = default;
};

// The bounds of every read from an image: far beyond what a real AppImage
// holds at these places, small enough that a hostile one costs little.
inline constexpr std::size_t kMaxRootEntries = 4096;
inline constexpr std::size_t kMaxMetainfoEntries = 1024;
inline constexpr std::size_t kMaxDesktopEntryBytes = std::size_t{64} << 10;
inline constexpr std::size_t kMaxMetainfoBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxIconBytes = std::size_t{4} << 20;

// The AppImage type of the regular file at `path`, opened without following
// a final link: none for anything else, or what cannot be read.
AppImageType appImageType(const std::string& path);

// The contents of the AppImage in `source`; type none when it is not one.
AppImageContents readAppImage(const ByteSource& source);
// The icon of the AppImage in `source`: ".DirIcon" at the root, else the
// root file named by the desktop entry's Icon= with ".png" or ".svg", PNG or
// SVG by their content. Nothing when there is none or it is too large.
std::optional<AppImageIcon> readAppImageIcon(const ByteSource& source);

// The same for the regular file at `path`, opened without following a
// final link. Fails only when the file cannot be opened or is not a
// regular file; an unreadable image is type none or a type alone.
Result<AppImageContents> readAppImageFile(const std::string& path);
std::optional<AppImageIcon> readAppImageIconFile(const std::string& path);

}  // namespace skarbo::host
