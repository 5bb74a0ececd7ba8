#include "checker/LevelChecker.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <system_error>

#include <fmt/format.h>

#include "checker/SceneSelection.h"
#include "checker/StagePicture.h"
#include "checker/StageValidator.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "level/Level.h"
#include "progression/LevelManager.h"
#include "runner/GameSession.h"
#include "runner/StageRunner.h"

namespace checker {

namespace {

// A fresh data folder for every session, so no saved progress carries from one play to the next;
// all of them are removed when the check ends.
class DataFolders {
public:
    DataFolders()
        : _root(std::filesystem::temp_directory_path() / fmt::format("rinkrelay-levels-{}", ::getpid())) {}
    ~DataFolders() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    DataFolders(const DataFolders&) = delete;
    DataFolders& operator=(const DataFolders&) = delete;

    std::filesystem::path Next() {
        std::filesystem::path p = _root / std::to_string(_count++);
        std::filesystem::create_directories(p);
        return p;
    }

private:
    std::filesystem::path _root;
    int _count = 0;
};

runner::SessionSettings Session(const CheckSettings& settings, DataFolders& folders, std::uint64_t seed) {
    runner::SessionSettings s;
    s.seed = seed;
    s.dataDir = folders.Next();
    s.contentDir = settings.contentDir;
    s.remoteConfig = settings.remoteConfig;
    return s;
}

std::string SeedResult(const StageCheck& stage, const SeedPlay& play) {
    if (!play.report) return "error";
    if (play.report->result == "won" && !stage.Won(play)) return "over";
    return play.report->result;
}

std::string Throws(const StageCheck& stage) {
    std::string out;
    for (const SeedPlay& p : stage.plays) {
        if (!out.empty()) out += ' ';
        out += p.report ? std::to_string(p.report->throws) : "-";
    }
    if (out.empty()) out = "-";
    if (stage.type == "-") return out;
    return out + (stage.throwLimit <= 0 ? " /-" : " /" + std::to_string(stage.throwLimit));
}

void PrintProgress(std::ostream& progress, bool interactive, std::size_t done, std::size_t total, const std::string& scene) {
    constexpr std::size_t WIDTH = 20;
    std::size_t filled = total ? done * WIDTH / total : WIDTH;
    std::string bar = "[" + std::string(filled, '#') + std::string(WIDTH - filled, '.') + "]";
    std::string line = fmt::format("{} {}/{} {}", bar, done, total, scene);
    if (interactive)
        progress << "\r" << line << "\x1b[K" << std::flush;
    else
        progress << line << "\n";
}

void PrintTable(std::ostream& out, const std::vector<StageCheck>& stages, const std::vector<std::uint64_t>& seeds) {
    std::vector<std::string> header{"scene", "type"};
    for (std::uint64_t s : seeds) header.push_back(fmt::format("seed {}", s));
    header.push_back("throws");
    header.push_back("verdict");
    std::vector<std::vector<std::string>> rows{header};
    for (const StageCheck& c : stages) {
        std::vector<std::string> row{c.scene, c.type};
        for (std::size_t i = 0; i < seeds.size(); ++i) row.push_back(i < c.plays.size() ? SeedResult(c, c.plays[i]) : "-");
        row.push_back(Throws(c));
        row.push_back(c.verdict);
        rows.push_back(std::move(row));
    }
    std::vector<std::size_t> width(header.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size()) line += std::string(width[i] - row[i].size() + 2, ' ');
        }
        out << line << "\n";
    }
}

// The picture's file name: the scene name, with anything but letters, digits, '_', '-' and '.'
// replaced, so a name given on the command line cannot point outside the output folder.
std::string PictureName(const std::string& scene) {
    std::string out;
    for (char ch : scene) {
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                     ch == '-' || ch == '.';
        out += plain ? ch : '_';
    }
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out + ".png";
}

Image Placeholder(const std::string& scene, const std::string& why) {
    Image img(240, 400, {38, 42, 48, 255});
    img.Text(3, 3, scene, {255, 255, 255, 255});
    img.Text(10, 190, why, {255, 90, 90, 255}, 2);
    return img;
}

StageCheck CheckStage(const SelectedScene& selected, const CheckSettings& settings, DataFolders& folders,
                      std::optional<StageDrawing>& drawing) {
    StageCheck c;
    c.scene = selected.name;
    {
        runner::GameSession session(Session(settings, folders, settings.seeds.front()));
        LoadedStage loaded = LoadStage(selected.name);
        c.problems = loaded.problems;
        if (loaded.scene) {
            std::vector<std::string> more = ValidateStage(*loaded.scene, {selected.catalogueType});
            c.problems.insert(c.problems.end(), more.begin(), more.end());
            if (game::Level* level = FindStageLevel(*loaded.scene)) {
                c.type = game::ToString(level->levelType);
                c.throwLimit = level->MaxShotsCount;
                drawing = CaptureStage(level->GetSceneObject(), false);
            } else if (auto roots = loaded.scene->RootObjects(); !roots.empty()) {
                drawing = CaptureStage(*roots.front(), false);
            }
        }
    }
    // An invalid stage is not played: what it would do is not what the game would ship.
    if (c.problems.empty()) {
        for (std::size_t i = 0; i < settings.seeds.size(); ++i) {
            SeedPlay play;
            play.seed = settings.seeds[i];
            try {
                runner::GameSession session(Session(settings, folders, play.seed));
                runner::StageSettings stage;
                stage.stage = selected.name;
                stage.bot = true;
                stage.maxGameSeconds = settings.maxGameSeconds;
                // The picture shows the stage in play after its first frame: obstacles have sized
                // their colliders, unpaired teleports and unlucky collectables are gone.
                if (i == 0)
                    stage.onStarted = [&drawing] {
                        if (game::Level* level = game::LevelManager::CurrentLevel())
                            drawing = CaptureStage(level->GetSceneObject(), true);
                    };
                runner::StageRunner run(session, stage);
                play.report = run.Run();
            } catch (const std::exception& e) {
                play.error = e.what();
            }
            c.plays.push_back(std::move(play));
        }
    }
    c.verdict = Verdict(c);
    return c;
}

}  // namespace

