/*
 * Runs the key chest screen, where opening a chest costs a key and reveals its prize. OnBeginShow
 * builds the lists on the first showing and deals new prizes each time; OnEndShow zooms the chests
 * in, and their click listeners lead to OnChoose. OnChoose spends the key, pays the prize and has
 * Check decide whether to offer the collect row, more keys or nothing yet. _choosePrizeList,
 * _prizes and _rewardToCommonInfoList share the chest's index, so their orders have to match.
 * Payment comes before the coin flight and the count-up, which only display it.
 */
#include "ui/LotteryPanelController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <spdlog/spdlog.h>

#include "core/Haptics.h"
#include "economy/ConcretePrize.h"
#include "economy/Payouts.h"
#include "economy/PrizeGenerator.h"
#include "economy/StatisticsManager.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"
#include "sdk/VelorApp.h"
#include "ui/ChoosePrizeController.h"
#include "ui/MovedItemAnimation.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "util/CollectionExtensions.h"
#include "util/DesignerEventExtensions.h"
#include "util/SaturatingMath.h"

namespace game {

namespace {

void ShowRow(ButtonPanelPair& row, bool immediately) {
    if (Panel* p = row.Panel()) p->Show(immediately);
}

void HideRow(ButtonPanelPair& row, bool immediately) {
    if (Panel* p = row.Panel()) p->Hide(immediately);
}

void SetInteractable(ButtonPanelPair& row, bool interactable) {
    if (engine::ui::Button* b = row.Button()) b->interactable = interactable;
}

void SetScale(ChoosePrizeController& chest, const engine::Vec3& scale) { chest.GetSceneObject().GetNode().SetLocalScale(scale); }

// The prize of a cell the draw left empty (or of a chest beyond the draw): the smallest coin
// prize of the table, else the lower end of the configured range, as an empty range's pick is
// its lower bound.
std::shared_ptr<ConcretePrize> SmallestPrize() {
    std::shared_ptr<ConcretePrize> smallest;
    int least = std::numeric_limits<int>::max();
    // The comparison is strict, so among equal values the first one found stays: from 20, 10, 10
    // the second entry is returned. The result is shared with the table and is not a copy, so it
    // must not be altered.
    for (const PrizeInfo& group : PrizeGenerator::PrizeTable().prizeList)
        for (const auto& variant : group.variants)
            if (auto* coin = dynamic_cast<const CoinPrize*>(variant.get()); coin && coin->value < least) {
                least = coin->value;
                smallest = variant;
            }
    if (smallest) return smallest;
    auto prize = std::make_shared<CoinPrize>();
    // A negative configured bound is raised to 0, so this fallback never holds a negative amount.
    prize->value = std::max(0, GameConfig().begin_prize_coin);
    prize->randomWeight = 1;
    prize->buttonTemplateName = PrizeGenerator::COIN_BUTTON_TEMPLATE_NAME;
    return prize;
}

}  // namespace

Panel* LotteryPanelController::GetPanel() {
    if (!_panel) _panel = GetComponent<Panel>();
    return _panel.Get();
}

// Meant to run once, which _needInitGenerator ensures in OnBeginShow: a second run would add
// another click listener to the chest buttons.
void LotteryPanelController::Init() {
    if (engine::SceneObject* keys = keysPanel.Get()) {
        _keysPanel = keys->GetComponent<Panel>();
        // The toggles switched on in the layout, whether or not the screen is up yet.
        _keysList.clear();
        for (engine::ui::Toggle* t : keys->GetComponentsInChildren<engine::ui::Toggle>(true))
            if (t->GetSceneObject().ActiveSelf()) _keysList.emplace_back(t);
    }
    ShowKeys();

    _choosePrizeList.clear();
    _rewardToCommonInfoList.clear();
    engine::Ref<LotteryPanelController> self(this);
    const auto chests = GetSceneObject().GetComponentsInChildren<ChoosePrizeController>(true);
    for (std::size_t k = 0; k < chests.size(); ++k) {
        ChoosePrizeController* chest = chests[k];
        engine::Ref<ChoosePrizeController> chestRef(chest);
        // The chest's button lives under this screen: the listener goes with both.
        if (engine::ui::Button* b = chest->button.Get())
            b->onClick.AddListener([self, chestRef] {
                if (LotteryPanelController* screen = self.Get()) screen->OnChoose(chestRef.Get());
            });
        // The index, the list entry and the flight are set in the same pass, so chest k stays
        // matched with its flight; OnChoose later uses the same index for PrizeAt.
        chest->SetIndex(static_cast<int>(k));
        _choosePrizeList.push_back(chestRef);
        _rewardToCommonInfoList.push_back(CreateConfigAnimation());
    }
    ZeroZoomChooseButtons();
}

void LotteryPanelController::InitGenerator() {
    _needInitGenerator = false;
    const VelorGameConfig& config = GameConfig();
    PrizeGenerator::Init({config.begin_prize_coin, config.end_prize_coin, config.stepPrizeCoin});
    PrizeGenerator::Analyze();
}

std::shared_ptr<MovedItemAnimation> LotteryPanelController::CreateConfigAnimation() {
    auto a = std::make_shared<MovedItemAnimation>();
    a->animatedCnt = 25;
    a->additionalDelay = 0;
    a->commonDuration = 0.5f;
    a->flyDuration = 1.2f;
    a->endScale = 0.6f;
    a->itemTemplate = coinIconTemplate;
    // This end position is only a first value: CollectRewardedCoins measures the icon again when a
    // flight is set up, and replaces the coin count given above as well.
    if (engine::ui::RectTransform* icon = commonCoinIcon.Get(); icon && canvasTransform)
        a->endPos = MovedItemAnimation::PositionOf(*icon, *canvasTransform.Get());
    a->spread = {0, 0};
    a->flyingEase = engine::Ease::InQuad;
    a->spreadPos = 0;
    a->isUseZoom = true;
    a->zoomInDurationPart = 0.1f;
    a->intervalDurationPart = 0.6f;
    a->zoomOutDurationPart = 0.3f;
    a->beginSpreadRadius = 100;
    a->endSpreadRadius = 80;
    a->parentTransform = canvasTransform;
    return a;
}

void LotteryPanelController::OnBeginShow() {
    _openedButtonIndex.clear();
    // Init has to come before Generate, which sizes the draw by _choosePrizeList.
    if (_needInitGenerator) {
        Init();
        InitGenerator();
    }
    Generate();
    ShowKeys();
    // Generate has just attached new prize panels; they are hidden here so that a chest reveals
    // its prize only when OnChoose shows it.
    ResetButtons();
    // The starting point of the count-up: each opened coin chest adds to it in
    // CollectRewardedCoins, so it has to be read before the first chest pays.
    _rewardedCoinCount = StatisticsManager::CoinsCount();
    HideButtons(true);
    for (const auto& ref : _choosePrizeList)
        if (ChoosePrizeController* chest = ref.Get()) {
            // The chests are shown but at scale 0: Check can count them as unopened, yet they stay
            // invisible until OnEndShow zooms them in.
            chest->Show();
            SetScale(*chest, engine::Vec3(0));
        }
    if (Panel* keys = _keysPanel.Get()) keys->Show(true);
}

void LotteryPanelController::OnEndShow() {
    ShuffledShowChooseButtons();
    // Shown without a key (the keys went elsewhere meanwhile), no chest could open and nothing
    // would ever offer a way on: the offer of more keys and the way out come at once.
    if (StatisticsManager::KeysCount() <= 0) Check();
}

// Generate relies on this filter: each returned name has a catalogue entry, so it reads the
// entry's icon without a null check.
std::vector<std::string> LotteryPanelController::FindCloseSkin() {
    std::vector<std::string> skins;
    if (!AddressableManager::IsInstanceCreated()) return skins;
    const AddressableManager& catalogue = *AddressableManager::Instance();
    const auto& owned = StatisticsManager::Consumable().purchasedPlayerSkins;
    for (const std::string& name : catalogue.GetPlayerPerKeysList())
        // A listed name the catalogue has no entry for could not be worn: it is never offered.
        if (!owned.count(name) && catalogue.Get(name)) skins.push_back(name);
    return skins;
}

void LotteryPanelController::Generate() {
    const int n = static_cast<int>(_choosePrizeList.size());
    _topPrizeSprite = coinSprite;
    const std::vector<std::string> skins = FindCloseSkin();
    std::string skin;
    int position = -1;
    if (!skins.empty() && n > 0) {
        // The upper bound is excluded, so with three skins the pick is 0, 1 or 2 and a valid
        // index.
        skin = skins[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(skins.size())))];
        _topPrizeSprite = AddressableManager::Instance()->Get(skin)->iconSprite;
        position = engine::Random::Range(0, n);
    }
    if (engine::ui::Image* image = topPrizeImage.Get()) image->sprite = _topPrizeSprite;

    _prizes = PrizeGenerator::Generate(n);
    // A draw may come back short (an empty prize range): every chest still holds a prize.
    if (static_cast<int>(_prizes.size()) < n) {
        std::shared_ptr<ConcretePrize> smallest = SmallestPrize();
        // The added places all share one SmallestPrize object: with nine chests and a draw of
        // seven, places 7 and 8 point to it. The filling comes before the skin is placed, so
        // position is a valid index even after a short draw.
        _prizes.resize(static_cast<std::size_t>(n), smallest);
    }
    if (position >= 0) {
        auto prize = std::make_shared<SkinPrize>();
        prize->skinName = skin;
        prize->randomWeight = 1;
        prize->buttonTemplateName = PrizeGenerator::SKIN_BUTTON_TEMPLATE_NAME;
        // Only the pointer in this place is replaced, so a smallest prize shared with other chests
        // is left as it was.
        _prizes[static_cast<std::size_t>(position)] = std::move(prize);
    }

    if (spdlog::should_log(spdlog::level::debug)) {
        std::string held;
        for (const auto& prize : _prizes)
            held += prize->prizeType == PrizeType::Coin ? " " + std::to_string(static_cast<const CoinPrize&>(*prize).value)
                                                        : std::string(" ") + ToString(prize->prizeType);
        spdlog::debug("key chest: the chests hold{}", held);
    }
    for (int i = 0; i < n; ++i) {
        ChoosePrizeController* chest = _choosePrizeList[static_cast<std::size_t>(i)].Get();
        if (!chest) continue;
        const ConcretePrize& prize = *_prizes[static_cast<std::size_t>(i)];
        Panel* shown = MakePrizeButton(prize.buttonTemplateName, *chest);
        // A chest whose prize panel could not be made still has its entry in _prizes, and OnChoose
        // pays it all the same.
        if (!shown) continue;
        switch (prize.prizeType) {
            case PrizeType::Coin:
                if (auto* text = shown->GetSceneObject().GetComponentInChildren<engine::ui::Text>(true))
                    text->text = std::to_string(static_cast<const CoinPrize&>(prize).value);
                break;
            case PrizeType::Skin: {
                engine::Node& node = shown->GetSceneObject().GetNode();
                // The skin's picture goes on the first child of the prize panel; a template
                // without children, or without an Image there, keeps its own look.
                if (!node.Children().empty())
                    if (auto* image = node.Children().front()->Owner().GetComponent<engine::ui::Image>())
                        image->sprite = _topPrizeSprite;
                break;
            }
            case PrizeType::Disk:
                break;
        }
    }
}

