/*
 * Counts the pucks that fell into the hole and shows the count as a popping number and as a radial
 * bar. Each catch raises the count, then animates the bar's fill and colour towards the new share
 * of puckCount. The shown fill and colour are kept here and copied to the bar by ShowFill, so the
 * tweens work the same when no bar is attached.
 */
#include "actors/IceHole.h"

#include <algorithm>
#include <string>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RadialFill.h"
#include "engine/tween/NodeTweens.h"

namespace game {

void IceHole::Start() {
    _fillAmount = 0;
    _fillColor = fillColor.Evaluate(0);
    ShowFill();
    if (engine::TextMesh* text = countText.Get()) {
        text->text = std::to_string(0);  // (assigning the literal trips a false -Wrestrict in g++ 12)
        // The number starts invisible; the alpha tween of a catch brings it up.
        SetAlpha(*text, 0);
    }
    SetSize();
}

void IceHole::ShowFill() {
    if (engine::RadialFill* bar = fillImage.Get()) {
        bar->fillAmount = _fillAmount;
        bar->color = _fillColor;
    }
}

// Overwrites the node's scale on all three axes, so diameter wins over a scale set on the node
// itself.
void IceHole::SetSize() { GetNode().SetLocalScale(engine::VEC3_ONE * diameter); }

void IceHole::SetAlpha(engine::TextMesh& graphic, float value) { graphic.color.a = value; }

void IceHole::IncreaseCatchedPucks() {
    ++PucksCatched;

    if (engine::TextMesh* text = countText.Get()) {
        text->text = std::to_string(PucksCatched);
        engine::NodeTweens::PunchScale(text->GetSceneObject(), engine::Vec3(1.2f), TEXT_POP_DURATION, 4, 1);
        // The callbacks hold a checked reference instead of the raw pointer: once the text is
        // gone, the getter gives 0 and the setter does nothing.
        engine::Ref<engine::TextMesh> ref(text);
        engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                           [ref](float a) {
                               if (ref) SetAlpha(*ref, a);
                           },
                           1.0f, TEXT_POP_DURATION)
            .SetEase(engine::Ease::OutFlash, 2)
            .SetLink(*text);
    }

    // The casts avoid integer division: 3 of 4 pucks give 0.75, not 0. Further catches beyond
    // puckCount stay at 1. The load check below keeps the divisor at 1 or more.
    float p = std::clamp(static_cast<float>(PucksCatched) / static_cast<float>(puckCount), 0.0f, 1.0f);
    // Two running sequences would both write the shown fill and colour, so the earlier one ends
    // here. The new one starts from what the bar shows at that moment, which keeps quick catches
    // smooth.
    _progressTween.Kill();
    engine::Sequence s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::To([this] { return _fillAmount; }, [this](float f) {
                                  _fillAmount = f;
                                  ShowFill();
                              }, p, FILL_DURATION)
                 .SetEase(engine::Ease::OutQuad));
    // The colour heads straight for the gradient's colour at p, in step with the fill.
    s.Join(engine::Tweens::To([this] { return _fillColor; }, [this](engine::Color c) {
                                  _fillColor = c;
                                  ShowFill();
                              },
                              fillColor.Evaluate(p), FILL_DURATION)
               .SetEase(engine::Ease::OutQuad));
    // Both tweens capture this, so the sequence is tied to the life of the hole.
    s.SetLink(*this);
    _progressTween = s;
}

void IceHole::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<IceHole>("IceHole")
        .Field("fillColor", &IceHole::fillColor)
        .Field("countText", &IceHole::countText)
        .Field("fillImage", &IceHole::fillImage)
        .Field("puckCount", &IceHole::puckCount)
        .Field("respawnDelay", &IceHole::respawnDelay)
        .Field("diameter", &IceHole::diameter)
        .Check([](IceHole& hole, engine::data::FieldChecker& check) {
            // The count is shown as a share of this; a hole that takes no puck would never end.
            check.AtLeast("puckCount", hole.puckCount, 1, PUCK_COUNT);
        })
        .Operation("IncreaseCatchedPucks", &IceHole::IncreaseCatchedPucks)
        .Operation("SetSize", &IceHole::SetSize);
}

}  // namespace game
