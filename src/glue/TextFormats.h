#pragma once
// The two text patterns designers write in the trees, read as the game's original engine read
// them (invariant culture):
//
//   Composite formatting of one integer: "Text {0}", "{0:D3}", "{0,5}", "{0:N0}", "{{0}}" ...
//   The place holder may carry an alignment (",n": right-aligned in n characters, ",-n" left)
//   and a format: G or none (plain), D[n] (at least n digits), N[n] (thousands separated by
//   commas, n decimals, 2 by default), F[n] (n decimals, 2 by default), X[n] / x[n] (hex), or
//   a custom one of '0' and '#' digits ("000" pads to three digits). Braces are doubled to be
//   written.
//
//   Custom time-span formatting: d..dddddddd days, h/hh hours, m/mm minutes, s/ss seconds (each
//   the part within the next unit: 65.5 s is 1 minute and 5 seconds, so "ss" shows "05"),
//   f..fffffff fractions of a second (cut, not rounded), F..FFFFFFF the same without trailing
//   zeros; everything else must be quoted ('...' or "...") or escaped (\:). The seconds are taken
//   to the nearest millisecond first, as that engine did, so 0.29 shows "29" hundredths.
//   Negative spans are written without a sign. A pattern of one letter is a standard format:
//   "c" ([-][d.]hh:mm:ss[.fffffff]), "g" ([-][d:]h:mm:ss[.FFFFFFF]) or "G"
//   ([-]d:hh:mm:ss.fffffff); a custom specifier alone is written "%s".
//
// Both return nothing for a pattern they cannot read (an unquoted ':' in a time span, an index
// other than {0}, an unknown format letter ...).
#include <optional>
#include <string>
#include <string_view>

namespace game {

std::optional<std::string> FormatComposite(std::string_view pattern, int value);
std::optional<std::string> FormatTimeSpan(double seconds, std::string_view pattern);

}  // namespace game
