/*
 * Builds small AppImages and their contents for tests at run time. An AppImage here is a copy of
 * /bin/true, marked in its ELF header, with a squashfs image of the wanted files and links
 * directly behind it. The image is made by the mksquashfs program, which must be on the PATH; a
 * tool that can't be started or that fails throws. The remaining functions return texts and
 * picture bytes to put into such a layout.
 */
#include "support/appimage_builder.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <stdexcept>
#include <vector>

#include "support/fixtures.h"

extern char** environ;

namespace skarbo::testing {

namespace {

// Gives "a" for "a/b", and an empty string both for a name without a slash and for a file directly
// under the root.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void run(const std::vector<std::string>& arguments) {
    // The pointers borrow from the arguments' strings, which must stay unchanged until the spawn;
    // the list has to end with a null pointer.
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments.front());
    int status = 0;
    // The exit status means something only after a normal exit, so WIFEXITED is tested first;
    // death by signal counts as failure too.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments.front() + " failed");
}

}  // namespace

std::string appImageRuntime(int type) {
    std::string bytes = readFile("/bin/true");
    // The 16 bytes are the ELF identification, which makes the writes to bytes 8 to 10 below safe
    // to index. The literal is split because "\x7fE" would be read as one longer hex escape.
    if (bytes.size() < 16 || bytes.compare(0, 4, "\x7f" "ELF") != 0)
        throw std::runtime_error("/bin/true is not an ELF file");
    // Type 0 leaves the program unmarked, a plain ELF file. Otherwise the type is stored as a raw
    // byte, not as a digit character.
    if (type != 0) {
        bytes[8] = 'A';
        bytes[9] = 'I';
        bytes[10] = static_cast<char>(type);
    }
    return bytes;
}

std::string squashfsImage(const AppImageLayout& layout) {
    TempDir work;
    const std::string root = work / "root";
    makeFolders(root);
    for (const auto& [path, content] : layout.files) {
        makeFolders(folderOf(root + "/" + path));
        writeFile(root + "/" + path, content);
    }
    for (const auto& [path, target] : layout.links) {
        makeFolders(folderOf(root + "/" + path));
        makeSymlink(target, root + "/" + path);
    }
    // The image lies beside the packed root, not inside it, so it can't become part of its own
    // contents.
    const std::string image = work / "image.squashfs";
    // "-all-root" makes root the owner of everything inside, whichever user runs the tests.
    run({"mksquashfs", root, image, "-comp", layout.compressor, "-noappend", "-no-xattrs", "-all-root", "-quiet",
         "-no-progress"});
    return readFile(image);
}

std::string makeAppImage(const std::string& path, const AppImageLayout& layout) {
    makeFolders(folderOf(path));
    // There is no padding between the two, so the image starts at the offset equal to the
    // runtime's size.
    writeFile(path, appImageRuntime() + squashfsImage(layout));
    ::chmod(path.c_str(), 0755);
    return path;
}

// Values go in unescaped, so the caller does any key-file escaping; extra lines follow in the same
// group and need their own line ends.
std::string desktopEntry(const std::string& name, const std::string& exec, const std::string& extraLines) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nIcon=tool\n" + extraLines;
}

// The nested id under "provides" is a decoy for readers that take any id element instead of the
// component's own.
std::string metainfoXml(const std::string& id) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<component type=\"desktop-application\">\n"
           "  <id>" + id + "</id>\n"
           "  <name>Tool</name>\n"
           "  <provides><id>not.this.one</id></provides>\n"
           "</component>\n";
}

std::string tinyPng() {
    // A 1x1 opaque pixel.
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
        0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
        0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed because the ninth byte is zero, where a C string would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace skarbo::testing
