#pragma once
// The printer's bytes as text for a screen: what the reports send to a dot-matrix printer
// (CP437, Epson ESC ! print modes, CR LF, form feeds) turned into UTF-8 lines.
#include <string>
#include <string_view>

namespace zevra::prn {

// The rule that stands for a form feed: where one page ends and the next begins.
std::string page_rule();

// CP437 decoded; CR LF and a lone LF end a line, a lone CR is dropped; a form feed becomes the
// page rule on a line of its own. The print modes are dropped, or with `attributes` shown as
// SGR attributes: bold for emphasized, double-strike and double-width, faint for condensed.
std::string printed_to_utf8(std::string_view bytes, bool attributes);

}  // namespace zevra::prn
