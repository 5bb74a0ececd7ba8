#include "WebPage.h"

#include <emscripten.h>

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

// clang-format off
EM_JS(void, JsInstallPageHooks, (), {
    // The back gesture: an entry of the page's own is kept on top of the history, and going
    // back from it is the back key (then the entry is put back for the next one).
    history.pushState({rinkrelay: true}, "");
    window.addEventListener("popstate", function() {
        if (Module["rinkrelayLeaving"]) return;
        Module["_RinkRelayBack"]();
        history.pushState({rinkrelay: true}, "");
    });
    // Hidden (another app, the tab switched) or closed: save now, the tab may not come back.
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") Module["_RinkRelayPageHidden"]();
    });
    window.addEventListener("pagehide", function() { Module["_RinkRelayPageHidden"](); });
    // Browsers play sound only after a touch: the first one resumes SDL's audio, if it runs.
    var unlock = function() {
        var sdl = Module["SDL2"];
        if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    };
    ["touchstart", "touchend", "mousedown", "keydown"].forEach(function(name) {
        window.addEventListener(name, unlock, {capture: true, passive: true});
    });
});

// Leaving waits for the copy of the saved files to the browser's storage that may be under way:
// a page that goes while it runs loses what was being copied.
EM_JS(void, JsLeavePage, (), {
    Module["rinkrelayLeaving"] = true;
    var leave = function() { history.go(-2); };
    if (Module["rinkrelaySyncing"]) Module["rinkrelayAfterSync"] = leave;
    else leave();
});
// clang-format on

// The query of the page's address, "?a=1&b=2" (empty when it has none).
EM_JS(char*, JsPageQuery, (), {
    return allocateUTF8(window.location.search || "");
});

EM_JS(int, JsCanvasCssWidth, (), {
    return Math.max(1, Math.round(Module["canvas"].getBoundingClientRect().width));
});

EM_JS(int, JsCanvasCssHeight, (), {
    return Math.max(1, Math.round(Module["canvas"].getBoundingClientRect().height));
});

namespace web {

namespace {

std::map<std::string, std::string> ParseQuery(std::string query) {
    std::map<std::string, std::string> values;
    if (!query.empty() && query.front() == '?') query.erase(0, 1);
    std::size_t at = 0;
    while (at <= query.size()) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(at, end - at);
        std::size_t equals = pair.find('=');
        if (!pair.empty()) values[pair.substr(0, equals)] = equals == std::string::npos ? "1" : pair.substr(equals + 1);
        at = end + 1;
    }
    return values;
}

bool ReadNumber(const std::map<std::string, std::string>& values, const char* name, unsigned long long& out) {
    auto it = values.find(name);
    if (it == values.end()) return false;
    char* end = nullptr;
    unsigned long long value = std::strtoull(it->second.c_str(), &end, 10);
    if (it->second.empty() || *end != '\0') {
        spdlog::warn("page option {}={} is not a number; ignored", name, it->second);
        return false;
    }
    out = value;
    return true;
}

}  // namespace

PageOptions ReadPageOptions() {
    std::unique_ptr<char, decltype(&std::free)> query(JsPageQuery(), &std::free);
    std::map<std::string, std::string> values = ParseQuery(query.get());
    PageOptions options;
    options.bot = values.count("bot") && values["bot"] != "0";
    options.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long number = 0;
    if (ReadNumber(values, "seed", number)) options.seed = number;
    if (ReadNumber(values, "levels", number) && number > 0) options.levels = static_cast<int>(std::min(number, 100000ULL));
    if (ReadNumber(values, "seconds", number)) options.seconds = static_cast<double>(std::min(number, 86400ULL));
    if (values.count("stage")) options.stage = values["stage"];
    options.timerLoop = values.count("loop") && values["loop"] == "timer";
    return options;
}

void CanvasSize(int& width, int& height) {
    width = JsCanvasCssWidth();
    height = JsCanvasCssHeight();
}

void InstallPageHooks() { JsInstallPageHooks(); }

void LeavePage() { JsLeavePage(); }

}  // namespace web
