#include "host/bundle/property_list.h"


#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "host/fs/io.h"
#include "host/fs/unique_fd.h"

namespace skarbo::host {

namespace {

// An information property list is a few kilobytes; anything near this size
// is not one, and reading it whole would only cost memory.
constexpr std::size_t kMaxPlistBytes = 8 * 1024 * 1024;

// libplist 2.2 parses and frees nested containers recursively and expands a
// binary object once per reference to it, so deep nesting overflows the stack
// and a few hundred bytes of shared references can demand gigabytes. Both
// are checked before the bytes reach the library. Real property lists nest a
// handful of levels and hold far fewer nodes than these limits.
constexpr std::size_t kMaxNesting = 128;
constexpr std::uint64_t kMaxNodes = 1u << 20;

struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

std::uint64_t readBigEndian(const std::uint8_t* bytes, unsigned width) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Walks the object graph of a binary property list ("bplist00": objects,
// offset table, 32-byte trailer) without building anything, and says whether
// libplist can parse it within the nesting and node limits. Hand-written
// because the library offers no such check; it reads only container headers
// and references, each bounds-checked against the object area.
class BinaryShape {
public:
    explicit BinaryShape(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool withinLimits() {
        if (bytes_.size() < 8 + 32) return false;
        const std::uint8_t* trailer = bytes_.data() + bytes_.size() - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        objectCount_ = readBigEndian(trailer + 8, 8);
        const std::uint64_t top = readBigEndian(trailer + 16, 8);
        tableOffset_ = readBigEndian(trailer + 24, 8);
        const std::uint64_t tableLimit = bytes_.size() - 32;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
        if (objectCount_ == 0 || objectCount_ > kMaxNodes || top >= objectCount_) return false;
        if (tableOffset_ < 8 || tableOffset_ >= tableLimit) return false;
        if (objectCount_ > (tableLimit - tableOffset_) / offsetSize_) return false;

        state_.assign(objectCount_, State::unvisited);
        nodes_.assign(objectCount_, 0);
        keyChecked_.assign(objectCount_, false);
        return visit(static_cast<std::uint32_t>(top));
    }

private:
    enum class State : std::uint8_t { unvisited, inProgress, done };

    struct Container {
        std::uint64_t refsAt = 0;
        std::uint64_t refCount = 0;
    };

    struct Pending {
        std::uint32_t object;
        Container children;
        std::uint64_t nodes;
    };

    // An object's type nibble, its count and where its payload starts.
    // False when the header does not fit before the offset table.
    bool header(std::uint64_t object, unsigned& type, std::uint64_t& count, std::uint64_t& at) const {
        const std::uint64_t offset = readBigEndian(bytes_.data() + tableOffset_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= tableOffset_) return false;
        const std::uint8_t marker = bytes_[offset];
        type = marker >> 4;
        count = marker & 0x0F;
        at = offset + 1;
        if (count == 0x0F && (type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD)) {
            // The count follows as an integer object: marker 0x1n, 2^n bytes.
            if (at >= tableOffset_) return false;
            const std::uint8_t intMarker = bytes_[at];
            const unsigned power = intMarker & 0x0F;
            if ((intMarker >> 4) != 0x1 || power > 3) return false;
            const unsigned width = 1u << power;
            if (width > tableOffset_ - at - 1) return false;
            count = readBigEndian(bytes_.data() + at + 1, width);
            at += 1 + width;
        }
        return true;
    }

    // The references of an object when it is an array, set or dictionary;
    // zero references for any other object. False when malformed.
    bool containerOf(std::uint32_t object, Container& out) const {
        unsigned type = 0;
        std::uint64_t count = 0;
        std::uint64_t at = 0;
        if (!header(object, type, count, at)) return false;
        out = {};
        if (type != 0xA && type != 0xC && type != 0xD) return true;
        const std::uint64_t perEntry = type == 0xD ? 2 : 1;
        const std::uint64_t available = (tableOffset_ - at) / refSize_;
        if (count > available / perEntry) return false;
        if (type == 0xD) {
            for (std::uint64_t i = 0; i < count; ++i) {
                const std::uint64_t key = readBigEndian(bytes_.data() + at + i * refSize_, refSize_);
                if (key >= objectCount_ || !keyIsSafe(key)) return false;
            }
        }
        out.refsAt = at;
        out.refCount = count * perEntry;
        return true;
    }

    // libplist 2.2 aborts the process (an assertion) on a dictionary key
    // whose text holds a NUL, which a UTF-16 key can encode; keys must be
    // strings without one. Each key object is checked once.
    bool keyIsSafe(std::uint64_t object) const {
        if (keyChecked_[object]) return true;
        unsigned type = 0;
        std::uint64_t count = 0;
        std::uint64_t at = 0;
        if (!header(object, type, count, at) || (type != 0x5 && type != 0x6)) return false;
        const std::uint64_t unit = type == 0x6 ? 2 : 1;
        if (count > (tableOffset_ - at) / unit) return false;
        const std::uint8_t* text = bytes_.data() + at;
        for (std::uint64_t i = 0; i < count; ++i) {
            const bool nul = unit == 1 ? text[i] == 0 : (text[2 * i] == 0 && text[2 * i + 1] == 0);
            if (nul) return false;
        }
        keyChecked_[object] = true;
        return true;
    }

    // Depth-first over the object graph with an explicit stack, counting the
    // nodes the library would build (a shared object counts once per
    // reference) and refusing cycles.
    bool visit(std::uint32_t root) {
        std::vector<Pending> stack;
        Container rootChildren;
        if (!containerOf(root, rootChildren)) return false;
        state_[root] = State::inProgress;
        stack.push_back({root, rootChildren, 1});
        while (!stack.empty()) {
            Pending& current = stack.back();
            if (current.children.refCount == 0) {
                const Pending finished = current;
                stack.pop_back();
                state_[finished.object] = State::done;
                nodes_[finished.object] = finished.nodes;
                if (!stack.empty() && !addNodes(stack.back(), finished.nodes)) return false;
                continue;
            }
            const std::uint64_t child = readBigEndian(bytes_.data() + current.children.refsAt, refSize_);
            current.children.refsAt += refSize_;
            --current.children.refCount;
            if (child >= objectCount_) return false;
            const auto index = static_cast<std::uint32_t>(child);
            switch (state_[index]) {
            case State::done:
                if (!addNodes(current, nodes_[index])) return false;
                break;
            case State::inProgress:
                return false;  // a cycle
            case State::unvisited: {
                Container children;
                if (!containerOf(index, children)) return false;
                if (children.refCount == 0) {
                    state_[index] = State::done;
                    nodes_[index] = 1;
                    if (!addNodes(current, 1)) return false;
                    break;
                }
                if (stack.size() >= kMaxNesting) return false;
                state_[index] = State::inProgress;
                stack.push_back({index, children, 1});
                break;
            }
            }
        }
        return true;
    }

    static bool addNodes(Pending& parent, std::uint64_t nodes) {
        parent.nodes += nodes;
        return parent.nodes <= kMaxNodes;
    }

    std::span<const std::uint8_t> bytes_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t tableOffset_ = 0;
    std::vector<State> state_;
    std::vector<std::uint64_t> nodes_;
    mutable std::vector<bool> keyChecked_;
};

// Element nesting of an XML document, following the XML rules libplist
// follows: comments, CDATA sections, processing instructions and
// declarations (with an internal subset in brackets) nest nothing, and a ">"
// inside a quoted attribute value does not end a tag. Hand-written for the
// same reason as BinaryShape. False when too deep or when an element is
// left open.
bool xmlNestingWithinLimit(std::string_view text) {
    std::size_t depth = 0;
    std::size_t i = 0;
    auto skipPast = [&](std::string_view terminator, std::size_t from) {
        const std::size_t found = text.find(terminator, from);
        if (found == std::string_view::npos) return false;
        i = found + terminator.size();
        return true;
    };
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            if (!skipPast("-->", i + 4)) return false;
        } else if (rest.starts_with("<![CDATA[")) {
            if (!skipPast("]]>", i + 9)) return false;
        } else if (rest.starts_with("<?")) {
            if (!skipPast("?>", i + 2)) return false;
        } else if (rest.starts_with("<!")) {
            std::size_t j = i + 2;
            long brackets = 0;
            for (; j < text.size(); ++j) {
                if (text[j] == '[') ++brackets;
                else if (text[j] == ']') --brackets;
                else if (text[j] == '>' && brackets <= 0) break;
            }
            if (j >= text.size()) return false;
            i = j + 1;
        } else {
            std::size_t j = i + 1;
            char quote = 0;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j >= text.size()) return false;
            if (text[i + 1] == '/') {
                if (depth > 0) --depth;
            } else if (text[j - 1] != '/') {
                if (++depth > kMaxNesting) return false;
            }
            i = j + 1;
        }
    }
    // An element left open means the document was cut short; libplist 2.2
    // would still accept one that lacks only its closing "</plist>".
    return depth == 0;
}

PlistHandle parse(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxPlistBytes) return nullptr;
    // The XML reader of libplist 2.2 is safest on NUL-terminated text, so
    // every input goes through a terminated copy.
    std::string buffer(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (plist_is_binary(buffer.c_str(), length)) {
        if (!BinaryShape(bytes).withinLimits()) return nullptr;
    } else if (!xmlNestingWithinLimit(buffer)) {
        return nullptr;
    }
    plist_t root = nullptr;
    plist_from_memory(buffer.c_str(), length, &root);
    return PlistHandle(root);
}

std::optional<std::string> stringValue(plist_t node) {
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (text == nullptr) return std::string();
    // Kept whole, embedded NULs included, so a value is never silently cut
    // short; callers that build paths test names for NUL themselves.
    return std::string(text, static_cast<std::size_t>(length));
}

class DictIterator {
public:
    explicit DictIterator(plist_t dict) : dict_(dict) { plist_dict_new_iter(dict, &iter_); }
    ~DictIterator() { std::free(iter_); }
    DictIterator(const DictIterator&) = delete;
    DictIterator& operator=(const DictIterator&) = delete;

