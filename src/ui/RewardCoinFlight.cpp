#include "ui/RewardCoinFlight.h"

#include <utility>

#include "economy/Payouts.h"
#include "engine/ui/RectTransform.h"
#include "ui/MovedItemAnimation.h"
#include "ui/SequenceMovedItemAnimation.h"

namespace game {

namespace {

// Mixed into the seed so the start offsets do not repeat the shared generator's numbers.
constexpr std::uint64_t OFFSET_SEED = 0x7265776172646366ull;

}  // namespace

RewardCoinFlight::RewardCoinFlight(int icons, std::string iconTemplate)
    : _icons(icons),
      _iconTemplate(std::move(iconTemplate)),
      _flight(std::make_shared<MovedItemAnimation>()),
      _queue(std::make_shared<SequenceMovedItemAnimation>()),
      _offsets(engine::Random::Seed() ^ OFFSET_SEED) {
    MovedItemAnimation& f = *_flight;
    f.sequence = _queue;
    f.animatedCnt = _icons;
    f.additionalDelay = 0;
    f.commonDuration = COMMON_DURATION;
    f.flyDuration = FLY_DURATION;
    f.endScale = END_SCALE;
    f.itemTemplate = _iconTemplate;
    f.spreadPos = 0;
    f.spread = {0, 0};
    f.flyingEase = engine::Ease::InQuad;
    f.isUseZoom = true;
    f.zoomInDurationPart = 0.1f;
    f.intervalDurationPart = 0.6f;
    f.zoomOutDurationPart = 0.3f;
    f.beginSpreadRadius = BEGIN_SPREAD_RADIUS;
    f.endSpreadRadius = END_SPREAD_RADIUS;
}

// A screen that goes mid-flight takes the flight with it: what it paid still reaches the counter.
RewardCoinFlight::~RewardCoinFlight() { LandRest(); }

void RewardCoinFlight::Start(int amount, int alreadyShown, const engine::ui::RectTransform* from,
                             const engine::ui::RectTransform* to,
                             const engine::Ref<engine::ui::RectTransform>& canvas,
                             std::function<void(int)> onStep, std::function<void()> onOver) {
    Pay(amount, alreadyShown);
    Fly(from, to, canvas, std::move(onStep), std::move(onOver));
}

void RewardCoinFlight::Pay(int amount, int alreadyShown) {
    if (amount <= 0) return;
    // An earlier payout still landing lands now: two flights never share the counter's steps.
    LandRest();
    const int before = Payouts::CoinsInFlight();
    Payouts::PayCoins(amount);
    _landing = std::make_shared<CoinLanding>(Payouts::CoinsInFlight() - before);
    _amount = amount;
    // The count's first steps then land nothing: the counter waits until the icons bring more.
    _landing->Arrived(alreadyShown);
}

void RewardCoinFlight::Fly(const engine::ui::RectTransform* from, const engine::ui::RectTransform* to,
                           const engine::Ref<engine::ui::RectTransform>& canvas, std::function<void(int)> onStep,
                           std::function<void()> onOver) {
    if (!_landing) return;
    const int amount = _amount;
    const engine::ui::RectTransform* parent = canvas.Get();
    engine::Vec3 spot(0), target(0);
    if (parent && from) spot = MovedItemAnimation::PositionOf(*from, *parent);
    if (parent && to) target = MovedItemAnimation::PositionOf(*to, *parent);
    // Drawn now, one pair per icon, so the icons' starts do not depend on when they are made.
    auto offsets = std::make_shared<std::vector<engine::Vec3>>();
    for (int i = 0; i < _icons; ++i) {
        const float x = static_cast<float>(_offsets.Range(-START_OFFSET, START_OFFSET));
        const float y = static_cast<float>(_offsets.Range(-START_OFFSET, START_OFFSET));
        offsets->push_back(spot + engine::Vec3(x, y, 0));
    }
    _flight->parentTransform = canvas;
    _flight->endPos = target;
    _flight->beginPosFunc = [offsets](int i) {
        return i >= 0 && i < static_cast<int>(offsets->size()) ? (*offsets)[static_cast<std::size_t>(i)]
                                                               : engine::Vec3(0);
    };
    _flight->beginValue = amount;
    _flight->addedValue = -amount;
    std::weak_ptr<CoinLanding> weakLanding = _landing;
    _flight->updateAction = [weakLanding, onStep = std::move(onStep)](int begin, int delta) {
        // The count runs down from the amount: what it has taken off has arrived.
        if (auto l = weakLanding.lock()) l->Arrived(-delta);
        if (onStep) onStep(begin + delta);
    };
    _flight->completeChangingValueAction = [weakLanding] {
        if (auto l = weakLanding.lock()) l->Finish();
    };
    _queue->OnComplete(std::move(onOver));
    _flight->TryMove();
}

void RewardCoinFlight::LandRest() {
    if (_landing) _landing->Finish();
    _landing.reset();
}

bool RewardCoinFlight::IsFlying() const { return _queue->Count() > 0; }

}  // namespace game
