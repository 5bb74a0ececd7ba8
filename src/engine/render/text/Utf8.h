#pragma once
// UTF-8 decoding for text layout. Text comes from scene data, the remote configuration and
// translations, so it is decoded defensively: a byte that cannot start or continue a
// well-formed sequence (an overlong form, a surrogate, a value past U+10FFFF, a sequence cut
// short by the end of the text) becomes U+FFFD, and decoding never reads past the end.
#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The code point starting at `pos`, advancing `pos` past it; `pos` must be < text.size().
// A malformed sequence yields U+FFFD and consumes its longest well-formed prefix (at least one
// byte), the way browsers replace bad input, so the bytes after it decode as they would alone.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace engine