    // False at the end.
    bool next(std::string& key, plist_t& value) {
        if (iter_ == nullptr) return false;
        char* rawKey = nullptr;
        value = nullptr;
        plist_dict_next_item(dict_, iter_, &rawKey, &value);
        if (value == nullptr) {
            std::free(rawKey);
            return false;
        }
        key = rawKey != nullptr ? rawKey : "";
        std::free(rawKey);
        return true;
    }

private:
    plist_t dict_;
    plist_dict_iter iter_ = nullptr;
};

}  // namespace

std::optional<StringDictionary> parseStringDictionary(std::span<const std::uint8_t> bytes) {
    const PlistHandle root = parse(bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    StringDictionary result;
    DictIterator it(root.get());
    std::string key;
    plist_t value = nullptr;
    while (it.next(key, value))
        if (std::optional<std::string> text = stringValue(value)) result.insert_or_assign(key, std::move(*text));
    return result;
}

std::optional<std::vector<std::string>> parseStringArray(std::span<const std::uint8_t> bytes,
                                                         const std::string& key) {
    const PlistHandle root = parse(bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    const plist_t array = plist_dict_get_item(root.get(), key.c_str());
    if (array == nullptr || plist_get_node_type(array) != PLIST_ARRAY) return std::nullopt;
    const std::uint32_t count = plist_array_get_size(array);
    std::vector<std::string> result;
    result.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<std::string> text = stringValue(plist_array_get_item(array, i));
        if (!text) return std::nullopt;
        result.push_back(std::move(*text));
    }
    return result;
}

std::optional<StringDictionary> readBundleInfo(const std::string& bundlePath) {
    // Each step is opened relative to the last without following a link, so
    // neither "Contents" nor "Info.plist" can point somewhere else. O_NONBLOCK
    // keeps a FIFO planted as "Info.plist" from blocking the open; it is then
    // refused as not a regular file.
    const UniqueFd bundle(::open(bundlePath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!bundle.valid()) return std::nullopt;
    const UniqueFd contents(::openat(bundle.get(), "Contents", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!contents.valid()) return std::nullopt;
    const auto bytes = readWholeFileAt(contents.get(), "Info.plist", bundlePath + "/Contents/Info.plist", kMaxPlistBytes);
    if (!bytes) return std::nullopt;
    return parseStringDictionary({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
}

}  // namespace skarbo::host