bool StageCheck::Won(const SeedPlay& play) const {
    return play.report && play.report->result == "won" && (throwLimit <= 0 || play.report->throws <= throwLimit);
}

std::string Verdict(const StageCheck& stage) {
    if (!stage.problems.empty()) {
        std::string first = stage.problems.front();
        if (stage.problems.size() > 1) first += fmt::format(" (+{} more)", stage.problems.size() - 1);
        return "FAIL: " + first;
    }
    if (stage.plays.empty()) return "FAIL: not played";
    std::size_t wins = std::count_if(stage.plays.begin(), stage.plays.end(), [&](const SeedPlay& p) { return stage.Won(p); });
    if (wins * 2 > stage.plays.size()) return "ok";
    std::string why;
    for (const SeedPlay& p : stage.plays) {
        if (stage.Won(p)) continue;
        if (!p.report)
            why = "cannot be played: " + p.error;
        else if (p.report->result == "won")
            why = fmt::format("won in {} throws, over the limit of {}", p.report->throws, stage.throwLimit);
        else if (p.report->result == "lost")
            why = "lost" + (p.report->looseDesc.empty() ? std::string() : " (" + p.report->looseDesc + ")");
        else
            why = fmt::format("{} after {:.0f} s", p.report->result, p.report->gameSeconds);
        break;
    }
    return fmt::format("FAIL: the bot won {} of {} seeds; seed {}: {}", wins, stage.plays.size(),
                       std::find_if(stage.plays.begin(), stage.plays.end(), [&](const SeedPlay& p) { return !stage.Won(p); })->seed,
                       why);
}

int RunLevelsCheck(const CheckSettings& settings, std::ostream& out, std::ostream& progress) {
    if (settings.seeds.empty()) {
        progress << "levels check: no seeds to play\n";
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    DataFolders folders;
    std::vector<SelectedScene> scenes;
    {
        // The catalogue is read with the configuration of a session, as the game reads it.
        runner::GameSession session(Session(settings, folders, settings.seeds.front()));
        std::string why;
        auto selected = SelectScenes(settings.scenesFrom, settings.scenes, why);
        if (!selected) {
            progress << "levels check: " << why << "\n";
            return 2;
        }
        scenes = std::move(*selected);
    }
    if (settings.pictures) {
        std::error_code ec;
        std::filesystem::create_directories(settings.outDir, ec);
        if (ec) {
            progress << "levels check: cannot create " << settings.outDir.string() << ": " << ec.message() << "\n";
            return 2;
        }
    }

    bool interactive = &progress == &std::cerr && ::isatty(STDERR_FILENO);
    std::vector<StageCheck> checks;
    std::vector<Thumbnail> thumbnails;
    std::vector<std::string> writeErrors;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        PrintProgress(progress, interactive, i, scenes.size(), scenes[i].name);
        std::optional<StageDrawing> drawing;
        StageCheck c = CheckStage(scenes[i], settings, folders, drawing);
        if (settings.pictures) {
            Image picture = drawing ? DrawStage(*drawing, c.scene)
                                    : Placeholder(c.scene, c.problems.empty() ? "no picture" : "missing");
            std::string why;
            if (!picture.WritePng(settings.outDir / PictureName(c.scene), why)) writeErrors.push_back(why);
            thumbnails.push_back({c.scene, std::move(picture), !c.Ok()});
        }
        checks.push_back(std::move(c));
    }
    PrintProgress(progress, interactive, scenes.size(), scenes.size(), "done");
    if (interactive) progress << "\n";

    PrintTable(out, checks, settings.seeds);
    std::size_t failed = 0;
    for (const StageCheck& c : checks) {
        if (c.Ok()) continue;
        ++failed;
        if (c.problems.size() > 1 || (c.problems.size() == 1 && c.verdict.find(c.problems[0]) == std::string::npos)) {
            out << "\n" << c.scene << ":\n";
            for (const std::string& p : c.problems) out << "  " << p << "\n";
        }
    }
    if (settings.pictures) {
        std::string why;
        if (!ContactSheet(thumbnails).WritePng(settings.outDir / "contact_sheet.png", why)) writeErrors.push_back(why);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << fmt::format("\n{} stages: {} ok, {} failed; {} seeds each; {:.1f} s", checks.size(), checks.size() - failed,
                       failed, settings.seeds.size(), seconds);
    if (settings.pictures) out << "; pictures in " << settings.outDir.string();
    out << "\n";
    for (const std::string& e : writeErrors) progress << "levels check: " << e << "\n";
    return failed > 0 || !writeErrors.empty() ? 1 : 0;
}

}  // namespace checker
