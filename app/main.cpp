// rinkrelay: the game. Until the play exists this runs what exists and says so.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"Rink Relay"};
    bool headless = false;
    std::string logLevel = "info";
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    CLI11_PARSE(app, argc, argv);
    engine::SetLogLevel(logLevel);
    std::puts("Rink Relay: the engine core is built; the playable game is not there yet.");
    return 0;
}
