/*
 * Turns an integer or a length of time into text by a pattern given at run time. FormatComposite
 * copies literal text and hands the part after a place holder's colon to FormatInt, which picks
 * the notation. FormatTimeSpan splits the seconds into days down to fractions, then writes a ready
 * format or walks the pattern specifier by specifier. A pattern they cannot read gives nullopt,
 * not a half-filled text.
 */
#include "glue/TextFormats.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace game {

namespace {

std::string Padded(std::uint64_t value, int digits) {
    std::string s = std::to_string(value);
    // The width is a minimum: 7 with two digits gives "07", while 123 stays "123".
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return s;
}

std::string Grouped(std::uint64_t value) {
    std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one with six
        // left and one with three left, "1,234,567". The test on i keeps "123" from starting with
        // a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// The zero decimals of an integer shown with `n` decimals.
std::string Decimals(int n) {
    std::string out;
    // With no decimals the point goes too, so 5 stays "5".
    if (n > 0) {
        out.push_back('.');
        out.append(static_cast<std::size_t>(n), '0');
    }
    return out;
}

// A precision after a format letter: digits only, at most two (as the standard formats allow).
bool Precision(std::string_view rest, int fallback, int& out) {
    if (rest.empty()) {
        out = fallback;
        return true;
    }
    // Two digits limit the precision to 99, which bounds the padding. After a false result `out`
    // may hold a partial number, so callers must give up.
    if (rest.size() > 2) return false;
    out = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

std::optional<std::string> FormatInt(int value, std::string_view format) {
    bool negative = value < 0;
    // Widened before the negation, since the lowest int has no positive counterpart in 32 bits.
    std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                       : static_cast<std::uint64_t>(value);
    std::string sign = negative ? "-" : "";
    if (format.empty()) return sign + std::to_string(magnitude);
    // Custom digit patterns: as many '0's as the least number of digits.
    if (format.find_first_not_of("0#") == std::string_view::npos) {
        int zeros = 0;
        for (char c : format) zeros += c == '0';
        // Zero without any '0' in the pattern, as in "#", gives empty text. -7 with "000" gives
        // "-007", the sign not counting as a digit.
        std::string digits = magnitude == 0 && zeros == 0 ? "" : Padded(magnitude, zeros);
        return (digits.empty() ? "" : sign) + digits;
    }
    char letter = format[0];
    int n = 0;
    switch (letter) {
        case 'G':
        case 'g':
            if (!Precision(format.substr(1), 0, n)) return std::nullopt;
            return sign + std::to_string(magnitude);
        case 'D':
        case 'd':
            if (!Precision(format.substr(1), 0, n)) return std::nullopt;
            return sign + Padded(magnitude, n);
        case 'N':
        case 'n':
            if (!Precision(format.substr(1), 2, n)) return std::nullopt;
            // 1234 with "N" gives "1,234.00", two decimals being the fallback.
            return sign + Grouped(magnitude) + Decimals(n);
        case 'F':
        case 'f':
            if (!Precision(format.substr(1), 2, n)) return std::nullopt;
            return sign + std::to_string(magnitude) + Decimals(n);
        case 'X':
        case 'x': {
            if (!Precision(format.substr(1), 0, n)) return std::nullopt;
            // Hexadecimal shows the 32-bit pattern, a negative value included.
            auto bits = static_cast<std::uint32_t>(value);
            const char* digits = letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            std::string s;
            // Runs at least once so that zero gives "0". Digits come lowest first and go in at the
            // front: 255 with "X4" gives "FF", then "00FF".
            do {
                s.insert(s.begin(), digits[bits & 15u]);
                bits >>= 4;
            } while (bits);
            if (static_cast<int>(s.size()) < n) s.insert(0, static_cast<std::size_t>(n) - s.size(), '0');
            return s;
        }
        // "0.0" ends here as well: its point keeps it out of the digit patterns, and '0' is no
        // known letter.
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view pattern, int value) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A literal brace must be doubled; a single closing one outside a place holder rejects the
        // pattern.
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        // Moves to the closing brace; the loop's own step then passes it.
        i = close;
        std::string_view format;
        // The format is cut off before the comma is looked for, so a comma inside it is not taken
        // for an alignment. "{0,5:D2}" splits into "0", "5" and "D2".
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            std::string text(item.substr(comma + 1));
            char* end = nullptr;
            long a = std::strtol(text.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so anything but the terminator
            // there means stray text. A number too large for long comes back as the limit of long
            // and fails the range test.
            if (text.empty() || *end != '\0' || a > 1000 || a < -1000) return std::nullopt;
            alignment = static_cast<int>(a);
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        // One value is given: only place holder 0 exists.
        if (item != "0") return std::nullopt;
        std::optional<std::string> text = FormatInt(value, format);
        if (!text) return std::nullopt;
        // A positive alignment pads on the left, a negative one on the right: 7 gives "  7" with 3
        // and "7  " with -3. Longer text is not cut.
        auto width = static_cast<std::size_t>(std::abs(alignment));
        if (text->size() < width) {
            if (alignment > 0)
                text->insert(0, width - text->size(), ' ');
            else
                text->append(width - text->size(), ' ');
        }
        out += *text;
    }
    return out;
}

std::optional<std::string> FormatTimeSpan(double seconds, std::string_view pattern) {
    // Whole milliseconds, rounded half away from zero, as the time span was made from seconds.
    auto ms = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    // The parts come from the magnitude; only the one-letter formats below put the sign back.
    // 90061.25 seconds give 1 day, 1 hour, 1 minute, 1 second and a fraction of 2500000.
    std::uint64_t total = static_cast<std::uint64_t>(ms < 0 ? -ms : ms);
    std::uint64_t fraction = (total % 1000) * 10000;  // in 100 ns ticks: 7 digits
    std::uint64_t secs = (total / 1000) % 60;
    std::uint64_t mins = (total / 60000) % 60;
    std::uint64_t hours = (total / 3600000) % 24;
    std::uint64_t days = total / 86400000;

    // A pattern of one letter names a standard format (a custom specifier alone needs "%").
    if (pattern.size() == 1) {
        std::string sign = ms < 0 ? "-" : "";
        char c = pattern[0];
        // Days and fraction appear only when not zero: 61 seconds give "00:01:01".
        if (c == 'c')
            return sign + (days ? std::to_string(days) + "." : "") + Padded(hours, 2) + ":" + Padded(mins, 2) + ":" +
                   Padded(secs, 2) + (fraction ? "." + Padded(fraction, 7) : "");
        // Hours are not padded and the fraction loses its trailing zeros: 90061.25 seconds give
        // "1:1:01:01.25".
        if (c == 'g') {
            std::string f = Padded(fraction, 7);
            while (!f.empty() && f.back() == '0') f.pop_back();
            return sign + (days ? std::to_string(days) + ":" : "") + std::to_string(hours) + ":" + Padded(mins, 2) + ":" +
                   Padded(secs, 2) + (f.empty() ? "" : "." + f);
        }
        // Writes every part even when zero: 61 seconds give "0:00:01:01.0000000".
        if (c == 'G')
            return sign + std::to_string(days) + ":" + Padded(hours, 2) + ":" + Padded(mins, 2) + ":" + Padded(secs, 2) +
                   "." + Padded(fraction, 7);
        // A lone "s" ends here, while "%s" has two characters and reaches the loop below.
        return std::nullopt;
    }
    std::string out;
    std::size_t i = 0;
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        return static_cast<int>(n);
    };
    while (i < pattern.size()) {
        char c = pattern[i];
        // The number of pattern characters this step uses up. It is at least 1 on every path to
        // the end of the loop, so the walk ends.
        int n = 1;
        switch (c) {
            case 'h':
            case 'm':
            case 's': {
                n = run(c);
                if (n > 2) return std::nullopt;
                // Hours are what is left after whole days: 25 hours with "hh" give "01".
                std::uint64_t v = c == 'h' ? hours : c == 'm' ? mins : secs;
                out += Padded(v, n);
                break;
            }
            case 'd':
                n = run(c);
                if (n > 8) return std::nullopt;
                out += Padded(days, n);
                break;
            case 'f':
            case 'F': {
                n = run(c);
                if (n > 7) return std::nullopt;
                std::uint64_t v = fraction;
                // Keeps the first n of the seven digits by cutting, not rounding: 0.999 seconds
                // with "ff" give "99".
                for (int k = n; k < 7; ++k) v /= 10;
                int digits = n;
                if (c == 'F') {
                    // 'F' also drops trailing zeros: 0.25 seconds with "FFF" go from 250 to "25".
                    while (digits > 0 && v % 10 == 0) {
                        v /= 10;
                        --digits;
                    }
                    // Leaves only the switch, so nothing is written but the specifier is still
                    // passed over.
                    if (digits == 0) break;
                }
                // Padding brings back leading zeros lost in the number: 0.05 seconds with "ff" are
                // 5 here and give "05".
                out += Padded(v, digits);
                break;
            }
            case '\'':
            case '"': {
                std::size_t end = pattern.find(c, i + 1);
                if (end == std::string_view::npos) return std::nullopt;
                out += pattern.substr(i + 1, end - i - 1);
                // Counts both quotes as well as the text between them.
                n = static_cast<int>(end - i + 1);
                break;
            }
            case '\\':
                if (i + 1 >= pattern.size()) return std::nullopt;
                out += pattern[i + 1];
                n = 2;
                break;
            case '%':
                // "%s": one specifier standing alone; the next character is read as a pattern.
                if (i + 1 >= pattern.size() || pattern[i + 1] == '%') return std::nullopt;
                n = 1;
                break;
            // A bare ':' is rejected too, so a separator must be quoted or escaped: 61 seconds
            // with "mm\:ss" give "01:01".
            default: return std::nullopt;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

}  // namespace game
