/*
 * Validates each selected stage, lets the bot play it once per seed, draws it, and turns the
 * results into a table and an exit status. RunLevelsCheck selects the scenes and sends them
 * through CheckAndDraw, either in this process or in worker processes that answer over pipes. Both
 * routes end in the same callback, called in scene order, so the table, thumbnails and write
 * errors come out alike. Parent and workers must select the same scenes in the same order, because
 * only an index travels between them.
 */
#include "checker/LevelChecker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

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
    // The process id keeps a parent and its workers in separate roots, as each process builds its
    // own DataFolders. Nothing is created on disk until Next is called.
    DataFolders()
        : _root(std::filesystem::temp_directory_path() / fmt::format("rinkrelay-levels-{}", ::getpid())) {}
    // The overload with an error code reports a failed removal there and not as an exception,
    // which must not leave a destructor.
    ~DataFolders() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    // A copy would share the root: the first one destroyed would delete folders the other still
    // uses, and both counters would hand out the same names.
    DataFolders(const DataFolders&) = delete;
    DataFolders& operator=(const DataFolders&) = delete;

    // Gives root/0, root/1 and so on; the first call creates the root too. A failure to create the
    // folder throws, which the seed loop in CheckStage records as that play's error.
    std::filesystem::path Next() {
        std::filesystem::path p = _root / std::to_string(_count++);
        std::filesystem::create_directories(p);
        return p;
    }

private:
    std::filesystem::path _root;
    int _count = 0;
};

// Every call uses up a new data folder, so call it once per session. A valid stage with three
// seeds takes four: one to load it and one for each play.
runner::SessionSettings Session(const CheckSettings& settings, DataFolders& folders, std::uint64_t seed) {
    runner::SessionSettings s;
    s.seed = seed;
    s.dataDir = folders.Next();
    s.contentDir = settings.contentDir;
    s.remoteConfig = settings.remoteConfig;
    return s;
}

// "over" marks a win that used too many throws, such as 7 with a limit of 5, so the table does not
// show "won" for a play that the verdict does not count.
std::string SeedResult(const StageCheck& stage, const SeedPlay& play) {
    if (!play.report) return "error";
    if (play.report->result == "won" && !stage.Won(play)) return "over";
    return play.report->result;
}

// Plays with 3 and 5 throws and one without a report, under a limit of 6, give "3 5 - /6". A limit
// of 0 or less prints as "/-", and a stage whose type is still "-" had no level to take a limit
// from, so none is shown.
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

// Integer division rounds the bar down: 7 of 30 gives 140 / 30 = 4 filled cells and 16 dots. A
// total of 0 draws a full bar and avoids dividing by zero. Done must not exceed total, or the
// count of dots would wrap around.
void PrintProgress(std::ostream& progress, bool interactive, std::size_t done, std::size_t total, const std::string& scene) {
    constexpr std::size_t WIDTH = 20;
    std::size_t filled = total ? done * WIDTH / total : WIDTH;
    std::string bar = "[" + std::string(filled, '#') + std::string(WIDTH - filled, '.') + "]";
    std::string line = fmt::format("{} {}/{} {}", bar, done, total, scene);
    // On a terminal the bar is redrawn in place, and the escape sequence erases what a longer
    // scene name left behind. Elsewhere each step gets its own line, so logs stay readable.
    if (interactive)
        progress << "\r" << line << "\x1b[K" << std::flush;
    else
        progress << line << "\n";
}

// The header and every row have the same number of cells, the seeds plus four, which lets the
// width pass index one array by column.
void PrintTable(std::ostream& out, const std::vector<StageCheck>& stages, const std::vector<std::uint64_t>& seeds) {
    std::vector<std::string> header{"scene", "type"};
    for (std::uint64_t s : seeds) header.push_back(fmt::format("seed {}", s));
    header.push_back("throws");
    header.push_back("verdict");
    std::vector<std::vector<std::string>> rows{header};
    for (const StageCheck& c : stages) {
        std::vector<std::string> row{c.scene, c.type};
        // A stage with problems has no plays, so dashes fill its seed columns and keep throws and
        // verdict under their headings.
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
            // Each cell is padded to its column's widest entry plus two spaces. The last cell gets
            // no padding, so lines have no trailing blanks.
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
        // The ranges are spelled out so the result does not depend on the locale. A multi-byte
        // character becomes one '_' per byte, and "a/b" becomes "a_b".
        bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                     ch == '-' || ch == '.';
        out += plain ? ch : '_';
    }
    // A name made only of dots passes the filter above, so it gets a leading '_': ".." ends up as
    // "_...png", and an empty name as "_.png".
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out + ".png";
}

