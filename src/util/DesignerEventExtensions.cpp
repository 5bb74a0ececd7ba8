#include "util/DesignerEventExtensions.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace game {

ActionKey ActionKey::Unique() {
    static std::uint64_t next = 1;
    ActionKey key;
    key._tag = next++;
    key._kind = Kind::Unique;
    return key;
}

namespace DesignerEventExtensions {

namespace {

// Lives for the whole run and is never destroyed, so wrappers freed during static destruction
// (an event in static storage) can still clear their entry.
// Each pending action maps to the token of its registration, which tells it from a later
// registration of the same action.
std::map<ActionKey, std::uint64_t>& Map() {
    static auto* map = new std::map<ActionKey, std::uint64_t>();
    return *map;
}

// Shared by every copy of one wrapper (the event copies its list on each change). Its end is the
// end of the wrapper, whichever way that comes.
class Registration {
public:
    Registration(const ActionKey& key, std::uint64_t token) : _key(key), _token(token) {}
    ~Registration() { Release(); }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    // Clears the map entry if it is still this registration's.
    void Release() {
        auto& map = Map();
        auto it = map.find(_key);
        if (it != map.end() && it->second == _token) map.erase(it);
    }

    engine::ListenerId listener = 0;
    bool fired = false;

private:
    ActionKey _key;
    std::uint64_t _token;
};

std::uint64_t NextToken() {
    static std::uint64_t next = 1;
    return next++;
}

}  // namespace

void AddDisposableAction(engine::DesignerEvent<>& designerEvent, const ActionKey& key,
                         std::function<void()> action) {
    if (!action) return;
    auto& map = Map();
    if (map.contains(key)) throw std::invalid_argument("AddDisposableAction: this action is already pending");

    const std::uint64_t token = NextToken();
    auto registration = std::make_shared<Registration>(key, token);
    engine::DesignerEvent<>* owner = &designerEvent;
    // The wrapper captures the registration, so the registration ends with the last copy of the
    // wrapper: when it has fired and the invocation holding it is over, or when the event or its
    // listener list goes without it having fired.
    registration->listener = designerEvent.AddListener([registration, owner, action = std::move(action)] {
        if (registration->fired) return;
        registration->fired = true;
        owner->RemoveListener(registration->listener);
        registration->Release();
        action();
    });
    map.emplace(key, token);
}

void AddDisposableAction(engine::DesignerEvent<>& designerEvent, std::function<void()> action) {
    AddDisposableAction(designerEvent, ActionKey::Unique(), std::move(action));
}

bool IsPending(const ActionKey& key) { return Map().contains(key); }

std::size_t PendingCount() { return Map().size(); }

}  // namespace DesignerEventExtensions
}  // namespace game
