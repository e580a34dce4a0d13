#include "host/bundle/enclosing_bundle.h"

#include <algorithm>

namespace skarbo::host {

namespace {

bool endsWithApp(std::string_view name) {
    if (name.size() <= 4) return false;  // ".app" alone is a hidden name, not a bundle
    std::string_view suffix = name.substr(name.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(suffix.begin(), suffix.end(), std::string_view(".app").begin(),
                      [&](char a, char b) { return lower(a) == b; });
}

}  // namespace

std::optional<std::string> enclosingApplicationBundle(std::string_view executablePath) {
    if (executablePath.empty() || executablePath.front() != '/') return std::nullopt;
    // The last component is the executable itself, never the bundle.
    auto end = executablePath.rfind('/');
    while (end != std::string_view::npos && end > 0) {
        const auto start = executablePath.rfind('/', end - 1);
        const std::string_view component = executablePath.substr(start + 1, end - start - 1);
        if (endsWithApp(component)) return std::string(executablePath.substr(0, end));
        end = start;
    }
    return std::nullopt;
}

}  // namespace skarbo::host