Panel* LotteryPanelController::MakePrizeButton(const std::string& templateName, ChoosePrizeController& chest) {
    const std::string& key = templateName == PrizeGenerator::SKIN_BUTTON_TEMPLATE_NAME ? skinPrizeButton : coinPrizeButton;
    if (Panel* previous = chest.Prize()) {
        engine::SceneObject* old = &previous->GetSceneObject();
        if (!engine::Assets::Get().ReleaseInstance(old)) engine::Destroy(old);
    }
    // Cleared before the new panel is made, so a failed template leaves the chest without a prize
    // panel and not with the one just released.
    chest.SetPrize(nullptr);
    engine::SceneObject* made = engine::Assets::Get().Instantiate(key, &chest.GetSceneObject().GetNode());
    Panel* prize = made ? made->GetComponent<Panel>() : nullptr;
    if (!prize) {
        spdlog::warn("the key chest's prize template '{}' has no Panel", key);
        if (made && !engine::Assets::Get().ReleaseInstance(made)) engine::Destroy(made);
        return nullptr;
    }
    chest.SetPrize(prize);
    return prize;
}

void LotteryPanelController::ShowKeys() {
    if (_keysList.empty()) return;
    // All toggles go off first, then the leading ones on: with three toggles, 5 keys light all
    // three, 2 keys light the first two and 0 keys light none.
    for (const auto& t : _keysList)
        if (engine::ui::Toggle* toggle = t.Get()) toggle->SetIsOn(false);
    const int on = std::clamp(StatisticsManager::KeysCount(), 0, static_cast<int>(_keysList.size()));
    for (int i = 0; i < on; ++i)
        if (engine::ui::Toggle* toggle = _keysList[static_cast<std::size_t>(i)].Get()) toggle->SetIsOn(true);
}

