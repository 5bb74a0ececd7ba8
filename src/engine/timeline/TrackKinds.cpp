/*
 * Keeps the process-wide registry of track kinds, looked up by name in a short linear search that
 * gives nullptr for an unknown name.
 */
#include "engine/timeline/TrackKinds.h"

namespace engine::timeline {

const ClipFieldInfo* TrackKind::FindClipField(std::string_view field) const {
    for (const ClipFieldInfo& f : clipFields)
        if (f.name == field) return &f;
    return nullptr;
}

TrackKinds& TrackKinds::Get() {
    // Built on the first call, so registration does not depend on static initialisation order.
    static TrackKinds kinds;
    return kinds;
}

TrackKind& TrackKinds::Insert(std::string name) {
    for (auto& k : _kinds)
        if (k->name == name) {
            // Kept at the same address, so tracks already loaded still point at a live kind.
            *k = TrackKind{};
            k->name = std::move(name);
            return *k;
        }
    // Each kind has its own allocation, so its address survives growth of the vector.
    _kinds.push_back(std::make_unique<TrackKind>());
    _kinds.back()->name = std::move(name);
    return *_kinds.back();
}

const TrackKind* TrackKinds::Find(std::string_view name) const {
    for (auto& k : _kinds)
        if (k->name == name) return k.get();
    return nullptr;
}

std::vector<std::string> TrackKinds::Names() const {
    std::vector<std::string> out;
    for (auto& k : _kinds) out.push_back(k->name);
    return out;
}

}  // namespace engine::timeline
