// A tween tied to two objects (SetLink, then AlsoLink) goes, silently, with whichever goes first.
#include <ostream>
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace tweentest {
namespace {

using engine::Ease;
using engine::Tween;
using engine::Tweens;

struct SecondLinkCase {
    const char* name;
    bool sequence;   // the tween is a sequence around the move
    bool firstLink;  // SetLink(moved) before AlsoLink(caller)
    int dies;        // 0: nobody, 1: the moved object, 2: the one called back
};

void PrintTo(const SecondLinkCase& c, std::ostream* os) { *os << c.name; }

class TweenSecondLink : public TweenFixture, public ::testing::WithParamInterface<SecondLinkCase> {};
class TweenSecondLinkKill : public TweenFixture {};

// The tween moves one object's value and, when done, calls back into the other. Half way through
// one of them dies: from then on nothing is written and nothing is called back.
TEST_P(TweenSecondLink, EitherObjectEndsTheTween) {
    const SecondLinkCase& c = GetParam();
    Target moved, caller;
    std::vector<std::string> log;
    bool dead = false;
    int writesAfterDeath = 0;
    Tween move = Tweens::To([&] { return moved.value; },
                            [&](float v) {
                                if (dead) ++writesAfterDeath;
                                moved.value = v;
                            },
                            1.0f, 1.0f)
                     .SetEase(Ease::Linear);
    Tween t = move;
    if (c.sequence) t = Tweens::NewSequence().Append(move);
    if (c.firstLink) t.SetLink(moved);
    t.AlsoLink(caller).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });

    Frames(2);  // half way
    EXPECT_FLOAT_EQ(moved.value, 0.5f);
    if (c.dies == 1) moved.ExpireLife();
    if (c.dies == 2) caller.ExpireLife();
    dead = c.dies != 0;
    EXPECT_EQ(t.IsActive(), !dead);
    Frames(4);
    EXPECT_EQ(writesAfterDeath, 0);
    const std::vector<std::string> expected =
        dead ? std::vector<std::string>() : std::vector<std::string>({"complete", "kill"});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenSecondLink,
                         ::testing::Values(SecondLinkCase{"both live", false, true, 0},
                                           SecondLinkCase{"the moved one dies", false, true, 1},
                                           SecondLinkCase{"the called one dies", false, true, 2},
                                           SecondLinkCase{"sequence, the called one dies", true, true, 2},
                                           SecondLinkCase{"sequence, the moved one dies", true, true, 1},
                                           SecondLinkCase{"only the second link, which dies", false, false,
                                                          2}));

TEST_F(TweenSecondLinkKill, FindsATweenByItsSecondLink) {
    Target moved, caller, other;
    std::vector<std::string> log;
    Tweens::To(&moved.value, 1.0f, 1.0f).SetLink(moved).AlsoLink(caller).OnComplete([&] {
        log.push_back("a");
    });
    Tweens::To(&other.value, 1.0f, 1.0f).SetLink(other).OnComplete([&] { log.push_back("b"); });
    Frame();
    EXPECT_EQ(Tweens::KillByLink(caller, true), 1);
    EXPECT_EQ(moved.value, 1.0f);
    EXPECT_EQ(log, std::vector<std::string>({"a"}));
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // A second AlsoLink replaces the first second link.
    Target later;
    Tween t = Tweens::To(&other.value, 0.0f, 1.0f).SetLink(other).AlsoLink(caller).AlsoLink(later);
    EXPECT_EQ(Tweens::KillByLink(caller), 0);
    later.ExpireLife();
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace tweentest
