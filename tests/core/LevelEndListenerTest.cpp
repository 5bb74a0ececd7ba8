// The end of a level as a designer event for the screens: only the endings asked for, and after
// the subscribers that came before it (the managers' bookkeeping).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventList.h"
#include "core/GameEvents.h"
#include "core/LevelEndListener.h"
#include "engine/SceneObject.h"
#include "support/GameFixture.h"

namespace {

using game::LevelEndType;

class LevelEndListenerTest : public testsupport::GameFixture {};

// Never called; its address only serves as part of the subscription key.
void Tag() {}

TEST_F(LevelEndListenerTest, AnswersTheEndingsAskedForAfterEarlierSubscribers) {
    std::vector<std::string> order;
    // The same key removes the subscription at the end, as a lambda cannot be compared with
    // another.
    auto key = game::CallbackKey::Make(&order, &Tag);
    game::GameEvents::LevelEnd.Subscribe(key, [&order](LevelEndType) { order.push_back("bookkeeping"); });
    auto* listener = engine::SceneObject::Create("screens")->AddComponent<game::LevelEndListener>();
    listener->kinds = {LevelEndType::Default, LevelEndType::Cases};
    listener->onLevelEnd.AddListener([&order] { order.push_back("screen"); });
    // Four endings give four bookkeeping entries, and only Default and Cases add a screen entry
    // after theirs, which makes six.
    for (LevelEndType kind : {LevelEndType::Default, LevelEndType::Coins, LevelEndType::Loose, LevelEndType::Cases})
        game::GameEvents::OnLevelEnd(kind);
    EXPECT_EQ(order, (std::vector<std::string>{"bookkeeping", "screen", "bookkeeping", "bookkeeping", "bookkeeping", "screen"}));
    listener->kinds.clear();  // every ending
    order.clear();
    game::GameEvents::OnLevelEnd(LevelEndType::Boss);
    EXPECT_EQ(order, (std::vector<std::string>{"bookkeeping", "screen"}));
    // Destroying the object has to end the listener's subscription too, so the next ending reaches
    // the bookkeeping alone.
    engine::DestroyImmediate(&listener->GetSceneObject());
    order.clear();
    game::GameEvents::OnLevelEnd(LevelEndType::Default);
    EXPECT_EQ(order, (std::vector<std::string>{"bookkeeping"}));
    // The lambda refers to the local order vector, so it has to leave the bus before the test
    // returns.
    game::GameEvents::LevelEnd.Unsubscribe(key);
}

}  // namespace