// Stands in for a stage without a drawing, so that it still has its own file and its place on the
// contact sheet.
Image Placeholder(const std::string& scene, const std::string& why) {
    Image img(240, 400, {38, 42, 48, 255});
    img.Text(3, 3, scene, {255, 255, 255, 255});
    img.Text(10, 190, why, {255, 90, 90, 255}, 2);
    return img;
}

// Fills `drawing` up to twice: first from the loaded scene, then from the stage in play with the
// first seed. If that play fails before it starts, the first drawing remains. Needs at least one
// seed, which RunLevelsCheck has checked.
StageCheck CheckStage(const SelectedScene& selected, const CheckSettings& settings, DataFolders& folders,
                      std::optional<StageDrawing>& drawing) {
    StageCheck c;
    c.scene = selected.name;
    {
        // The enclosing block ends this session before the first play opens its own. The loaded
        // stage is declared after the session and is therefore destroyed before it.
        runner::GameSession session(Session(settings, folders, settings.seeds.front()));
        LoadedStage loaded = LoadStage(selected.name);
        c.problems = loaded.problems;
        if (loaded.scene) {
            // Problems from loading and from validation share one list, and a single entry from
            // either is enough to skip the plays.
            std::vector<std::string> more = ValidateStage(*loaded.scene, {selected.catalogueType});
            c.problems.insert(c.problems.end(), more.begin(), more.end());
            // Without a level the type stays "-" and the limit 0, but the first root object is
            // still drawn, so the picture shows what did load.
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
        // Plays are added in the order of the seeds, one for each even on failure, because
        // PrintTable matches plays to seed columns by index.
        for (std::size_t i = 0; i < settings.seeds.size(); ++i) {
            SeedPlay play;
            play.seed = settings.seeds[i];
            // An exception from opening the session or running the stage costs only this seed: the
            // report stays empty, the message is kept for the verdict, and the next seed is still
            // played.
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
                        // With no current level, the drawing taken from the loaded scene is kept.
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
    // Must come last, since the verdict is worked out from the problems and plays gathered above.
    c.verdict = Verdict(c);
    return c;
}


// A checked stage with its picture (when pictures are drawn) and why the picture could not be
// written, if it could not.
struct CheckedStage {
    StageCheck check;
    std::optional<Image> picture;
    std::optional<std::string> writeError;
};

// A picture that cannot be written does not touch the stage's verdict. The reason travels beside
// it, and the picture is kept for the contact sheet even then.
CheckedStage CheckAndDraw(const SelectedScene& selected, const CheckSettings& settings, DataFolders& folders) {
    CheckedStage done;
    std::optional<StageDrawing> drawing;
    done.check = CheckStage(selected, settings, folders, drawing);
    if (settings.pictures) {
        const StageCheck& c = done.check;
        // With no drawing, "missing" goes with a stage that has problems and "no picture" with a
        // valid one from which nothing was captured.
        Image picture = drawing ? DrawStage(*drawing, c.scene)
                                : Placeholder(c.scene, c.problems.empty() ? "no picture" : "missing");
        std::string why;
        if (!picture.WritePng(settings.outDir / PictureName(c.scene), why)) done.writeError = why;
        done.picture = std::move(picture);
    }
    return done;
}

// ---- Worker processes ------------------------------------------------------------------------
// A parent with several jobs starts its own program again once per job, with the same command
// line and WORKER_VARIABLE set. A worker selects the same scenes, then reads the index of a stage
// to check from WORKER_IN, one a line, and answers each on WORKER_OUT with a header line
// "<json bytes> <picture bytes> <width> <height>", the checked stage as JSON, and the picture's
// RGBA pixels. It ends when its input ends. Each play still has its own session and data
// folder, so where a stage is checked changes nothing of its result.

constexpr const char* WORKER_VARIABLE = "RINKRELAY_LEVELS_WORKER";
// These are the first numbers after standard input, output and error, so anything a worker prints
// there cannot mix with its answers. StartWorker puts the pipes on these numbers before running
// the program.
constexpr int WORKER_IN = 3;
constexpr int WORKER_OUT = 4;

// A write may take only part of the data: if 4 of 10 bytes go out, the loop goes on with the
// remaining 6. An interrupted call is repeated; any other failure gives false, with part of the
// data possibly sent.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// True only when all `size` bytes have arrived; input that ends earlier gives false. A size of 0
// succeeds without reading, which ReadAnswer relies on when an answer has no picture.
bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One line without its newline; false at the end of the input.
bool ReadLine(int fd, std::string& line) {
    line.clear();
    char ch = 0;
    // Reads byte by byte so that nothing beyond the newline is consumed: after a header, the JSON
    // and pixels must still be in the pipe. A last line without a newline counts as the end of the
    // input.
    while (ReadAll(fd, &ch, 1)) {
        if (ch == '\n') return true;
        line += ch;
    }
    return false;
}

// The keys must match those read in StageCheckFromJson. A field carried by only one of the two
// would be lost, or make the answer unreadable, when stages are checked in workers.
nlohmann::json ToJson(const StageCheck& c) {
    nlohmann::json plays = nlohmann::json::array();
    for (const SeedPlay& p : c.plays) {
        // The "report" key is added only when there is a report; its absence is how the parent
        // knows the stage could not be played.
        nlohmann::json play{{"seed", p.seed}, {"error", p.error}};
        if (const auto& r = p.report)
            play["report"] = {{"type", r->type},         {"number", r->number}, {"scene", r->scene},
                              {"result", r->result},     {"throws", r->throws}, {"looseDesc", r->looseDesc},
                              {"coins", r->coins},       {"keys", r->keys},     {"gameSeconds", r->gameSeconds}};
        plays.push_back(std::move(play));
    }
    return {{"scene", c.scene}, {"type", c.type},       {"throwLimit", c.throwLimit},
            {"problems", c.problems}, {"plays", std::move(plays)}, {"verdict", c.verdict}};
}

// A missing key or a value of the wrong type throws, and ReadAnswer turns that into an unreadable
// answer.
StageCheck StageCheckFromJson(const nlohmann::json& j) {
    StageCheck c;
    c.scene = j.at("scene").get<std::string>();
    c.type = j.at("type").get<std::string>();
    c.throwLimit = j.at("throwLimit").get<int>();
    c.problems = j.at("problems").get<std::vector<std::string>>();
    for (const auto& pj : j.at("plays")) {
        SeedPlay p;
        p.seed = pj.at("seed").get<std::uint64_t>();
        p.error = pj.at("error").get<std::string>();
        if (pj.contains("report")) {
            const auto& rj = pj["report"];
            runner::LevelReport r;
            r.type = rj.at("type").get<std::string>();
            r.number = rj.at("number").get<int>();
            r.scene = rj.at("scene").get<std::string>();
            r.result = rj.at("result").get<std::string>();
            r.throws = rj.at("throws").get<int>();
            r.looseDesc = rj.at("looseDesc").get<std::string>();
            r.coins = rj.at("coins").get<int>();
            r.keys = rj.at("keys").get<int>();
            r.gameSeconds = rj.at("gameSeconds").get<double>();
            p.report = std::move(r);
        }
        c.plays.push_back(std::move(p));
    }
    c.verdict = j.at("verdict").get<std::string>();
    return c;
}

// The worker's side: checks the stages it is handed until its input ends.
int ServeParent(const std::vector<SelectedScene>& scenes, const CheckSettings& settings, DataFolders& folders) {
    std::string line;
    while (ReadLine(WORKER_IN, line)) {
        std::size_t index = 0;
        try {
            // A line that is not a number, or an index beyond the selection, ends the worker with
            // status 2; the parent then finds the answers closed.
            index = std::stoul(line);
        } catch (const std::exception&) {
            return 2;
        }
        if (index >= scenes.size()) return 2;
        CheckedStage done = CheckAndDraw(scenes[index], settings, folders);
        // The writeError key is always sent, null when there is none, because the parent looks it
        // up with at(), which throws on a missing key.
        nlohmann::json j{{"check", ToJson(done.check)}, {"writeError", nullptr}};
        if (done.writeError) j["writeError"] = *done.writeError;
        std::string text = j.dump();
        const Image* picture = done.picture ? &*done.picture : nullptr;
        std::size_t bytes = picture ? picture->Pixels().size() : 0;
        // The sizes go first so the parent knows how much to read. A 240 x 400 placeholder has 240
        // * 400 * 4 = 384000 picture bytes; with pictures off, the last three numbers are 0.
        std::string header = fmt::format("{} {} {} {}\n", text.size(), bytes, picture ? picture->Width() : 0,
                                         picture ? picture->Height() : 0);
        if (!WriteAll(WORKER_OUT, header.data(), header.size()) || !WriteAll(WORKER_OUT, text.data(), text.size()) ||
            (bytes > 0 && !WriteAll(WORKER_OUT, picture->Pixels().data(), bytes)))
            return 2;
    }
    return 0;
}

// One answer of a worker; false when the worker has gone or its answer cannot be read.
bool ReadAnswer(int fd, CheckedStage& done) {
    // Blocks until the whole answer is in: poll only tells that some of it, or the end of the
    // pipe, is there.
    std::string header;
    if (!ReadLine(fd, header)) return false;
    std::size_t textSize = 0, bytes = 0;
    int width = 0, height = 0;
    if (std::sscanf(header.c_str(), "%zu %zu %d %d", &textSize, &bytes, &width, &height) != 4) return false;
    std::string text(textSize, '\0');
    std::vector<std::uint8_t> pixels(bytes);
    if (!ReadAll(fd, text.data(), textSize) || !ReadAll(fd, pixels.data(), bytes)) return false;
    try {
        nlohmann::json j = nlohmann::json::parse(text);
        done.check = StageCheckFromJson(j.at("check"));
        if (!j.at("writeError").is_null()) done.writeError = j["writeError"].get<std::string>();
    } catch (const std::exception&) {
        return false;
    }
    // No picture bytes means the stage was not drawn, so the optional stays empty and no thumbnail
    // is made.
    if (bytes > 0) done.picture = Image::FromPixels(width, height, std::move(pixels));
    return true;
}

// The defaults of -1 mark a worker that was not started, so the cleanup in CheckInWorkers can go
// over all workers alike. A set `stage` means an answer is still due, and only such workers are
// polled.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;    // the parent's end of the worker's input
    int fromWorker = -1;  // the parent's end of the worker's answers
    std::optional<std::size_t> stage;  // the stage it is checking now
};

// Resetting to -1 makes a second call harmless: an input closed when the stages run out is passed
// to this again during cleanup.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool StartWorker(const CheckSettings& settings, Worker& w, std::string& why) {
    int in[2], out[2];
    // Close-on-exec keeps the parent's pipe ends out of workers started later. If one inherited
    // another's input end, closing it in the parent would not end that other worker's input.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        why = fmt::format("cannot start a worker: {}", std::strerror(errno));
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        why = fmt::format("cannot start a worker: {}", std::strerror(errno));
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    std::vector<std::string> args{settings.program.string()};
    args.insert(args.end(), settings.programArgs.begin(), settings.programArgs.end());
    // The pointers lead into the strings of `args`, which must stay unchanged until execve. All
    // this is built before the fork because allocating memory in the child is not reliable if the
    // parent has other threads.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string program = settings.program.string();
    // The environment of the worker: this one, and the mark of a worker.
    const std::string mark = std::string(WORKER_VARIABLE) + "=";
    // An inherited mark is left out of the copy, so the worker sees the variable exactly once,
    // with the value IsCheckWorker expects.
    std::vector<std::string> env{mark + "1"};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with(mark)) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // In the child only calls that are safe after a fork, then the program itself. The ends
        // are first moved clear of the numbers they go to (either may be one of them).
        int a = ::fcntl(in[0], F_DUPFD, 10), b = ::fcntl(out[1], F_DUPFD, 10);
        // Descriptors made by dup2 do not carry close-on-exec, so 3 and 4 stay open in the new
        // program while the original pipe ends close. Exit status 127 is the shell's usual one for
        // a command that could not be run.
        if (a < 0 || b < 0 || ::dup2(a, WORKER_IN) < 0 || ::dup2(b, WORKER_OUT) < 0) ::_exit(127);
        ::close(a);
        ::close(b);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The child's ends are closed here whether or not the fork worked. If the parent kept its copy
    // of out[1], it would not see the answers end when a worker dies.
    if (pid < 0) {
        why = fmt::format("cannot start a worker: {}", std::strerror(errno));
        ::close(in[1]);
        ::close(out[0]);
        return false;
    }
    w.pid = pid;
    w.toWorker = in[1];
    w.fromWorker = out[0];
    return true;
}

