#pragma once
// The words for this host's own parts (the system, its bundles) in the
// messages every layer shows: a Linux desktop is not spoken of as macOS,
// and a macOS host keeps its own names.

namespace skarbo::host::wording {

#if defined(__APPLE__)
inline constexpr const char* kNotAnApplication = "Skarbo needs a macOS application bundle.";
inline constexpr const char* kManagedBySystem = "This application is managed by macOS or is Skarbo itself.";
#else
inline constexpr const char* kNotAnApplication = "Skarbo needs an application bundle.";
inline constexpr const char* kManagedBySystem = "This application is managed by the system or is Skarbo itself.";
#endif

}  // namespace skarbo::host::wording