const ConcretePrize* LotteryPanelController::PrizeAt(int index) const {
    // The returned pointer belongs to _prizes and holds only until Generate deals again, so it
    // must not be kept across showings.
    if (index < 0 || index >= static_cast<int>(_prizes.size())) return nullptr;
    return _prizes[static_cast<std::size_t>(index)].get();
}

void LotteryPanelController::OnChoose(ChoosePrizeController* chest) {
    // A chest that is no longer shown has been opened already, so a repeated press ends here
    // before a second key is spent.
    if (!chest || !chest->IsShown()) return;
    // The key and what the chest holds reach the disk together: a game closed in between never
    // finds a key spent on a chest that paid nothing.
    StatisticsManager::SaveBatch oneSave;
    // Tried before anything on screen changes, so a refusal leaves the chest, its prize and the
    // key row as they were.
    if (!Payouts::SpendKey()) return;  // no key: the chest stays closed
    if (Panel* prize = chest->Prize()) prize->Show(false);
    // The chest is hidden before Check runs below, because Check counts the chests still shown;
    // otherwise the last one opened would still be counted and the collect row would not appear.
    chest->Hide();
    ShowKeys();
    const ConcretePrize* prize = PrizeAt(chest->Index());
    if (!prize) {
        spdlog::warn("the key chest's chest {} has no prize this showing", chest->Index());
        Check();
        return;
    }
    switch (prize->prizeType) {
        case PrizeType::Disk:
            Check();  // nothing to pay, but the lottery still moves on
            break;
        case PrizeType::Skin:
            AddSkin(static_cast<const SkinPrize&>(*prize));
            break;
        case PrizeType::Coin: {
            const int value = static_cast<const CoinPrize*>(prize)->value;
            // Recorded before CollectRewardedCoins, which scales the number of flying coins by how
            // many coin chests have been opened.
            _openedButtonIndex.push_back(chest->Index());
            // Credited and written now: the flight and the count only show it.
            Payouts::PayCoins(value, true);
            Check();
            CollectRewardedCoins(chest->Index(), value);
            break;
        }
    }
}

