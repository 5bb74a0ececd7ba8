#pragma once
// Shuffling and random picking over collections, all drawing from the engine's shared random
// generator so that a seeded run replays the same order. The inline namespace lets callers write
// either Korvex::Extensions::ShuffleSelf or the longer, class-like name.
#include <array>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace Korvex::Extensions::inline CollectionExtensions {

// Fisher-Yates from the back: for i = count - 1 down to 1, swap element i with a uniformly chosen
// k in [0, i]. Collections of 0 or 1 element are left as they are.
template <class T>
void ShuffleSelf(std::span<T> items) {
    for (std::size_t i = items.size(); i-- > 1;) {
        auto k = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i) + 1));
        using std::swap;
        swap(items[k], items[i]);
    }
}
template <class T, class A>
void ShuffleSelf(std::vector<T, A>& items) {
    ShuffleSelf(std::span<T>(items));
}
template <class T, std::size_t N>
void ShuffleSelf(std::array<T, N>& items) {
    ShuffleSelf(std::span<T>(items));
}
template <class T, std::size_t N>
void ShuffleSelf(T (&items)[N]) {
    ShuffleSelf(std::span<T>(items));
}

// A new list with the elements of `sequence` in shuffled order; the source is unchanged.
template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> Shuffle(const R& sequence) {
    std::vector<std::ranges::range_value_t<R>> out(std::ranges::begin(sequence), std::ranges::end(sequence));
    ShuffleSelf(out);
    return out;
}

// A uniformly chosen element of `list`. An empty list throws std::out_of_range. The result refers
// into the list, so a temporary container is refused (a view such as std::span is fine).
template <std::ranges::random_access_range L>
requires std::ranges::sized_range<L> && std::ranges::borrowed_range<L> std::ranges::range_reference_t<L>
RandomElement(L&& list) {
    auto count = std::ranges::size(list);
    if (count == 0) throw std::out_of_range("RandomElement: the list is empty");
    auto r = engine::Random::Range(0, static_cast<int>(count));
    return std::ranges::begin(list)[r];
}

}  // namespace Korvex::Extensions::inline CollectionExtensions
