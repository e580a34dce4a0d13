#pragma once

namespace skarbo::host {

// True when standard input is a terminal a person can answer at.
bool standardInputIsTerminal();

}  // namespace skarbo::host