void LotteryPanelController::CollectRewardedCoins(int buttonIndex, int rewardCount) {
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(_rewardToCommonInfoList.size())) return;
    // The sum stops at the limit of int where a plain addition would overflow, and a negative
    // reward counts as 0.
    _rewardedCoinCount = Korvex::SaturatingAdd(_rewardedCoinCount, std::max(0, rewardCount));
    engine::Ref<LotteryPanelController> self(this);
    engine::Ref<ChoosePrizeController> chest = _choosePrizeList[static_cast<std::size_t>(buttonIndex)];
    _rewardToCommonInfoList[static_cast<std::size_t>(buttonIndex)]->TryMove([self, chest](MovedItemAnimation& a) {
        LotteryPanelController* screen = self.Get();
        if (!screen) return;
        engine::ui::RectTransform* canvas = screen->canvasTransform.Get();
        if (engine::ui::RectTransform* icon = screen->commonCoinIcon.Get(); icon && canvas)
            a.endPos = MovedItemAnimation::PositionOf(*icon, *canvas);
        // The count-up so far stops where it is; the new one runs from there to the new total.
        screen->_coinTextTween.Kill(false);
        // With 120 on show and a new total of 180, the count runs from 120 to 180 and the landing
        // covers 60. The max keeps it from running backwards when more is already shown than this
        // screen has added up.
        const int from = Payouts::CoinsShown();
        const int to = std::max(from, screen->_rewardedCoinCount);
        auto landing = std::make_shared<CoinLanding>(to - from);
        screen->_landing = landing;
        // The tween works on the whole number while the landing takes only the part since the
        // start: in a run from 120, a value of 150 passes 30 to Arrived.
        screen->_coinTextTween = engine::Tweens::To([landing, from] { return from + landing->Landed(); },
                                                    [landing, from](int v) { landing->Arrived(v - from); }, to,
                                                    a.flyDuration)
                                     .SetEase(engine::Ease::Linear)
                                     .OnComplete([landing] { landing->Finish(); });
        // The number grows with each coin chest opened in this showing: the third sends three
        // times COUNT_COIN_PER_BUTTON coins.
        a.animatedCnt = COUNT_COIN_PER_BUTTON * static_cast<int>(screen->_openedButtonIndex.size());
        engine::Vec3 start(0);
        if (ChoosePrizeController* c = chest.Get(); c && canvas)
            if (auto* rect = c->GetComponent<engine::ui::RectTransform>())
                start = MovedItemAnimation::PositionOf(*rect, *canvas);
        // The start point is measured once and copied into the function, so the coins leave from
        // there even if the chest moves or goes away.
        a.beginPosFunc = [start](int) { return start; };
        a.beginValue = 0;
        a.addedValue = 0;
        a.updateAction = [](int, int) { Haptics::LightImpact(); };
    });
}

