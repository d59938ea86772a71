#pragma once
// The rich-text tags some log lines carry for a development console
// ("<color=orange>...</color>", <b>, <i>, <size=N>): turned into terminal
// (ANSI) colours and weights, or taken out for plain output. A tag this does
// not know (or a colour it cannot read) stays as written, and so does its
// closing tag; a closing tag with no opening one stays too.
#include <string>
#include <string_view>

namespace engine {

// terminal: ANSI escapes for the tags; otherwise the tags are stripped.
std::string RenderLogMarkup(std::string_view text, bool terminal);

} // namespace engine
