#pragma once
// EmotionController: decides who reacts to what on the ice. It watches the game's events and a
// few clocks, picks the reaction that applies to each figure (the players, the boss), picks a
// picture for it from the designers' tables, and hands it to that figure's emotion bubble
// (EmotionPanel).
//
//   event / check                      reaction (current player / the others / the boss)
//   DiskInGate, simple level           fast goal, or goal after many bounces
//   DiskGrabbed, no coin level, no key or boss hit in the flight
//                                      the puck came back: every puckReturnCount-th return in a
//                                      row, after many bounces; the boss gloats
//   TimerStopped (coin level)          by the share of coins collected (all, over half, some, none)
//   a key collected                    the current player (bound to the game logic's key event
//                                      in the game scene)
//   HitBoss, BossIsDead                the players (scorer and others) and the boss
//   each frame, the puck held          spinning too long; players without the puck too long
//   each frame, a boss level played    the boss at the start, then when not hit for long
//
// The current player is the one at the play statistics' current place: who grabbed the puck
// last. The per-frame checks run from LevelReady to LevelEnd (the controller is enabled then);
// the event handlers run always. Every reaction reaches a figure with probability 3/4.
//
// Which pictures exist is data: `reactions` maps each reaction to a mask of emotions, an
// emotion list maps emotions to pictures, and the player's saved choice of list (a name of the
// scheme) selects the list. The tables are built once, on the first frame.
//
// Random draws come from a stream of the controller's own, seeded from the game's seed: the
// emotions only decorate, and must not move what the play draws next.
//
// The boss registers itself (Boss) when it is created and when its stage becomes the one played,
// and clears the registration when it is destroyed, so no reaction reaches a boss that is gone.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/GameStates.h"
#include "core/SceneSingleton.h"
#include "crowd/EmotionTypes.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "util/TweenParams.h"

namespace game {

class BossObstacle;
class Player;
class PlayerPlace;

class EmotionController : public SceneSingleton<EmotionController> {
public:
    // A reaction reaches a figure when a uniform draw in [0, 1] is above this.
    static constexpr float NO_REACTION_CHANCE = 0.25f;

    // Designer data: resources under content/resources/, read when the controller is created
    // into the tables below (which code may also set, then CollectReactionEmotions and
    // SetEmotionList).
    std::string reactionsResource = "Emotions/Reactions";
    std::string defaultEmotionListResource = "Emotions/Default";
    std::string emotionSchemeResource = "Emotions/EmotionScheme";
    std::vector<ReactionEmotionsPair> reactions;
    EmotionList defaultEmotionList;
    EmotionScheme emotionScheme;
    // Templates: one picture item of a bubble (an interface object with a rectangle and a text),
    // and the bubble itself (see EmotionBubble).
    std::string emotionItemTemplate = "EmotionItem";
    std::string emotionPanelTemplate = "EmotionBubble";

    float idleDuration = 8;         // spinning longer raises LongHadDisk; also its repeat
    float freePlayerDuration = 8;   // without the puck longer raises LongNoPass; also its repeat
    int bounceCountOnGoal = 3;      // more bounces make a goal one "after many bounces"
    int bounceCountAndReturn = 3;   // more bounces before a return raise BouncesAndBack
    // Every this many returns in a row raise FastBouncesAndBack; 0 or less: never.
    int puckReturnCount = 3;
    float bossBeginLevelDelay = 2;     // the boss's first reaction at the start of its level
    float bossBeginLevelDuration = 4;  // and its repeat, until it is first hit
    float bossNoLongHitDuration = 5;   // not hit for this long; also its repeat
    TweenParams showEmotionPanelParams{0.1f, 0, engine::Ease::Linear};
    TweenParams hideEmotionPanelParams{0.3f, 0, engine::Ease::Linear};
    float emotionItemLifeDuration = 2;
    TweenParams showEmotionParams{0.4f, 0, engine::Ease::OutBack};
    TweenParams hideEmotionParams{0.3f, 0, engine::Ease::InQuad};

    // The boss of the current boss level (none when there is none, or it is gone or going).
    BossObstacle* Boss() const;
    void SetBoss(BossObstacle* boss);
    // Clears the registration if it is `boss`'s (a boss registered after it keeps its own).
    void ClearBoss(const BossObstacle* boss);

    // The picture for a reaction, or nullptr: no emotions for it, or none of the current list.
    const EmotionIcon* Get(ReactionType reaction);
    // With probability 3/4 the player shows the picture; otherwise nothing.
    void AddSpriteToEmotionPanel(Player* player, const EmotionIcon* icon);
    // Every player of the level: the current player with the first reaction, the others with
    // the second.
    void SetIconToAll(ReactionType currentPlayerReaction, ReactionType otherPlayersReaction);
    void SetIconToAll(ReactionType reaction);
    // The current player, or the last thrower when the puck changed hands at the last grab.
    void SetIconToCurrent(ReactionType reaction);
    // With probability 3/4, when a boss is registered.
    void SetIconToBoss(ReactionType reaction);

    // Selects a list of the scheme by name (the default list when none has that name).
    void SetEmotionList(const std::string& name);
    void SetEmotionList(const EmotionList& list);
    const EmotionList& FindEmotionList(const std::string& name) const;
    // The player's choice: saved, then selected.
    void ChooseEmotionList(const std::string& name);
    void CollectReactionEmotions();
    // The first frame's set-up: the reaction table, then the saved choice of list.
    void DecayEmotions();

    // Event handlers.
    void OnLevelReady(LevelType levelType);
    void OnWinLevel(LevelEndType endType);
    void OnDiskInGate();
    void OnDiskGrabbed();
    void OnBonusEnd();
    // Bound in the game scene to the game logic's key event.
    void OnCollectKey(engine::SceneObject* key);
    void OnHitBoss();
    void OnKillBoss();

    // The per-frame checks, one at a time (Update runs them while enabled).
    void AnalyzeRotation(float now);
    void SearchInactionPlayers(float now);
    void CheckOnBossReaction(float now);

    // The emotion types a reaction may show (empty when it has none).
    const std::vector<EmotionType>& EmotionsOf(ReactionType reaction) const;

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;
    void Start() override;
    void Update() override;

private:
    Player* CurrentPlayer() const;

    engine::Ref<BossObstacle> _boss;
    std::map<ReactionType, std::vector<EmotionType>> _reactionEmotionsDict;
    std::vector<engine::Ref<PlayerPlace>> _places;  // SearchInactionPlayers' copy of the list
    std::map<EmotionType, EmotionIcon> _emotionSpriteDict;
    engine::RandomStream _random;
};

}  // namespace game