void LotteryPanelController::LandCounter() {
    // Killing the tween with false stops it short of its completion, so Finish is called by hand.
    // A second call finds no landing and changes nothing.
    _coinTextTween.Kill(false);
    if (_landing) _landing->Finish();
    _landing.reset();
}

void LotteryPanelController::AddSkin(const SkinPrize& skinPrize) {
    // The skin is given before the pop-up is considered, so each way out of this method leaves it
    // paid.
    Payouts::GiveSkin(skinPrize.skinName, autoApplySkinPrize);
    OpenSkinPanel* popup = openSkinPanel.Get();
    Panel* popupPanel = popup ? popup->panel.Get() : nullptr;
    if (!popupPanel) {
        Check();  // no pop-up to wait for
        return;
    }
    const PlayerInfo* info =
        AddressableManager::IsInstanceCreated() ? AddressableManager::Instance()->Get(skinPrize.skinName) : nullptr;
    if (info) popup->SetIcon(info->iconSprite);
    // With a pop-up the lottery moves on only once it has finished hiding; the listener goes on
    // before the show, so that hide is not missed.
    DesignerEventExtensions::AddDisposableAction(popupPanel->onHideEnd, this, &LotteryPanelController::OnCloseSkinPanel);
    popupPanel->Show(false);
}

void LotteryPanelController::OnCloseSkinPanel() { Check(); }

int LotteryPanelController::ShownCount() const {
    // A chest that no longer exists counts as not shown, so it cannot hold back the collect row.
    return static_cast<int>(std::count_if(_choosePrizeList.begin(), _choosePrizeList.end(), [](const auto& ref) {
        const ChoosePrizeController* chest = ref.Get();
        return chest && chest->IsShown();
    }));
}

void LotteryPanelController::Check() {
    // Tested before the keys: with no chest left to open, more keys would be of no use, so only
    // the collect row is offered.
    if (ShownCount() == 0) {
        ShowRow(collectButton, false);
        if (Panel* keys = _keysPanel.Get()) keys->Hide(false);
        return;
    }
    if (StatisticsManager::KeysCount() > 0) return;
    if (Panel* keys = _keysPanel.Get()) keys->Hide(false);
    // The reward row starts in its waiting state, locked and with the spinner on, and is released
    // below when an advert is ready. The continue row appears in both cases, so the player can
    // leave without an advert.
    SetInteractable(rewardButton, false);
    ShowRow(rewardButton, false);
    ShowRow(continueButton, false);
    if (engine::SceneObject* spinner = loadingIconGo.Get()) spinner->SetActive(true);
    if (VelorApp::HasSdk() && VelorApp::Sdk().IsRewardedAvailable(VelorApp::AD_REWARDED_3_KEYS)) {
        if (engine::SceneObject* spinner = loadingIconGo.Get()) spinner->SetActive(false);
        SetInteractable(rewardButton, true);
    }
}

void LotteryPanelController::OnReward() {
    // All rows go first, so the advert cannot be requested twice from the same row; a failed
    // advert or an absent SDK brings the reward and continue rows back.
    HideButtons(true);
    if (!VelorApp::HasSdk()) {
        ShowRow(rewardButton, false);
        ShowRow(continueButton, false);
        return;
    }
    engine::Ref<LotteryPanelController> self(this);
    VelorApp::Sdk().ShowRewarded(VelorApp::AD_REWARDED_3_KEYS, [self](bool success) {
        LotteryPanelController* screen = self.Get();
        if (!screen) return;
        if (!success) {
            ShowRow(screen->rewardButton, false);
            ShowRow(screen->continueButton, false);
            return;
        }
        // The keys are paid before ShowKeys reads the balance. The rows stay hidden, and Check
        // brings them back once the new keys are spent.
        Payouts::PayKeys(screen->addedKeyCount);
        screen->ShowKeys();
        if (Panel* keys = screen->_keysPanel.Get()) keys->Show(false);
    });
}

void LotteryPanelController::OnContinue() {
    // Whatever is still counting up lands now: the next screen shows the whole balance.
    LandCounter();
    StatisticsManager::Save();
    HideButtons(false);
    Hide();
}

