/*
 * Queues pointer and back-key events as they are pushed and turns them into per-finger touches
 * once per frame. The push functions only append to a pending list, so what the game reads changes
 * when BeginFrame replays that list in arrival order. Everything sits in one static state, which
 * Reset empties.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/SessionState.h"

namespace engine {

namespace {

struct Event {
    enum class Kind { Down, Move, Up, Back } kind;
    int fingerId = 0;
    Vec2 position{0, 0};
};

struct State {
    std::vector<Event> pending;
    std::vector<Event> nextFrame;  // the lift of a whole tap, one frame after its touch
    std::vector<Touch> touches;
    std::vector<double> backPresses;
    std::function<bool(const Vec2&)> overUi;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Input::PushPointerDown(int fingerId, const Vec2& position) { S().pending.push_back({Event::Kind::Down, fingerId, position}); }
void Input::PushPointerMove(int fingerId, const Vec2& position) { S().pending.push_back({Event::Kind::Move, fingerId, position}); }
void Input::PushPointerUp(int fingerId, const Vec2& position) { S().pending.push_back({Event::Kind::Up, fingerId, position}); }
void Input::PushBackKey() { S().pending.push_back({Event::Kind::Back, 0, {0, 0}}); }

void Input::Tap(const Vec2& position) {
    PushPointerDown(0, position);
    S().nextFrame.push_back({Event::Kind::Up, 0, position});
}

void Input::BeginFrame(double gameTime) {
    State& s = S();
    // Touches that ended last frame are gone; the others have been held a frame longer.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Runs before the events are replayed, so a lift held over from last frame no longer finds
    // Began and can end its touch.
    for (Touch& t : s.touches) t.phase = TouchPhase::Stationary;
    // The batch is moved out first because the Up case appends to pending while the loop runs.
    // Lifts from Tap then move into pending for the next call: Began in frame 1, Ended in frame 2,
    // gone in frame 3.
    std::vector<Event> events = std::move(s.pending);
    s.pending = std::move(s.nextFrame);
    s.nextFrame.clear();
    for (const Event& e : events) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
            case Event::Kind::Down:
                // A Down for a finger already listed is ignored, which keeps one entry per
                // fingerId.
                if (it == s.touches.end()) s.touches.push_back({e.fingerId, e.position, TouchPhase::Began});
                break;
            case Event::Kind::Move:
                if (it != s.touches.end()) {
                    it->position = e.position;
                    // Began outranks a move in the same frame; only the position follows.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case Event::Kind::Up:
                // A touch that began and lifted within one frame still shows Began this frame
                // and ends at the next: a quick tap is never lost.
                if (it != s.touches.end()) {
                    if (it->phase == TouchPhase::Began)
                        s.pending.push_back(e);
                    else
                        it->phase = TouchPhase::Ended, it->position = e.position;
                }
                break;
            case Event::Kind::Back: s.backPresses.push_back(gameTime); break;
        }
    }
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

// An index out of range throws, a negative one too, as it wraps to a huge size. The reference
// holds until the next BeginFrame or Reset.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<std::size_t>(index)); }

// Presses pile up across frames until taken, and each is handed out once.
std::vector<double> Input::TakeBackKeyPresses() { return std::exchange(S().backPresses, {}); }

bool Input::IsPointerOverUi(const Vec2& position) { return S().overUi && S().overUi(position); }

void Input::SetPointerOverUiTest(std::function<bool(const Vec2&)> test) { S().overUi = std::move(test); }

namespace {
const SessionState::Member inputState("Input", SessionState::Stage::Engine, [] { Input::Reset(); });
}  // namespace

// Also drops the UI test, which must then be set again.
void Input::Reset() {
    State& s = S();
    s.pending.clear();
    s.nextFrame.clear();
    s.touches.clear();
    s.backPresses.clear();
    s.overUi = nullptr;
    Application::ResetQuit();
}

}  // namespace engine
