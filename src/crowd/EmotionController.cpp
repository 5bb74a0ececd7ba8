/*
 * Turns game events and elapsed times into pictures over the figures' heads. A handler or a
 * per-frame check settles on a reaction, Get resolves it in two steps (reaction to emotion,
 * emotion to icon), and the SetIconTo functions pass the icon to a player or the boss after a
 * chance draw. OnConstruct loads the tables and subscribes, but the two dictionaries Get reads are
 * filled in Start through DecayEmotions; until they are filled Get returns null. The times that
 * space out repeated reactions are kept on Player and GameStatistics, not in the controller.
 */
#include "crowd/EmotionController.h"

#include <spdlog/spdlog.h>

#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "economy/GameStatistics.h"
#include "economy/StatisticsManager.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "level/BossObstacle.h"
#include "level/Level.h"

namespace game {

namespace {

// Mixed into the game's seed for the emotions' own draws.
constexpr std::uint64_t EMOTION_SEED = 0x656d6f74696f6e73ULL;  // "emotions"

// Null while there is no GameLogic, so an event that comes early or late finds no level instead of
// a missing instance.
const Level* CurrentLevel() {
    return GameLogic::IsInstanceCreated() ? GameLogic::Instance()->CurrentLevelObject() : nullptr;
}

// Also false when there is no level, so a negated test needs its own check of CurrentLevel, as in
// OnDiskGrabbed.
bool IsLevelOf(LevelType type) {
    const Level* level = CurrentLevel();
    return level && level->levelType == type;
}

// The static empty list gives the returned reference something that outlives the call when there
// is no GameLogic.
const std::vector<engine::Ref<PlayerPlace>>& Places() {
    static const std::vector<engine::Ref<PlayerPlace>> NONE;
    return GameLogic::IsInstanceCreated() ? GameLogic::Instance()->PlayerPlaceList() : NONE;
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------------

void EmotionController::OnConstruct() {
    // The xor keeps this stream's seed different from the game's, while the same game seed still
    // gives the same emotion draws.
    _random = engine::RandomStream(engine::Random::Seed() ^ EMOTION_SEED);
    // An empty resource name skips the load and leaves the table holding what it already had.
    if (!reactionsResource.empty()) reactions = LoadReactions(reactionsResource);
    if (!defaultEmotionListResource.empty()) defaultEmotionList = LoadEmotionList(defaultEmotionListResource);
    if (!emotionSchemeResource.empty()) emotionScheme = LoadEmotionScheme(emotionSchemeResource);
    // Subscribed for the controller's whole life, not while enabled: OnLevelReady has to arrive
    // while the controller is disabled, since it is what enables it again.
    GameEvents::LevelReady.Subscribe(this, &EmotionController::OnLevelReady);
    GameEvents::LevelEnd.Subscribe(this, &EmotionController::OnWinLevel);
    GameEvents::DiskInGate.Subscribe(this, &EmotionController::OnDiskInGate);
    GameEvents::DiskGrabbed.Subscribe(this, &EmotionController::OnDiskGrabbed);
    GameEvents::TimerStopped.Subscribe(this, &EmotionController::OnBonusEnd);
    GameEvents::HitBoss.Subscribe(this, &EmotionController::OnHitBoss);
    GameEvents::BossIsDead.Subscribe(this, &EmotionController::OnKillBoss);
}

// Mirrors the subscriptions of OnConstruct one for one. A handler added there must be removed
// here, or its event would go on calling a destroyed controller.
void EmotionController::OnDestruct() {
    GameEvents::LevelReady.Unsubscribe(this, &EmotionController::OnLevelReady);
    GameEvents::LevelEnd.Unsubscribe(this, &EmotionController::OnWinLevel);
    GameEvents::DiskInGate.Unsubscribe(this, &EmotionController::OnDiskInGate);
    GameEvents::DiskGrabbed.Unsubscribe(this, &EmotionController::OnDiskGrabbed);
    GameEvents::TimerStopped.Unsubscribe(this, &EmotionController::OnBonusEnd);
    GameEvents::HitBoss.Unsubscribe(this, &EmotionController::OnHitBoss);
    GameEvents::BossIsDead.Unsubscribe(this, &EmotionController::OnKillBoss);
}

void EmotionController::Start() { DecayEmotions(); }

// Can be called again at any time, because both steps clear their dictionary before filling it.
void EmotionController::DecayEmotions() {
    CollectReactionEmotions();
    SetEmotionList(FindEmotionList(StatisticsManager::Consumable().selectedEmotionListName));
}

BossObstacle* EmotionController::Boss() const {
    // A boss whose destruction is under way is gone already for the emotions: its object lives
    // on to the end of the frame, but nothing may be put in its bubble any more.
    BossObstacle* boss = _boss.Get();
    if (!boss || boss->IsDestroying()) return nullptr;
    // The walk begins at the boss's own node and climbs through every parent, so a boss under a
    // stage that is being destroyed counts as gone even if it is not marked itself.
    for (const engine::Node* n = &boss->GetNode(); n; n = n->Parent())
        if (n->Owner().IsDestroying()) return nullptr;
    return boss;
}

void EmotionController::SetBoss(BossObstacle* boss) { _boss = boss; }

// The comparison matters when stages overlap: if boss B registers before boss A is destroyed, A's
// late call finds B here and leaves it alone.
void EmotionController::ClearBoss(const BossObstacle* boss) {
    if (_boss.Get() == boss) _boss.Reset();
}

// ---- Tables ---------------------------------------------------------------------------------

void EmotionController::CollectReactionEmotions() {
    _reactionEmotionsDict.clear();
    for (const ReactionEmotionsPair& pair : reactions) {
        std::vector<EmotionType> emotions;
        // An emotion is admitted when all its bits are in the mask. A mask of 5 (binary 101)
        // admits the values 1 and 4 but not 2, since 2 & ~5 is 2.
        for (EmotionType type : AllEmotionTypes())
            if ((static_cast<std::int32_t>(type) & ~pair.emotions) == 0) emotions.push_back(type);
        // A mask that admits nothing still stores an empty list, which Get treats like a reaction
        // with no entry.
        if (!_reactionEmotionsDict.try_emplace(pair.reaction, std::move(emotions)).second)
            spdlog::warn("emotions: the reaction {} is listed twice; the first is kept", NameOf(pair.reaction));
    }
}

// The reference points into the dictionary and holds only until CollectReactionEmotions clears it.
const std::vector<EmotionType>& EmotionController::EmotionsOf(ReactionType reaction) const {
    static const std::vector<EmotionType> NONE;
    auto it = _reactionEmotionsDict.find(reaction);
    return it == _reactionEmotionsDict.end() ? NONE : it->second;
}

void EmotionController::SetEmotionList(const std::string& name) { SetEmotionList(FindEmotionList(name)); }

// Icons are copied out of the list, so the dictionary does not depend on it afterwards. Clearing
// it invalidates every pointer Get has returned, so such a pointer must not be kept across a
// change of list.
void EmotionController::SetEmotionList(const EmotionList& list) {
    _emotionSpriteDict.clear();
    for (const EmotionSprite& sprite : list.emotions)
        if (!_emotionSpriteDict.try_emplace(sprite.type, sprite.icon).second)
            spdlog::warn("emotions: '{}' has the emotion {} twice; the first is kept", list.source, NameOf(sprite.type));
}

// The first entry with the name wins. The result refers to the controller's own tables, so it
// holds only while those are not reloaded or changed.
const EmotionList& EmotionController::FindEmotionList(const std::string& name) const {
    for (const EmotionInfo& info : emotionScheme.emotionList)
        if (info.name == name) return info.emotionList;
    spdlog::warn("not found emotion list {}, use default", name);
    return defaultEmotionList;
}

// The name is saved as given, even if the scheme lacks it. In that case the default list is shown
// now and again at each later start, until the scheme has an entry of that name.
void EmotionController::ChooseEmotionList(const std::string& name) {
    StatisticsManager::Consumable().selectedEmotionListName = name;
    StatisticsManager::Save();
    SetEmotionList(name);
}

// The emotion is drawn before its picture is looked up, so the result can be null even when
// another emotion of the same reaction has a picture. The pointer refers to an entry of
// _emotionSpriteDict.
const EmotionIcon* EmotionController::Get(ReactionType reaction) {
    const std::vector<EmotionType>& emotions = EmotionsOf(reaction);
    if (emotions.empty()) return nullptr;
    // A single emotion is taken without a draw, so it does not advance the random stream.
    EmotionType type = emotions.size() == 1 ? emotions.front()
                                            : emotions[static_cast<std::size_t>(_random.Range(0, static_cast<int>(emotions.size())))];
    auto it = _emotionSpriteDict.find(type);
    return it == _emotionSpriteDict.end() ? nullptr : &it->second;
}

// ---- Who shows it ---------------------------------------------------------------------------

Player* EmotionController::CurrentPlayer() const {
    // Any missing link (no statistics, no current place, nobody in the place) gives null, which
    // AddSpriteToEmotionPanel accepts.
    if (!GameStatistics::IsInstanceCreated()) return nullptr;
    PlayerPlace* place = GameStatistics::Instance()->currentPlayerPlace.Get();
    return place ? place->player.Get() : nullptr;
}

// The draw comes before the null test, so the stream advances even without a player. A draw of
// exactly 0.25 shows nothing. A null icon is not filtered here but handed on to SetEmotion.
void EmotionController::AddSpriteToEmotionPanel(Player* player, const EmotionIcon* icon) {
    if (_random.Value() > NO_REACTION_CHANCE && player) player->SetEmotion(icon);
}

// Get runs once per player, so two players with the same reaction may show different pictures.
// When there is no current player, everyone gets the second reaction.
void EmotionController::SetIconToAll(ReactionType currentPlayerReaction, ReactionType otherPlayersReaction) {
    Player* current = CurrentPlayer();
    // A copy: a figure that reacts must not be able to change the list under the loop.
    std::vector<engine::Ref<PlayerPlace>> places = Places();
    for (const auto& ref : places)
        if (PlayerPlace* place = ref.Get())
            if (Player* player = place->player.Get())
                AddSpriteToEmotionPanel(player, Get(player == current ? currentPlayerReaction : otherPlayersReaction));
}

// As above, each player has a separate picture and a separate chance draw.
void EmotionController::SetIconToAll(ReactionType reaction) {
    std::vector<engine::Ref<PlayerPlace>> places = Places();
    for (const auto& ref : places)
        if (PlayerPlace* place = ref.Get())
            if (Player* player = place->player.Get()) AddSpriteToEmotionPanel(player, Get(reaction));
}

void EmotionController::SetIconToCurrent(ReactionType reaction) {
    if (!GameStatistics::IsInstanceCreated()) return;
    GameStatistics& stats = *GameStatistics::Instance();
    PlayerPlace* place = stats.currentPlayerPlace.Get();
    // An empty bellowPlayerPlace leaves the current place in use. OnDiskGrabbed calls this only
    // when the player has not changed, so from there the current place is the one used.
    if (stats.wasCurrentPlayerChanged && stats.bellowPlayerPlace) place = stats.bellowPlayerPlace.Get();
    if (place) AddSpriteToEmotionPanel(place->player.Get(), Get(reaction));
}

// Here the chance is drawn first, and Get runs only if it succeeds and a boss is present.
// AddSpriteToEmotionPanel works the other way round: its icon is chosen before the chance is
// drawn.
void EmotionController::SetIconToBoss(ReactionType reaction) {
    if (_random.Value() > NO_REACTION_CHANCE)
        if (BossObstacle* boss = Boss()) boss->SetEmotion(Get(reaction));
}

// ---- Events ---------------------------------------------------------------------------------

void EmotionController::OnLevelReady(LevelType) { SetEnabled(true); }

// How the level ended makes no difference; disabling stops Update but leaves the event
// subscriptions in place.
void EmotionController::OnWinLevel(LevelEndType) { SetEnabled(false); }

void EmotionController::OnDiskInGate() {
    if (!IsLevelOf(LevelType::Simple) || !GameStatistics::IsInstanceCreated()) return;
    // The comparison is strict: with bounceCountOnGoal at 3, a goal after 3 bounces is still a
    // fast one and the fourth bounce changes the reaction.
    if (GameStatistics::Instance()->playerPlaceStatistics.bounceCount > bounceCountOnGoal)
        SetIconToAll(ReactionType::BouncesAndGoalSelf, ReactionType::BouncesAndGoalOther);
    else
        SetIconToAll(ReactionType::FastGoalForSelf, ReactionType::FastGoalForOther);
}

void EmotionController::OnDiskGrabbed() {
    // The level is tested on its own because IsLevelOf is also false without one, which would let
    // the handler carry on.
    if (!CurrentLevel() || IsLevelOf(LevelType::Coins) || !GameStatistics::IsInstanceCreated()) return;
    const GameStatistics& stats = *GameStatistics::Instance();
    if (stats.isKeyWasCollected || stats.wasBossHit) return;
    // A count of 0 (or less) would divide by zero: such a count means "never".
    if (puckReturnCount > 0 && stats.repeatCount > 0 && stats.repeatCount % puckReturnCount == 0 &&
        !stats.wasCurrentPlayerChanged) {
        // With puckReturnCount at 3 this runs at repeatCount 3, 6 and 9. A repeatCount of 0 is
        // excluded separately because 0 % 3 is also 0.
        SetIconToCurrent(ReactionType::FastBouncesAndBack);
        SetIconToBoss(ReactionType::BossReactionOnPlayerFail);
    }
    // Not an alternative to the block above: with both limits at 3, a third return after 4 bounces
    // passes both tests and makes two attempts to show a picture, this one last.
    if (stats.playerPlaceStatistics.bounceCount > bounceCountAndReturn && !stats.wasCurrentPlayerChanged) {
        SetIconToCurrent(ReactionType::BouncesAndBack);
        SetIconToBoss(ReactionType::BossReactionOnPlayerFail);
    }
}

void EmotionController::OnBonusEnd() {
    const Level* level = CurrentLevel();
    int coins = level ? level->CoinCount : 0;
    int collected = GameLogic::IsInstanceCreated() ? GameLogic::Instance()->GetCollectedCoinCount() : 0;
    // The share is worked out in floating point, so 7 of 20 coins gives 35. No level or no coins
    // gives 0 instead of a division by zero.
    float p = coins > 0 ? static_cast<float>(collected) * 100.0f / static_cast<float>(coins) : 0.0f;
    // Tested from the top down. Exactly half, such as 10 of 20, is not above 50 and so falls to
    // BonusCollectedLess50Coins.
    ReactionType reaction = p >= 100  ? ReactionType::BonusCollected100Coins
                            : p > 50  ? ReactionType::BonusCollectedMore50Coins
                            : p > 0   ? ReactionType::BonusCollectedLess50Coins
                                      : ReactionType::BonusCollected0Coins;
    SetIconToAll(reaction);
}

// The key object is not used; only the current player matters, and nothing is shown when there is
// none.
void EmotionController::OnCollectKey(engine::SceneObject*) {
    AddSpriteToEmotionPanel(CurrentPlayer(), Get(ReactionType::CollectedKey));
}

void EmotionController::OnHitBoss() {
    SetIconToAll(ReactionType::PlayerReactionOnHitBossSelf, ReactionType::PlayerReactionOnHitBossOther);
    SetIconToBoss(ReactionType::BossReactionOnHit);
}

// The players react in any case, but the boss shows its own reaction only if its destruction has
// not begun when the event arrives, since Boss() returns null from then on.
void EmotionController::OnKillBoss() {
    SetIconToAll(ReactionType::PlayerReactionOnBossDeathSelf, ReactionType::PlayerReactionOnBossDeathOther);
    SetIconToBoss(ReactionType::BossReactionOnDeath);
}

// ---- Every frame ----------------------------------------------------------------------------

void EmotionController::Update() {
    // Read once, so the checks compare against and store the same time within a frame.
    float now = engine::Time::Now();
    if (GameLogic::GetDiskState() == DiskState::Rotation) {
        AnalyzeRotation(now);
        SearchInactionPlayers(now);
    }
    if (GameLogic::GetGameState() == GameState::WaitInput && IsLevelOf(LevelType::Boss)) CheckOnBossReaction(now);
}

void EmotionController::AnalyzeRotation(float now) {
    if (!GameStatistics::IsInstanceCreated()) return;
    Player* player = CurrentPlayer();
    // Two conditions must hold: the present spin has lasted longer than idleDuration, and so has
    // the time since this player's previous reaction of this kind.
    if (!player || GameStatistics::Instance()->playerPlaceStatistics.rotationDuration <= idleDuration) return;
    if (now - player->BeginBoringEmotionTime <= idleDuration) return;
    // Stamped before the chance draw, so a draw that shows nothing still costs the full wait. A
    // stamp at 20 with idleDuration at 8 allows the next attempt just after 28.
    player->BeginBoringEmotionTime = now;
    AddSpriteToEmotionPanel(player, Get(ReactionType::LongHadDisk));
}

void EmotionController::SearchInactionPlayers(float now) {
    // A copy, as an emotion shown may change the list; kept from frame to frame.
    _places.assign(Places().begin(), Places().end());
    // With fewer than two places there is nobody else to pass to.
    if (_places.size() < 2 || !GameStatistics::IsInstanceCreated()) return;
    PlayerPlace* current = GameStatistics::Instance()->currentPlayerPlace.Get();
    for (const auto& ref : _places) {
        PlayerPlace* place = ref.Get();
        if (!place || place == current) continue;
        Player* player = place->player.Get();
        if (!player) continue;
        // With freePlayerDuration at 8, a player who last had the puck at 10 is tried just after
        // 18 and again just after 26. Having the puck at 20 in between moves the second attempt to
        // just after 28.
        if (now - player->LastHaveDiskTime > freePlayerDuration && now - player->BeginInactionEmotionTime > freePlayerDuration) {
            player->BeginInactionEmotionTime = now;
            AddSpriteToEmotionPanel(player, Get(ReactionType::LongNoPass));
        }
    }
}

void EmotionController::CheckOnBossReaction(float now) {
    if (!GameStatistics::IsInstanceCreated()) return;
    GameStatistics& stats = *GameStatistics::Instance();
    // Once the boss has been hit in this level, only this branch runs: its return keeps the
    // reactions for the start of the level from coming back.
    if (stats.wasBossHitInLevel) {
        // A new hit restarts the first wait, and an attempted reaction restarts the second.
        if (now - stats.lastBossHitTime > bossNoLongHitDuration &&
            now - stats.lastBossShowNoLongHitReaction > bossNoLongHitDuration) {
            stats.lastBossShowNoLongHitReaction = now;
            SetIconToBoss(ReactionType::BossReactionOnNoLongHit);
        }
        return;
    }
    if (now - stats.beginLevelTime <= bossBeginLevelDelay) return;
    // The first pass after the delay only sets the flag and goes straight on to the reaction;
    // later passes must also meet the repeat times. With a delay of 2 and a duration of 4, a level
    // begun at 0 gives attempts just after 2, 6 and 10.
    if (!stats.bossBeginLevelDelayEnd) {
        stats.bossBeginLevelDelayEnd = true;
    } else if (!(now - stats.beginLevelTime > bossBeginLevelDuration &&
                 now - stats.lastBossShowBeginLevelReaction > bossBeginLevelDuration)) {
        return;
    }
    // Stamped whether or not SetIconToBoss shows anything, so a failed draw or an absent boss also
    // waits for the next interval.
    stats.lastBossShowBeginLevelReaction = now;
    SetIconToBoss(ReactionType::BossReactionOnBeginLevel);
}

// ---- Data -----------------------------------------------------------------------------------

void EmotionController::Describe() {
    // The builder is kept in a variable so that DescribeSingleton can add to the same registration
    // before the fields follow.
    auto b = engine::data::ComponentRegistry::Get().Add<EmotionController>("EmotionController");
    DescribeSingleton(b);
    // The strings are the names under which data refers to these members, so changing one means
    // changing the data that uses it.
    b.Field("reactionsResource", &EmotionController::reactionsResource)
        .Field("defaultEmotionListResource", &EmotionController::defaultEmotionListResource)
        .Field("emotionSchemeResource", &EmotionController::emotionSchemeResource)
        .Field("emotionItemTemplate", &EmotionController::emotionItemTemplate)
        .Field("emotionPanelTemplate", &EmotionController::emotionPanelTemplate)
        .Field("idleDuration", &EmotionController::idleDuration)
        .Field("freePlayerDuration", &EmotionController::freePlayerDuration)
        .Field("bounceCountOnGoal", &EmotionController::bounceCountOnGoal)
        .Field("bounceCountAndReturn", &EmotionController::bounceCountAndReturn)
        .Field("puckReturnCount", &EmotionController::puckReturnCount)
        .Field("bossBeginLevelDelay", &EmotionController::bossBeginLevelDelay)
        .Field("bossBeginLevelDuration", &EmotionController::bossBeginLevelDuration)
        .Field("bossNoLongHitDuration", &EmotionController::bossNoLongHitDuration)
        .Field("showEmotionPanelParams", &EmotionController::showEmotionPanelParams)
        .Field("hideEmotionPanelParams", &EmotionController::hideEmotionPanelParams)
        .Field("emotionItemLifeDuration", &EmotionController::emotionItemLifeDuration)
        .Field("showEmotionParams", &EmotionController::showEmotionParams)
        .Field("hideEmotionParams", &EmotionController::hideEmotionParams)
        .Operation("ChooseEmotionList", &EmotionController::ChooseEmotionList)
        .Operation("OnCollectKey", &EmotionController::OnCollectKey);
}

}  // namespace game
