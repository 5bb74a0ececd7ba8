/*
 * Turns a JSON tree into stage text by walking it recursively. Write picks a layout from each
 * value's type and calls itself for children with a depth one greater, while floats go through
 * WriteNumber and strings and keys through WriteString. All of them append to one string that
 * WriteStageText owns. Snap does the rounding for both the writer and outside callers, so the two
 * agree on a value.
 */
#include "StageJson.h"

#include <cmath>
#include <cstdio>

namespace levelgen {

namespace {

constexpr double SCALE = 1000.0;

// The value must be finite and fit a long long, as llround has no defined result otherwise. For
// example, 2.5004 snaps to 2.5, prints as "2.500" and is trimmed to "2.5", while 3.0002 snaps to 3
// and takes the integer path.
void WriteNumber(std::string& out, double v) {
    v = Snap(v);
    if (v == 0) v = 0;  // no "-0"
    long long whole = std::llround(v);
    if (static_cast<double>(whole) == v) {
        out += std::to_string(whole);
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    out += text;
}

// The library's dump adds the quotes and escapes, and throws on text that is not valid UTF-8.
void WriteString(std::string& out, const std::string& s) { out += Json(s).dump(); }

bool IsFlat(const Json& value) {
    if (!value.is_array()) return false;
    for (const Json& item : value)
        if (item.is_structured()) return false;
    return true;
}

// The opening bracket goes wherever the caller stopped, so only inner lines and the closing
// bracket are padded.
void Write(std::string& out, const Json& value, int depth) {
    const std::string pad(static_cast<std::size_t>(depth + 1), ' ');
    const std::string closePad(static_cast<std::size_t>(depth), ' ');
    switch (value.type()) {
    case Json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            out += pad;
            WriteString(out, it.key());
            out += ": ";
            Write(out, it.value(), depth + 1);
        }
        out += "\n" + closePad + "}";
        return;
    }
    case Json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            return;
        }
        if (IsFlat(value)) {  // vectors and colours on one line: [x, y, z]
            out += "[";
            bool first = true;
            for (const Json& item : value) {
                if (!first) out += ", ";
                first = false;
                Write(out, item, depth + 1);
            }
            out += "]";
            return;
        }
        out += "[\n";
        bool first = true;
        for (const Json& item : value) {
            if (!first) out += ",\n";
            first = false;
            out += pad;
            Write(out, item, depth + 1);
        }
        out += "\n" + closePad + "]";
        return;
    }
    case Json::value_t::number_float: WriteNumber(out, value.get<double>()); return;
    // Stored integers skip WriteNumber, so large ones keep every digit.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: out += value.dump(); return;
    case Json::value_t::string: WriteString(out, value.get<std::string>()); return;
    default: out += value.dump(); return;
    }
}

}  // namespace

// Halves round away from zero; 1.23456 becomes 1235 thousandths, then 1.235.
double Snap(double value) { return std::round(value * SCALE) / SCALE; }

std::string WriteStageText(const Json& value) {
    std::string out;
    Write(out, value, 0);
    out += "\n";
    return out;
}

}  // namespace levelgen
