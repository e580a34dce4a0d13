#pragma once
// Text for a man page in the man macros' roff.
#include <string>
#include <string_view>

namespace skarbo::cli::reference {

// `text` as roff prints it: backslashes escaped, code marked with backticks
// set in bold, the dashes of options, of code and of the program's name as
// minus signs (so that a copied option still works) and every other
// character beyond ASCII as a named glyph, so that the page needs no input
// encoding. Other dashes stay hyphens.
std::string roffText(std::string_view text);

// roffText() as a line of its own: one starting with '.' or '\'' would be
// taken for a request.
std::string roffLine(std::string_view text);

}  // namespace skarbo::cli::reference
