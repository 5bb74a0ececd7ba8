#pragma once
// Emotion tests without a game scene: an empty world with the packaged content, every component
// registered, the emotion controller on an object of its own and players made from the packaged
// skin template. The bubbles are the packaged templates, made as the players start.
#include <string>
#include <vector>

#include "actors/Player.h"
#include "crowd/EmotionController.h"
#include "crowd/EmotionPanel.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "runner/GameSession.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace emotiontest {

// The texts of the pictures in a bubble, in order (an item without a picture gives "").
inline std::vector<std::string> Pictures(game::EmotionPanel& panel) {
    std::vector<std::string> out;
    engine::SceneObject* bubble = panel.emotionPanelTransform.Get();
    if (!bubble) return out;
    for (engine::Node* child : bubble->GetNode().Children()) {
        if (child->Owner().IsDestroying()) continue;
        auto* text = child->Owner().GetComponentInChildren<engine::ui::Text>(true);
        out.push_back(text ? text->text : "?");
    }
    return out;
}

class EmotionFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Random::InitState(7);
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        runner::RegisterAllComponents();
        game::StatisticsManager::Configure(engine::DataFolder(temp.Path()), std::make_shared<engine::DirectWriter>());
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Assets::Get().Clear();
        game::StatisticsManager::ResetForTests();
    }

    game::EmotionController& MakeController() {
        engine::SceneObject* o = engine::SceneObject::Create("Emotions");
        return *o->AddComponent<game::EmotionController>();
    }
    // A player of the default skin; its bubble is made at its first frame.
    game::Player& MakePlayer() {
        engine::SceneObject* o = engine::Assets::Get().Instantiate("Player00");
        return *o->GetComponent<game::Player>();
    }

    testsupport::TempDir temp;
};

}  // namespace emotiontest
