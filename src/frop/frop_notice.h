#pragma once
// The sentences that sum up a frop for the user, shared by the window and
// the command line.
#include <cstdint>
#include <optional>
#include <string>

#include "frop/app_trash.h"

namespace skarbo {

// True when every item handed to the mover moved: no failure, no history error.
bool isCompleteFrop(const TrashResult& result);

// Where the failures the notice points to are shown: below it in the
// window, above it in a terminal, which prints each failure as it happens.
enum class DetailsPlace { below, above };

// The one notice after a frop that left something in place; nothing when
// everything moved.
std::optional<std::string> partialFropNotice(const TrashResult& result, DetailsPlace details = DetailsPlace::below);

// "1 item from Example", "12 items from Example".
std::string completionDescription(std::int64_t count, const std::string& appName);

// "Quit Example before fropping its files."
std::string runningApplicationNotice(const std::string& appName);

}  // namespace skarbo
