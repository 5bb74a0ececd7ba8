#pragma once
// TrackKinds: the kinds of track a timeline file may name. Each kind registers its name, its
// track and clip classes, the component its track binds to, and the fields of its clips'
// behaviour (in declared order, the defaults being those of a new behaviour):
//
//   TrackKinds::Get().Add<CanvasGroupTrack, CanvasGroupClip, ui::CanvasGroup>("CanvasGroupTrack")
//       .Field("alpha", &CanvasGroupBehaviour::alpha)
//       .Field("interactable", &CanvasGroupBehaviour::interactable);
//
// The clip class holds its values as `behaviourTemplate`, of its type `Behaviour`; a clip's
// fields in the file ("template": {"alpha": 0.5}) are read into it with the scene data's field
// codecs. Registering a name again (a second start-up in one process, as tests do) replaces it.
// Registration happens at start-up, before any timeline is read. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/TypeName.h"
#include "engine/data/FieldCodec.h"
#include "engine/timeline/TrackAsset.h"

namespace engine::timeline {

struct ClipFieldInfo {
    std::string name;
    std::function<bool(ClipAsset&, const data::Json&, data::ReadContext&)> read;
};

struct TrackKind {
    std::string name;
    std::function<std::unique_ptr<TrackAsset>()> createTrack;
    std::function<std::unique_ptr<ClipAsset>()> createClip;
    ClipCaps clipCaps = ClipCaps::None;
    std::vector<ClipFieldInfo> clipFields;
    std::string bindingTypeName;  // for messages
    // The object a bound scene object gives the track: its component of the bound type, or nullptr.
    std::function<Object*(SceneObject&)> findBinding;

    const ClipFieldInfo* FindClipField(std::string_view field) const;
};

template <class Clip>
class TrackKindBuilder {
public:
    explicit TrackKindBuilder(TrackKind& kind) : _kind(&kind) {}

    template <class V, class B>
    TrackKindBuilder& Field(std::string name, V B::*member) {
        static_assert(std::is_base_of_v<B, typename Clip::Behaviour>);
        _kind->clipFields.push_back(ClipFieldInfo{
            std::move(name), [member](ClipAsset& clip, const data::Json& j, data::ReadContext& ctx) {
                auto& behaviour = static_cast<B&>(static_cast<Clip&>(clip).behaviourTemplate);
                return data::FieldCodec<V>::Read(j, behaviour.*member, ctx);
            }});
        return *this;
    }

private:
    TrackKind* _kind;
};

class TrackKinds {
public:
    static TrackKinds& Get();

    template <class Track, class Clip, class Binding>
    TrackKindBuilder<Clip> Add(std::string name) {
        static_assert(std::is_base_of_v<TrackAsset, Track> && std::is_base_of_v<ClipAsset, Clip>);
        TrackKind& kind = Insert(std::move(name));
        kind.createTrack = [] { return std::unique_ptr<TrackAsset>(new Track()); };
        kind.createClip = [] { return std::unique_ptr<ClipAsset>(new Clip()); };
        kind.clipCaps = Clip().Caps();
        kind.bindingTypeName = TypeName<Binding>();
        kind.findBinding = [](SceneObject& o) -> Object* { return o.GetComponent<Binding>(); };
        return TrackKindBuilder<Clip>(kind);
    }

    const TrackKind* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    TrackKind& Insert(std::string name);
    // Kinds are never freed while the program runs: loaded tracks point at theirs.
    std::vector<std::unique_ptr<TrackKind>> _kinds;
};

}  // namespace engine::timeline
