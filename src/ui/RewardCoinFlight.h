#pragma once
// RewardCoinFlight: a reward screen's coins flying from the screen to the coin counter, the way
// the bonus-end, gift and boss-end screens pay. Start credits the whole amount at once (Payouts::PayCoins,
// saved before anything moves), then a cloud of coin icons leaves a spot of the screen and the
// count runs: each step lands on the counter what has arrived so far, so the counter runs up as
// the icons come in, and the last step lands the rest. A game closed mid-flight has lost nothing;
// a screen torn down mid-flight lands the rest at once (the flight's owner goes with it).
//
// The settings are the reward screens' common ones: 0.5 s over which the icons leave, 1.2 s of
// flight each, zoom up to 0.8 and back, scattered 100 units around their start and 80 around
// the counter, every icon's start a random offset of up to 350 units from the spot (drawn from a
// stream of the flight's own: icons are decoration and must not move what the play draws next).
#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Random.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class CoinLanding;
class MovedItemAnimation;
class SequenceMovedItemAnimation;

class RewardCoinFlight {
public:
    static constexpr float COMMON_DURATION = 0.5f;
    static constexpr float FLY_DURATION = 1.2f;
    static constexpr float END_SCALE = 0.8f;
    static constexpr float BEGIN_SPREAD_RADIUS = 100;
    static constexpr float END_SPREAD_RADIUS = 80;
    static constexpr int START_OFFSET = 350;  // offsets from -350 to 349 on each axis

    // `icons` fly per payout; `iconTemplate` is the content template of one.
    RewardCoinFlight(int icons, std::string iconTemplate);
    ~RewardCoinFlight();
    RewardCoinFlight(const RewardCoinFlight&) = delete;
    RewardCoinFlight& operator=(const RewardCoinFlight&) = delete;

    // Pays `amount` coins and flies them from `from` to `to` (Pay, then Fly).
    void Start(int amount, int alreadyShown, const engine::ui::RectTransform* from,
               const engine::ui::RectTransform* to, const engine::Ref<engine::ui::RectTransform>& canvas,
               std::function<void(int)> onStep, std::function<void()> onOver);
    // Credits `amount` coins now, held back on the counter until a Fly lands them. `alreadyShown`
    // of them are on the counter already (a level's collected coins, which it showed while they
    // were not banked): they land at once, so the counter never drops to run up again. Nothing
    // is paid for an amount of 0 or less. A payout still landing lands first.
    void Pay(int amount, int alreadyShown = 0);
    // Flies the latest payout's coins from `from` to `to`, the icons under `canvas`; `onStep` on
    // every step of the count with the amount still to arrive (a vibration, a text counting
    // down), `onOver` once the count has ended and the last icon has landed. Nothing flies when
    // nothing was paid.
    void Fly(const engine::ui::RectTransform* from, const engine::ui::RectTransform* to,
             const engine::Ref<engine::ui::RectTransform>& canvas, std::function<void(int)> onStep,
             std::function<void()> onOver);
    // Lands on the counter whatever of the latest payout has not landed yet.
    void LandRest();
    // A payout's flight is under way.
    bool IsFlying() const;

private:
    int _icons = 0;
    std::string _iconTemplate;
    std::shared_ptr<MovedItemAnimation> _flight;
    std::shared_ptr<SequenceMovedItemAnimation> _queue;
    std::shared_ptr<CoinLanding> _landing;
    int _amount = 0;  // of the latest payout, as its count shows it
    engine::RandomStream _offsets;
};

}  // namespace game
