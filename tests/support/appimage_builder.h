#pragma once
// Builders for real AppImages: a small ELF runtime from the system (a copy
// of the `true` program) with the AppImage magic written at offset 8,
// followed by a SquashFS image that `mksquashfs` makes from a folder laid
// out as an AppImageLayout says.
//
//   AppImageLayout layout;
//   layout.files["org.example.Tool.desktop"] = desktopEntry("Tool", "tool %U");
//   layout.links[".DirIcon"] = "tool.png";
//   makeAppImage(home / "Applications/Tool.AppImage", layout);
#include <map>
#include <string>

namespace skarbo::testing {

struct AppImageLayout {
    // Paths inside the image and their contents; folders are made as needed.
    std::map<std::string, std::string> files;
    // Paths inside the image and the targets of the symbolic links there.
    std::map<std::string, std::string> links;
    // mksquashfs's -comp: gzip, xz, zstd, lz4.
    std::string compressor = "gzip";
};

// The ELF runtime alone, with 'A' 'I' and `type` at offset 8; type 0
// leaves the ELF unmarked.
std::string appImageRuntime(int type = 2);

// The SquashFS image of `layout`, made by mksquashfs.
std::string squashfsImage(const AppImageLayout& layout);

// Writes the runtime followed by the image to `path` (its folders made),
// executable, and returns `path`.
std::string makeAppImage(const std::string& path, const AppImageLayout& layout);

// A desktop entry starting `exec`, with the given extra lines after Exec=.
std::string desktopEntry(const std::string& name, const std::string& exec, const std::string& extraLines = {});

// A metainfo file of a desktop application with the id `id`.
std::string metainfoXml(const std::string& id);

// The bytes of a tiny, valid PNG.
std::string tinyPng();

}  // namespace skarbo::testing
