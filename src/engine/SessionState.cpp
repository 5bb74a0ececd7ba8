/*
 * Keeps one process-wide list of named resets that Member constructors fill, and runs or lists
 * them through the same sorted view.
 */
#include "engine/SessionState.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

namespace {

struct Entry {
    std::string name;
    SessionState::Stage stage;
    std::function<void()> reset;
};

// Filled during static initialisation, from any file: built on first use.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// The pointers stay good only while the list does not grow, so no member may join while ResetAll
// runs.
std::vector<const Entry*> InOrder() {
    std::vector<const Entry*> out;
    for (const Entry& e : Entries()) out.push_back(&e);
    // The sort is stable so members of one stage keep their joining order: Game, World, Game gives
    // World, then the two Game members as they joined.
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry* a, const Entry* b) { return a->stage < b->stage; });
    return out;
}

}  // namespace

SessionState::Member::Member(std::string name, Stage stage, std::function<void()> reset) {
    Entries().push_back(Entry{std::move(name), stage, std::move(reset)});
}

void SessionState::ResetAll() {
    for (const Entry* e : InOrder()) {
        try {
            e->reset();
        } catch (const std::exception& ex) {
            spdlog::error("resetting the session state of {} failed: {}", e->name, ex.what());
        }
    }
}

std::vector<std::string> SessionState::Members() {
    std::vector<std::string> out;
    for (const Entry* e : InOrder()) out.push_back(e->name);
    return out;
}

}  // namespace engine
