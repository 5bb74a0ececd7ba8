/*
 * Checks the shuffling and random picking helpers on vectors, fixed arrays, spans and a list. The
 * helpers draw from the shared engine generator, so the tests that depend on its draws seed it
 * first, which makes their outcome repeatable. Contents are compared after sorting, while order is
 * compared only between runs that start from the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <numeric>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/Random.h"
#include "util/CollectionExtensions.h"

namespace ce = Korvex::Extensions::CollectionExtensions;

namespace {

// Gives 1 to n in ascending order, so Iota(3) is 1, 2, 3. A negative n must not be passed, as the
// cast would turn it into a huge size.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1);
    return v;
}

TEST(CollectionExtensionsTest, ShuffleSelfKeepsTheElementsOfEveryKindOfArray) {
    engine::Random::InitState(3);
    std::vector<int> vec = Iota(9);
    ce::ShuffleSelf(vec);
    // A fair shuffle may return the original order, so this holds for the chosen seed and not for
    // every seed; a change to the generator or the walk could call for another one.
    EXPECT_NE(vec, Iota(9));
    std::ranges::sort(vec);
    EXPECT_EQ(vec, Iota(9));

    // Repeated values show that the count of each is kept, not just the set of values.
    std::array<int, 5> arr{1, 2, 2, 3, 3};
    ce::ShuffleSelf(arr);
    std::ranges::sort(arr);
    EXPECT_EQ(arr, (std::array<int, 5>{1, 2, 2, 3, 3}));

    int raw[4] = {4, 3, 2, 1};
    ce::ShuffleSelf(raw);
    std::sort(std::begin(raw), std::end(raw));
    EXPECT_EQ(std::vector<int>(std::begin(raw), std::end(raw)), (std::vector<int>{1, 2, 3, 4}));

    std::vector<int> backing = Iota(6);
    ce::ShuffleSelf(std::span<int>(backing).subspan(1, 4));  // only the middle moves
    EXPECT_EQ(backing.front(), 1);
    EXPECT_EQ(backing.back(), 6);
}

TEST(CollectionExtensionsTest, ShuffleIsDeterministicForASeedAndLeavesTheSourceAlone) {
    const std::list<int> source{1, 2, 3, 4, 5, 6, 7, 8, 9};  // any sequence, not only arrays
    engine::Random::InitState(42);
    std::vector<int> first = ce::Shuffle(source);
    engine::Random::InitState(42);
    std::vector<int> second = ce::Shuffle(source);
    EXPECT_EQ(first, second);
    EXPECT_EQ(source, (std::list<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Shuffle and ShuffleSelf are the same walk over the same draws.
    engine::Random::InitState(42);
    // The same values as the list above, since equal draws give equal results only from the same
    // starting order.
    std::vector<int> inPlace = Iota(9);
    ce::ShuffleSelf(inPlace);
    EXPECT_EQ(inPlace, first);
}

TEST(CollectionExtensionsTest, ShuffleReachesEveryOrderEquallyOften) {
    // A walk that draws k from [0, i) instead of [0, i] never leaves an element in place and
    // reaches only 2 of the 6 orders; one that draws from the whole list is biased.
    engine::Random::InitState(5);
    std::map<std::vector<int>, int> counts;
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) counts[ce::Shuffle(std::vector<int>{1, 2, 3})]++;
    ASSERT_EQ(counts.size(), 6u);
    // Each order is expected 6000 / 6 = 1000 times. The standard deviation is about 29, so a
    // margin of 120 is roughly four of them: wide enough for chance, narrow enough to show a clear
    // bias.
    for (auto& [order, n] : counts) EXPECT_NEAR(n, trials / 6, 120);
}

TEST(CollectionExtensionsTest, ShortCollectionsAreLeftAsTheyAre) {
    engine::Random::InitState(9);
    // Takes the first draw of this seed and then seeds again, so the last check gets the same
    // number only if neither shuffle advanced the generator.
    std::uint64_t before = engine::Random::Next();
    engine::Random::InitState(9);
    std::vector<int> empty, one{7};
    ce::ShuffleSelf(empty);
    ce::ShuffleSelf(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(engine::Random::Next(), before);  // no draw was spent
}

TEST(CollectionExtensionsTest, RandomElementPicksEachElementAndRefersIntoTheList) {
    engine::Random::InitState(1);
    std::vector<int> list{10, 20, 30};
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) seen[ce::RandomElement(list)]++;
    EXPECT_EQ(seen.size(), 3u);

    std::vector<int> single{5};
    // Assigning through the result has to change the list itself; a returned copy would leave the
    // 5 in place.
    ce::RandomElement(single) = 6;
    EXPECT_EQ(single[0], 6);
}

// With no element to refer to, the pick has to throw, for an empty span just as for an empty
// vector.
TEST(CollectionExtensionsTest, RandomElementOfAnEmptyListThrows) {
    std::vector<int> empty;
    EXPECT_THROW(ce::RandomElement(empty), std::out_of_range);
    EXPECT_THROW(ce::RandomElement(std::span<int>()), std::out_of_range);
}

}  // namespace