// The stage is recorded only once the whole line is written, so a worker that could not be reached
// does not count as busy.
bool HandOut(Worker& w, std::size_t stage) {
    std::string line = std::to_string(stage) + "\n";
    if (!WriteAll(w.toWorker, line.data(), line.size())) return false;
    w.stage = stage;
    return true;
}

// Checks `scenes` in `jobs` worker processes, handing each the next stage when it is free.
// `started(i)` is called when the stages before i are all done (as the serial check announces
// stage i), and `take` gets the checked stages in their order.
template <class Started, class Take>
bool CheckInWorkers(const std::vector<SelectedScene>& scenes, const CheckSettings& settings, std::size_t jobs,
                    Started started, Take take, std::string& why) {
    // A worker that has gone must not end the parent when it writes to it.
    struct sigaction ignore {}, previous{};
    // With the signal ignored, writing to a worker that has gone fails in WriteAll and can be
    // reported. The earlier handling is put back before returning.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    std::vector<Worker> workers(jobs);
    // Answers arrive in any order, so each waits in the slot of its stage until all stages before
    // it have been taken.
    std::vector<std::optional<CheckedStage>> results(scenes.size());
    // `next` is the first stage not yet handed out, `announced` the first not yet passed to
    // `take`.
    std::size_t next = 0, announced = 0;
    bool ok = true;
    started(0);
    for (Worker& w : workers) {
        if (!StartWorker(settings, w, why)) {
            ok = false;
            break;
        }
        // A failed hand-out is no error yet: `next` stays put, so the following worker is offered
        // the same stage.
        if (next < scenes.size() && HandOut(w, next)) ++next;
    }
    while (ok && announced < scenes.size()) {
        std::vector<pollfd> fds;
        std::vector<Worker*> busy;
        for (Worker& w : workers)
            if (w.stage) {
                fds.push_back({w.fromWorker, POLLIN, 0});
                busy.push_back(&w);
            }
        // Stages are left but no worker has one, which happens when none of the first hand-outs
        // went through. Polling an empty set would wait forever.
        if (fds.empty()) {
            why = "the workers stopped before every stage was checked";
            ok = false;
            break;
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            why = fmt::format("cannot wait for the workers: {}", std::strerror(errno));
            ok = false;
            break;
        }
        for (std::size_t i = 0; i < fds.size() && ok; ++i) {
            // This also lets through a hang-up or an error, not only data: reading then fails, and
            // the stage that was being checked is named in the message.
            if (!fds[i].revents) continue;
            Worker& w = *busy[i];
            CheckedStage done;
            if (!ReadAnswer(w.fromWorker, done)) {
                why = "a worker stopped while checking " + scenes[*w.stage].name;
                ok = false;
                break;
            }
            results[*w.stage] = std::move(done);
            // Cleared before the next hand-out, so a worker left without a stage drops out of the
            // set to poll.
            w.stage.reset();
            if (next < scenes.size()) {
                if (!HandOut(w, next)) {
                    why = "a worker stopped before checking " + scenes[next].name;
                    ok = false;
                    break;
                }
                ++next;
            } else {
                CloseFd(w.toWorker);  // no more stages: the worker ends
            }
        }
        // With two workers and stages 0 to 2, stage 1 may finish first; it waits here until stage
        // 0 arrives, then both are taken in one pass and stage 2 is announced.
        while (announced < scenes.size() && results[announced]) {
            take(*results[announced]);
            results[announced].reset();
            if (++announced < scenes.size()) started(announced);
        }
    }
    // Closing its input ends an idle worker. After a failure others may still be in the middle of
    // a play, so they are sent a signal too and not waited for until they finish. Each started
    // worker is waited for, so no zombie process remains.
    for (Worker& w : workers) {
        CloseFd(w.toWorker);
        if (!ok && w.pid > 0) ::kill(w.pid, SIGTERM);
        CloseFd(w.fromWorker);
        if (w.pid > 0) {
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    return ok;
}

}  // namespace

bool IsCheckWorker() {
    const char* v = std::getenv(WORKER_VARIABLE);
    return v && std::string(v) == "1";
}

// Reaching the limit exactly still counts: with a limit of 5, a win in 5 throws passes and one in
// 6 does not. A limit of 0 or less means there is none.
bool StageCheck::Won(const SeedPlay& play) const {
    return play.report && play.report->result == "won" && (throwLimit <= 0 || play.report->throws <= throwLimit);
}

// Problems are looked at first, since an invalid stage has no plays and would otherwise be
// reported only as not played.
std::string Verdict(const StageCheck& stage) {
    if (!stage.problems.empty()) {
        std::string first = stage.problems.front();
        if (stage.problems.size() > 1) first += fmt::format(" (+{} more)", stage.problems.size() - 1);
        return "FAIL: " + first;
    }
    if (stage.plays.empty()) return "FAIL: not played";
    std::size_t wins = std::count_if(stage.plays.begin(), stage.plays.end(), [&](const SeedPlay& p) { return stage.Won(p); });
    // Needs a strict majority: 2 wins of 3 pass, as 4 > 3, but 2 of 4 do not, as 4 > 4 is false.
    if (wins * 2 > stage.plays.size()) return "ok";
    // The reason comes from the first play that was not won, and the search in the final message
    // finds the same one for its seed. There is always one here, because at most half of the plays
    // were won.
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
    // Declared before the sessions in this function, so the folders are removed only after those
    // sessions have closed.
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

    // Placed after the selection, so an index means the same scene here as in the parent, and
    // before any progress or table is printed.
    if (IsCheckWorker()) return ServeParent(scenes, settings, folders);

    // The bar is redrawn in place only when the stream is std::cerr itself and standard error is a
    // terminal; any other stream gets plain lines.
    bool interactive = &progress == &std::cerr && ::isatty(STDERR_FILENO);
    std::vector<StageCheck> checks;
    std::vector<Thumbnail> thumbnails;
    std::vector<std::string> writeErrors;
    // The thumbnail reads the scene name and verdict, so it must be made before the check is moved
    // into the list.
    auto take = [&](CheckedStage& done) {
        if (done.writeError) writeErrors.push_back(std::move(*done.writeError));
        if (done.picture) thumbnails.push_back({done.check.scene, std::move(*done.picture), !done.check.Ok()});
        checks.push_back(std::move(done.check));
    };
    std::size_t jobs = settings.program.empty() ? 1 : static_cast<std::size_t>(std::max(settings.jobs, 1));
    // No more workers than stages: 8 jobs for 5 stages become 5. An empty selection gives 0 and
    // takes the serial branch, whose loop then does nothing.
    jobs = std::min(jobs, scenes.size());
    if (jobs > 1) {
        std::string why;
        if (!CheckInWorkers(scenes, settings, jobs, [&](std::size_t done) {
                PrintProgress(progress, interactive, done, scenes.size(), scenes[done].name);
            }, take, why)) {
            // Ends the redrawn bar's line so that the message starts on a fresh one.
            if (interactive) progress << "\n";
            progress << "levels check: " << why << "\n";
            return 2;
        }
    } else {
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            PrintProgress(progress, interactive, i, scenes.size(), scenes[i].name);
            CheckedStage done = CheckAndDraw(scenes[i], settings, folders);
            take(done);
        }
    }
    PrintProgress(progress, interactive, scenes.size(), scenes.size(), "done");
    if (interactive) progress << "\n";

    PrintTable(out, checks, settings.seeds);
    std::size_t failed = 0;
    for (const StageCheck& c : checks) {
        if (c.Ok()) continue;
        ++failed;
        // A single problem already stands in full in the verdict column, so it is not repeated.
        // With two, the verdict has only the first and "(+1 more)", so both are listed here.
        if (c.problems.size() > 1 || (c.problems.size() == 1 && c.verdict.find(c.problems[0]) == std::string::npos)) {
            out << "\n" << c.scene << ":\n";
            for (const std::string& p : c.problems) out << "  " << p << "\n";
        }
    }
    if (settings.pictures) {
        std::string why;
        // Drawn once by the parent, after all stages are in; workers have returned long before
        // this point.
        if (!ContactSheet(thumbnails).WritePng(settings.outDir / "contact_sheet.png", why)) writeErrors.push_back(why);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << fmt::format("\n{} stages: {} ok, {} failed; {} seeds each; {:.1f} s", checks.size(), checks.size() - failed,
                       failed, settings.seeds.size(), seconds);
    if (settings.pictures) out << "; pictures in " << settings.outDir.string();
    out << "\n";
    for (const std::string& e : writeErrors) progress << "levels check: " << e << "\n";
    // A picture that could not be written gives status 1 even when every stage passed.
    return failed > 0 || !writeErrors.empty() ? 1 : 0;
}

}  // namespace checker
