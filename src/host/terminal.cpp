/*
 * Asks isatty about standard input; a closed descriptor yields false.
 */
#include "host/terminal.h"

#include <unistd.h>

namespace skarbo::host {

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

}  // namespace skarbo::host