void LotteryPanelController::Hide() {
    if (Panel* panel = GetPanel()) panel->Hide(false);
}

void LotteryPanelController::HideButtons(bool immediately) {
    HideRow(collectButton, immediately);
    HideRow(continueButton, immediately);
    HideRow(rewardButton, immediately);
}

void LotteryPanelController::ResetButtons() {
    for (const auto& ref : _choosePrizeList)
        if (ChoosePrizeController* chest = ref.Get())
            if (Panel* prize = chest->Prize()) prize->Hide(true);
}

void LotteryPanelController::ZeroZoomChooseButtons() {
    for (const auto& ref : _choosePrizeList)
        if (ChoosePrizeController* chest = ref.Get()) SetScale(*chest, engine::Vec3(0));
}

void LotteryPanelController::ShuffledShowChooseButtons() {
    // The zoom order lives in its own list, because _choosePrizeList has to keep its order: its
    // places are the chest indices used for prizes and flights.
    std::vector<engine::Ref<ChoosePrizeController>> order = Korvex::Extensions::Shuffle(_choosePrizeList);
    for (std::size_t k = 0; k < order.size(); ++k) {
        ChoosePrizeController* chest = order[k].Get();
        if (!chest) continue;
        engine::ui::Button* button = chest->button.Get();
        // Locked until its own zoom ends, when the completion below releases it.
        if (button) button->interactable = false;
        engine::Ref<ChoosePrizeController> ref = order[k];
        // The delay follows the shuffled order: the third chest, with k = 2, waits
        // commonDelayZoomIn plus twice singleDelayZoomIn.
        engine::NodeTweens::Scale(chest->GetSceneObject(), engine::Vec3(1), durationZoomIn)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(commonDelayZoomIn + static_cast<float>(k) * singleDelayZoomIn)
            .OnComplete([ref] {
                // A chest opened while it was still zooming in stays unpressable.
                if (ChoosePrizeController* c = ref.Get(); c && c->IsShown())
                    if (engine::ui::Button* b = c->button.Get()) b->interactable = true;
            });
    }
}

const MovedItemAnimation* LotteryPanelController::CoinFlight(int index) const {
    if (index < 0 || index >= static_cast<int>(_rewardToCommonInfoList.size())) return nullptr;
    return _rewardToCommonInfoList[static_cast<std::size_t>(index)].get();
}

// A count-up still running is finished here too, so its landing is not left part way when the
// screen goes without OnContinue.
void LotteryPanelController::OnDestroy() { LandCounter(); }

// The strings are the names under which fields and operations are registered, so data that uses
// one has to change together with it.
void LotteryPanelController::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<LotteryPanelController>("LotteryPanelController")
        .Field("addedKeyCount", &LotteryPanelController::addedKeyCount)
        .Field("autoApplySkinPrize", &LotteryPanelController::autoApplySkinPrize)
        .Field("coinIconTemplate", &LotteryPanelController::coinIconTemplate)
        .Field("coinPrizeButton", &LotteryPanelController::coinPrizeButton)
        .Field("skinPrizeButton", &LotteryPanelController::skinPrizeButton)
        .Field("loadingIconGo", &LotteryPanelController::loadingIconGo)
        .Field("keysPanel", &LotteryPanelController::keysPanel)
        .Field("collectButton", &LotteryPanelController::collectButton)
        .Field("rewardButton", &LotteryPanelController::rewardButton)
        .Field("continueButton", &LotteryPanelController::continueButton)
        .Field("topPrizeImage", &LotteryPanelController::topPrizeImage)
        .Field("coinSprite", &LotteryPanelController::coinSprite)
        .Field("openSkinPanel", &LotteryPanelController::openSkinPanel)
        .Field("canvasTransform", &LotteryPanelController::canvasTransform)
        .Field("commonCoinIcon", &LotteryPanelController::commonCoinIcon)
        .Field("commonDelayZoomIn", &LotteryPanelController::commonDelayZoomIn)
        .Field("durationZoomIn", &LotteryPanelController::durationZoomIn)
        .Field("singleDelayZoomIn", &LotteryPanelController::singleDelayZoomIn)
        .Operation("OnBeginShow", &LotteryPanelController::OnBeginShow)
        .Operation("OnEndShow", &LotteryPanelController::OnEndShow)
        .Operation("OnReward", &LotteryPanelController::OnReward)
        .Operation("OnContinue", &LotteryPanelController::OnContinue)
        .Operation("Hide", &LotteryPanelController::Hide);
}

}  // namespace game
