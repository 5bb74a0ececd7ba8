#include "engine/render/text/Utf8.h"

namespace engine {

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;

    // Length of the sequence and the range its second byte must lie in; the narrowed ranges
    // exclude overlong forms, the surrogates (after 0xED) and values past U+10FFFF (after 0xF4).
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return REPLACEMENT_CHARACTER;  // a stray continuation byte, 0xC0, 0xC1 or 0xF5..0xFF
    }

    for (int i = 1; i < length; ++i) {
        if (pos >= text.size()) return REPLACEMENT_CHARACTER;
        const unsigned char next = byte(pos);
        if (next < low || next > high) return REPLACEMENT_CHARACTER;  // `next` starts afresh
        value = (value << 6) | (next & 0x3F);
        ++pos;
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

}  // namespace engine
