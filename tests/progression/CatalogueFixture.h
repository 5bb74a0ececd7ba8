#pragma once
// CatalogueFixture: an engine world, a content folder of its own holding the lists a test
// writes, and a remote configuration whose three scene lists are empty (the packaged lists
// count) until a test sets them.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"
#include "support/FileText.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace testsupport {

class CatalogueFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::VelorGameConfig remote;
        remote.simple_levels.clear();
        remote.coin_levels.clear();
        remote.boss_levels.clear();
        config = std::make_unique<game::ScopedGameConfig>(std::move(remote));
        engine::Assets::Get().SetContentRoot(content.Path());
    }
    void TearDown() override {
        engine::Assets::Get().Clear();
        config.reset();
        GameFixture::TearDown();
    }

    game::VelorGameConfig& Remote() { return config->Config(); }

    // Writes content/resources/PATH.json.
    void WriteResource(const std::string& path, const nlohmann::json& document) {
        auto file = content / "resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        WriteText(file, document.dump(2));
        engine::Assets::Get().Clear();  // forget what an earlier read cached
    }
    void WriteLevels(game::LevelList levels) {
        WriteResource(game::AddressableManager::LEVEL_LIST_PATH, levels);
    }
    void WriteSkins(std::vector<game::PlayerInfo> skins) {
        WriteResource(game::AddressableManager::PLAYER_LIST_PATH, game::PlayerList{std::move(skins)});
    }

    // Puts a scene file for each name into the content (the catalogue keeps only the scenes the
    // content has; it never loads them).
    void WriteScenes(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            auto file = content / "levels" / (std::string(name) + ".scene.json");
            std::filesystem::create_directories(file.parent_path());
            WriteText(file, "{}");
        }
        engine::Assets::Get().SetContentRoot(content.Path());
    }

    // A manager as the game scene makes it; the catalogue is complete after `frames` frames.
    game::AddressableManager* Collected(int frames = 2) {
        auto* manager = engine::SceneObject::Create("Catalogue")->AddComponent<game::AddressableManager>();
        loop.RunFrames(frames);
        return manager;
    }

    TempDir content;
    LogCapture log;
    std::unique_ptr<game::ScopedGameConfig> config;
};

inline game::PlayerInfo Skin(std::string name, game::PerType per) {
    return game::PlayerInfo{name + "Icon", name, per, name};
}

}  // namespace testsupport
