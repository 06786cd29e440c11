/*
 * Draws the match's HUD and keeps it in step with the match: scores, clock, side on turn,
 * placement points and emoticons. Create builds the widgets and hands them to the panel, Awake
 * subscribes, and from then on the event handlers change the widgets while Update rewrites the
 * clock. SetProxy adds the opponent once registered and can start a loop that publishes the local
 * time every five seconds; the opponent's times come back as the same event and pull the local
 * clock down. The goal lights at the end share the events with the panel, but no state.
 */
#include "match/scene/main_hud_panel.h"

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "match/model/user.h"
#include "match/scene/dices_controller.h"
#include "match/scene/tutorial_message_panel.h"
#include "match/scene/emoticons_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/small_behaviours.h"
#include "framework/ui/ui_manager.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/scene/last_made.h"
#include "match/scene/player_action_timer.h"
#include "platform/engine/device.h"

MainHUDPanel* MainHUDPanel::CurrentOrNull() { return FindPanel<MainHUDPanel>(); }

namespace {

using MirellFramework::ResourcesCache;

const engine::Color kOwnerColour = engine::Color::FromRGBA8(66, 203, 245);
const engine::Color kProxyColour = engine::Color::FromRGBA8(248, 88, 87);

// Pictures, like the labels below, are no raycast targets, so they don't take touches meant for
// the buttons or the board beneath them.
engine::Image* Picture(const char* name, engine::GameObject* parent, const std::string& sprite, engine::Vector2 at,
                       engine::Vector2 size, engine::Color tint = engine::Color::White()) {
  engine::Image* image = engine::ui::CreateImage(name, parent, tint, at, size);
  image->sprite = ResourcesCache::Load<engine::Sprite>(sprite);
  image->raycastTarget = false;
  return image;
}

engine::Text* Label(const char* name, engine::GameObject* parent, const std::string& text, int size, engine::Vector2 at,
                    engine::Vector2 box, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  engine::Text* label = engine::ui::CreateText(name, parent, text, size, at, box);
  label->alignment = anchor;
  label->color = engine::Color::White();
  label->raycastTarget = false;
  return label;
}

// A strip 400 high along the top or the bottom edge of the screen, whatever its height; its
// children are placed from its centre (200 from the edge).
engine::GameObject* Edge(engine::GameObject* root, bool top) {
  engine::GameObject* edge = engine::ui::CreateRect(top ? "Top" : "Bottom", root, {}, {1080, 400});
  engine::RectTransform& rt = edge->rectTransform();
  rt.anchorMin = rt.anchorMax = {0.5f, top ? 1.0f : 0.0f};
  rt.pivot = {0.5f, top ? 1.0f : 0.0f};
  // Anchor and pivot lie on the same edge, so position zero puts the strip flush against it.
  rt.anchoredPosition = {0, 0};
  return edge;
}

// One side's strip: highlight, banner, logo, name, points panel and emoticon bubble. The
// opponent's strip runs along the top edge, the owner's along the bottom, mirrored.
struct SideWidgets {
  engine::GameObject* highlight;
  engine::Image *banner, *logo, *emojiImage;
  engine::Text *name, *points, *emojiText;
  engine::GameObject* emojiTextBox;
};

// The strips mirror each other through dir and x. The banner at dir * 130 is centred 70 from the
// screen's edge on both sides, at +130 in the top strip and -130 in the bottom one. A negative
// factor points to the middle of the screen: the bubbles at dir * -60 are centred 260 from the
// edge.
SideWidgets MakeSide(engine::GameObject* edge, bool top) {
  const std::string side = top ? "Proxy" : "Owner";
  const float dir = top ? 1.0f : -1.0f;  // towards the screen's edge
  const float x = top ? -260.0f : 260.0f;
  SideWidgets w{};
  // Centred 110 from the strip's centre and 220 high, the highlight reaches from that centre to 20
  // past the screen's edge.
  w.highlight = Picture((side + "SideMainBg").c_str(), edge, "HUD/side" + side, {0, dir * 110}, {1080, 220})->gameObject();
  w.banner = Picture((side + "Banner").c_str(), edge, "HUD/bannerBase", {x, dir * 130}, {380, 100});
  w.logo = Picture((side + "Logo").c_str(), edge, "iconTeamLogo/club01", {x > 0 ? 480.0f : -480.0f, dir * 130}, {100, 100});
  w.name = Label((side + "Name").c_str(), w.banner->gameObject(), "", 40, {0, 0}, {330, 64});
  // Player names are shown literally; with rich text on, markup typed into a name would be
  // interpreted.
  w.name->richText = false;
  // Long names shrink to fit the banner, from size 40 down to 20.
  w.name->resizeTextForBestFit = true;
  w.name->resizeTextMaxSize = 40;
  w.name->resizeTextMinSize = 20;
  engine::Image* points = Picture((side + "PointsPanel").c_str(), edge, "HUD/points" + side, {x, dir * 30}, {180, 64});
  // A starting text that stands until CalculateNewPoints first writes the real remainder.
  w.points = Label((side + "PointsLeft").c_str(), points->gameObject(), "25", 38, {0, 0}, {160, 56});
  w.emojiImage = Picture((side + "EmojiImage").c_str(), edge, "HUD/bubble" + side, {x, dir * -60}, {150, 150});
  // This has to stay the bubble's first child, because the emoticon handler replaces the sprite of
  // GetChild(0).
  Picture("Emoticon", w.emojiImage->gameObject(), "HUD/emoticon", {0, dir * -8}, {96, 96});
  // Text and picture bubbles sit in the same place, and the emoticon handler shows one while it
  // hides the other. The text box is wider, 380 against 150.
  w.emojiTextBox = Picture((side + "EmojiTextBox").c_str(), edge, "HUD/bubble" + side, {x, dir * -60}, {380, 150})->gameObject();
  w.emojiText = Label((side + "EmojiText").c_str(), w.emojiTextBox, "", 34, {0, dir * -8}, {340, 100});
  w.emojiText->color = engine::Color::FromRGBA8(14, 32, 58);
  w.emojiText->resizeTextForBestFit = true;
  w.emojiText->resizeTextMaxSize = 34;
  return w;
}

}  // namespace

MainHUDPanel* MainHUDPanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("MainIngameHUD", parent);
  root->rectTransform().Stretch();
  engine::GameObject* top = Edge(root, true);
  engine::GameObject* bottom = Edge(root, false);
  SideWidgets proxy = MakeSide(top, true);
  SideWidgets owner = MakeSide(bottom, false);
  // The score beside the opponent's name, the clock beside the owner's.
  engine::GameObject* score = Picture("ScorePanel", top, "HUD/scorePanel", {70, 130}, {230, 100})->gameObject();
  engine::Text* ownerScore = Label("OwnerScore", score, "0", 56, {-62, 0}, {90, 84});
  ownerScore->color = kOwnerColour;
  engine::Text* proxyScore = Label("ProxyScore", score, "0", 56, {62, 0}, {90, 84});
  proxyScore->color = kProxyColour;
  Label("Dash", score, "-", 48, {0, 2}, {30, 84});
  // Score and clock stay hidden during the placement. The handler of PlaceFigureOnBoardDoneEvent
  // shows them once both sides have more than five figures on the board.
  score->SetActive(false);
  engine::GameObject* clock = Picture("TimeLeftPanel", bottom, "HUD/clock", {-70, -130}, {230, 84})->gameObject();
  engine::Text* time = Label("TimeText", clock, "", 46, {18, 0}, {170, 70});
  clock->SetActive(false);
  engine::Text* last = Label("LastActionText", bottom, "", 34, {-40, -30}, {760, 64});
  // ShowLastActionMessage fills this line and shows it.
  last->gameObject()->SetActive(false);
  engine::Text* message = Label("MessageText", root, "", 36, {0, 0}, {800, 70});
  message->gameObject()->SetActive(false);
  engine::Button* emoticons = engine::ui::CreateButton("EmoticonButton", bottom, "", {-480, -30}, {100, 100});
  emoticons->transition = engine::Button::Transition::None;
  if (auto* image = emoticons->gameObject()->GetComponent<engine::Image>()) {
    image->sprite = ResourcesCache::Load<engine::Sprite>("HUD/emoticonButton");
    image->color = engine::Color::White();
  }
  // The turn countdowns sit in the strips, beside the score and the clock.
  PlayerActionTimer* proxyTimer = PlayerActionTimer::Create(top, PlayerType::PROXY, {360, 130});
  PlayerActionTimer* ownerTimer = PlayerActionTimer::Create(bottom, PlayerType::OWNER, {-360, -130});

  // Set before the panel wakes, as the scene sets them.
  root->SetActive(false);
  auto* panel = root->AddComponent<MainHUDPanel>();
  panel->_ownerScore = ownerScore;
  panel->_proxyScore = proxyScore;
  panel->_messageText = message;
  panel->_timeText = time;
  panel->_timeLeftPanel = clock;
  panel->_lastActionText = last;
  panel->_ownerSideMainBg = owner.highlight;
  panel->_proxySideMainBg = proxy.highlight;
  panel->_logoOwner = owner.logo;
  panel->_logoProxy = proxy.logo;
  panel->_bannerOwner = owner.banner;
  panel->_bannerProxy = proxy.banner;
  panel->_usernameOwner = owner.name;
  panel->_usernameProxy = proxy.name;
  panel->_ownerFigurePlacementPointsLeftText = owner.points;
  panel->_proxyFigurePlacementPointsLeftText = proxy.points;
  panel->_owneremojiImage = owner.emojiImage;
  panel->_proxyemojiImage = proxy.emojiImage;
  panel->_owneremojiText = owner.emojiText;
  panel->_proxyemojiText = proxy.emojiText;
  panel->_owneremojiTextBox = owner.emojiTextBox;
  panel->_proxyemojiTextBox = proxy.emojiTextBox;
  panel->_emoticonPanel = emoticons;
  panel->_ownerTimer = ownerTimer->gameObject();
  panel->_proxyTimer = proxyTimer->gameObject();
  // Clears both highlights before the HUD is first seen, so no side appears to be on turn.
  panel->SetTurn(PlayerType::NONE);
  // Activation runs Awake, which already reads the owner's name, logo and banner as well as the
  // bubbles. All fields therefore have to be assigned above this line.
  root->SetActive(true);
  return panel;
}

void MainHUDPanel::Awake() {
  Panel::Awake();
  LastMade<MainHUDPanel>::Set(this);
  subscriptions_.Subscribe<OnGoalEvent>(this);
  subscriptions_.Subscribe<PlaceFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<PlaceFigureOnBoardDoneEvent>(this);
  subscriptions_.Subscribe<ChooseMovePositionEvent>(this);
  subscriptions_.Subscribe<MovePositionChosenEvent>(this);
  subscriptions_.Subscribe<ShowIntervenantEvent>(this);
  subscriptions_.Subscribe<IntervenantChosenEvent>(this);
  subscriptions_.Subscribe<ReadyToSwapPlayersEvent>(this);
  subscriptions_.Subscribe<SwapFigureInInventoryEvent>(this);
  subscriptions_.Subscribe<SwapFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
  subscriptions_.Subscribe<OnGameResetEvent>(this);
  subscriptions_.Subscribe<OnSyncGameTimer>(this);
  subscriptions_.Subscribe<EmoticonEvent>(this);
  // Just the owner is shown here. The opponent may not be registered yet and is filled in by
  // SetProxy.
  ShowUser("OWNER", _usernameOwner.Get(), _logoOwner.Get(), _bannerOwner.Get(), "OwnerInGame");
  MirellFramework::UI::AdaptEventSystemDragThreshold::UpdatePixelDrag();
  for (engine::Image* bubble : {_owneremojiImage.Get(), _proxyemojiImage.Get()})
    if (bubble) bubble->gameObject()->SetActive(false);
  for (engine::GameObject* box : {_owneremojiTextBox.Get(), _proxyemojiTextBox.Get()})
    if (box) box->SetActive(false);
  // The text objects stay active all the time; their boxes alone are switched, and an inactive box
  // hides the text inside it.
  for (engine::Text* text : {_owneremojiText.Get(), _proxyemojiText.Get()})
    if (text) text->gameObject()->SetActive(true);
  if (engine::Button* button = _emoticonPanel.Get()) button->onClick.AddListener([this] { OnEmoticonButton(); });
}

void MainHUDPanel::OnDestroy() {
  // The sync loop and the emoticon tasks use this panel after their waits, so they have to be
  // stopped before it goes away.
  StopAllTasks();
  subscriptions_.Clear();
  if (engine::Button* button = _emoticonPanel.Get()) button->onClick.RemoveAllListeners();
  LastMade<MainHUDPanel>::Forget(this);
}

// Each part is filled independently. An unknown user changes nothing, a null widget is passed
// over, and a sprite that can't be loaded leaves the picture shown before.
void MainHUDPanel::ShowUser(const std::string& id, engine::Text* name, engine::Image* logo, engine::Image* banner,
                            const std::string& suffix) {
  User* user = MirellFramework::ApplicationController::Registry().Resolve<User>(id);
  if (!user) return;
  if (name) name->text = user->displayName();
  if (logo)
    if (auto sprite = ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + ToString(user->icon()))) logo->sprite = sprite;
  // The basic banner is the "HUD/bannerBase" picture already set by MakeSide, so nothing is loaded
  // for it. Other banners have one picture per side, told apart by the suffix.
  if (banner && user->banner() != Banner::basic)
    if (auto sprite = ResourcesCache::Load<engine::Sprite>("banners/" + ToString(user->banner()) + suffix)) banner->sprite = sprite;
}

// From one minute up the clock reads minutes and seconds, below that seconds and hundredths in
// steps of ten. 125.3 gives "02:05", 45.7 gives "45:70", and a negative time gives "00:00".
std::string MainHUDPanel::ClockText(float t) {
  if (t < 0) t = 0;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  const int minutes = static_cast<int>(t / 60);
  const int seconds = static_cast<int>(std::fmod(t, 60.0f));
  if (minutes >= 1) return two(minutes) + ":" + two(seconds);
  // The first decimal digit from the number itself; a hair of slack keeps 45.7 from reading 45.6.
  const int tenth = static_cast<int>(std::floor(static_cast<double>(t) * 10 + 1e-3)) % 10;
  // The tenth is multiplied by ten to fill two places: 7 reads "70", and 0 is padded to "00".
  return two(seconds) + ":" + two(tenth * 10);
}

void MainHUDPanel::Update() {
  // The search is repeated until a timer is found, so the HUD may be made before it.
  if (!_timer) _timer = engine::Ref<GameTimer>(GameTimer::Find());
  GameTimer* timer = _timer.Get();
  if (!timer || !_timeText) return;
  std::string text = ClockText(timer->timeLeftInSeconds());
  // Update runs every frame, but the text is assigned just when it differs: about once a second
  // above a minute and ten times a second below.
  if (_timeText->text != text) _timeText->text = text;
}

void MainHUDPanel::ShowLastActionMessage() {
  if (_timeText) _timeText->gameObject()->SetActive(false);
  if (_lastActionText) {
    _lastActionText->text = MirellFramework::LanguageManager::Text("hud_lastAction");
    _lastActionText->gameObject()->SetActive(true);
  }
}

void MainHUDPanel::SetProxy() {
  // Until the opponent is in the registry the call has no effect, so it has to be made after the
  // registration.
  if (!MirellFramework::ApplicationController::Registry().Resolve<User>("PROXY")) return;
  ShowUser("PROXY", _usernameProxy.Get(), _logoProxy.Get(), _bannerProxy.Get(), "ProxyInGame");
  GameSceneManager* scene = GameSceneManager::CurrentOrNull();
  if (scene) scene->InitShowGameState();
  User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
  const bool tutorialDone = owner && owner->HasSeenRequiredTutorialStep(TutorialSteps::allRequired);
  // Without a scene manager the match counts as training, and then a finished tutorial is what
  // allows the sync.
  const GameType type = scene ? scene->gameType : GameType::training;
  // Ranked and friendly matches always sync and switch the tutorial's dice correction off.
  // Training does so once the owner has seen all required tutorial steps; until then the
  // correction is on and no loop starts.
  if (tutorialDone || type == GameType::ranked || type == GameType::friendly) {
    DiceAutoCorrection::Current().AutoCorrectionOnTutorial = false;
    // Remembered for a reset, which restarts a finished loop without going through these
    // conditions again. The _syncStarted test keeps a repeated SetProxy from starting a second
    // loop beside the first.
    _syncAllowed = true;
    if (!_syncStarted) StartSync();
  } else {
    DiceAutoCorrection::Current().AutoCorrectionOnTutorial = true;
  }
}

void MainHUDPanel::StartSync() {
  // The flag says that a loop was started once, not that it still runs. The reset handler
  // therefore also asks syncRunning() before it comes here.
  _syncStarted = true;
  _sync = StartTask(SyncTask());
}

// Every round starts with the wait, so the first time goes out five seconds after the start. With
// 12.9 seconds left at a round it publishes 12, at the next 7, and with 2.9 left it ends without
// publishing. It also ends when no timer can be found.
engine::Task MainHUDPanel::SyncTask() {
  engine::LogWarning("Check sync enter:------------------------------");
  GameSceneManager* scene = GameSceneManager::CurrentOrNull();
  // Held as a Ref and read again after each wait, because the scene manager may be gone by the
  // time the task resumes.
  engine::Ref<GameSceneManager> sceneRef(scene);
  if (scene) scene->InitShowGameState();
  for (;;) {
    co_await engine::WaitForSeconds{5};
    if (!_timer) _timer = engine::Ref<GameTimer>(GameTimer::Find());
    GameTimer* timer = _timer.Get();
    if (!timer) {
      engine::LogWarning("timer null exit:");
      break;
    }
    bool last = false;
    // A clock that hasn't started publishes nothing, but the loop goes on and still shows the game
    // state.
    if (timer->isStarted()) {
      const float left = timer->timeLeftInSeconds();
      // With less than one period left, the next round would come after the clock has run out, so
      // this one is the last.
      if (left < 5)
        last = true;
      else
        MirellFramework::ObjectExtensions::Publish(this,
                                                   std::make_shared<OnSyncGameTimer>(PlayerType::OWNER, static_cast<int>(left)));
    }
    if (!sceneRef) sceneRef = engine::Ref<GameSceneManager>(GameSceneManager::CurrentOrNull());
    if (GameSceneManager* m = sceneRef.Get()) m->ShowGameState();
    // The test comes after ShowGameState, so the last round still shows the state.
    if (last) break;
  }
  engine::LogWarning("Check sync exit:------------------------------");
}

void MainHUDPanel::Handle(OnSyncGameTimer& e) {
  // Times marked OWNER are the ones SyncTask publishes on this device; reacting to them would
  // compare the clock with itself.
  if (e.player != PlayerType::PROXY) return;
  if (!_timer) _timer = engine::Ref<GameTimer>(GameTimer::Find());
  GameTimer* timer = _timer.Get();
  if (!timer) {
    engine::LogWarning("timer null exit:");
    return;
  }
  // A peer's value outside the clock's range is refused: it could end the match at once.
  if (e.timeLeftInSeconds < 0 || e.timeLeftInSeconds > timer->gameMaxDurationInSeconds) {
    engine::LogWarning("sync refused:" + std::to_string(e.timeLeftInSeconds));
    return;
  }
  const float left = timer->timeLeftInSeconds();
  // The clock is moved down and never up, so of two differing clocks the one with more time left
  // gives way.
  if (static_cast<float>(e.timeLeftInSeconds) >= left) return;
  // The local time is cut to whole seconds like the one received. With 80.6 left, a received 78
  // gives a pull of 2, while a received 80 gives 0 and is ignored below.
  const int d = static_cast<int>(left) - e.timeLeftInSeconds;
  if (d < 1) return;
  engine::LogInfo("---------------------------------------------------------------------------------------------difference time:" +
                  std::to_string(d));
  // One sync pulls by at most one sync period; a larger gap closes over several.
  timer->SynchronizeTimer(-static_cast<float>(std::min(d, kMaxSyncPull)));
}

// At most one highlight is lit; NONE puts out both.
void MainHUDPanel::SetTurn(PlayerType playerTurn) {
  if (_ownerSideMainBg) _ownerSideMainBg->SetActive(playerTurn == PlayerType::OWNER);
  if (_proxySideMainBg) _proxySideMainBg->SetActive(playerTurn == PlayerType::PROXY);
}

void MainHUDPanel::ShowOwnerScorePanel(bool showUI) {
  // The text's parent is the points panel from MakeSide, so picture and number disappear together.
  // The same holds for the opponent's panel below.
  if (_ownerFigurePlacementPointsLeftText)
    if (engine::GameObject* p = _ownerFigurePlacementPointsLeftText->gameObject()->parent()) p->SetActive(showUI);
}

void MainHUDPanel::ShowProxyScorePanel(bool showUI) {
  if (_proxyFigurePlacementPointsLeftText)
    if (engine::GameObject* p = _proxyFigurePlacementPointsLeftText->gameObject()->parent()) p->SetActive(showUI);
}

int MainHUDPanel::PlacedCount(PlayerType side) const {
  auto& placed = GameCore::instance().placedFigures;
  // A lookup with find doesn't add an entry for a side that has placed nothing; such a side counts
  // as 0.
  auto it = placed.find(side);
  return it == placed.end() ? 0 : static_cast<int>(it->second.size());
}

// Works the remainder out anew from all placed figures, so a repeated event can't subtract a
// figure twice. With a total of 25 and figures worth 6, 4 and 5 on the board it shows 10. Without
// match facts the default budget is the total, and null figures are passed over.
void MainHUDPanel::CalculateNewPoints(PlayerType type) {
  if (!IsSide(type)) return;
  MatchFactsRecord* facts = MatchFacts::CurrentOrNull();
  int points = facts ? facts->pointTotals[type] : MatchFactsRecord::kPointsBudget;
  auto& placed = GameCore::instance().placedFigures;
  if (auto it = placed.find(type); it != placed.end())
    for (const FigurePtr& f : it->second)
      if (f) points -= f->points;
  engine::Text* text = type == PlayerType::OWNER ? _ownerFigurePlacementPointsLeftText.Get()
                                                 : _proxyFigurePlacementPointsLeftText.Get();
  if (text) text->text = std::to_string(points);
}

void MainHUDPanel::Handle(OnGoalEvent& e) {
  if (!IsSide(e.playerType)) return;
  engine::Text* text = e.playerType == PlayerType::OWNER ? _ownerScore.Get() : _proxyScore.Get();
  // The score is read from GameCore and not counted here, so GameCore has to hold the new value
  // when the event arrives.
  if (text) text->text = std::to_string(GameCore::instance().scores[e.playerType]);
}

void MainHUDPanel::Handle(PlaceFigureOnBoardEvent& e) { SetTurn(e.playerType); }

void MainHUDPanel::Handle(PlaceFigureOnBoardDoneEvent& e) {
  SetTurn(PlayerType::NONE);
  CalculateNewPoints(e.playerType);
  // The sixth figure completes a side. Each side's points panel goes as soon as that side is
  // complete, but clock and score wait for both. With six owner figures and five of the opponent,
  // just the owner's panel disappears; the opponent's sixth then hides the other panel and shows
  // clock and score.
  if (PlacedCount(PlayerType::OWNER) > 5) {
    ShowOwnerScorePanel(false);
    if (PlacedCount(PlayerType::PROXY) > 5) {
      if (_timeLeftPanel) _timeLeftPanel->SetActive(true);
      if (_ownerScore)
        if (engine::GameObject* p = _ownerScore->gameObject()->parent()) p->SetActive(true);
    }
  }
  if (PlacedCount(PlayerType::PROXY) > 5) ShowProxyScorePanel(false);
}

// The side on turn is derived from where the puck lies.
void MainHUDPanel::Handle(ChooseMovePositionEvent& e) { SetTurn(GameCore::GameGetPlayerType(e.puckPosition)); }
void MainHUDPanel::Handle(MovePositionChosenEvent&) { SetTurn(PlayerType::NONE); }
void MainHUDPanel::Handle(ShowIntervenantEvent& e) { SetTurn(e.playerType); }
void MainHUDPanel::Handle(IntervenantChosenEvent&) { SetTurn(PlayerType::NONE); }

void MainHUDPanel::Handle(ReadyToSwapPlayersEvent& e) {
  SetTurn(e.playerType);
  // The owner's remaining points are shown again for the swap; for the opponent's swap just the
  // highlight changes.
  if (e.playerType == PlayerType::OWNER) ShowOwnerScorePanel(true);
}

void MainHUDPanel::Handle(SwapFigureInInventoryEvent& e) {
  SetTurn(PlayerType::NONE);
  // The exchange with the inventory can change the value of the figures placed, so the remainder
  // is written again before both panels are hidden. The on-board swap below leaves the number as
  // it is.
  CalculateNewPoints(e.playerType);
  ShowOwnerScorePanel(false);
  ShowProxyScorePanel(false);
}

void MainHUDPanel::Handle(SwapFigureOnBoardEvent&) {
  SetTurn(PlayerType::NONE);
  ShowOwnerScorePanel(false);
  ShowProxyScorePanel(false);
}

void MainHUDPanel::Handle(EndGameEvent&) {
  if (TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull()) tutorial->HidePositionNumbers();
  if (_timeLeftPanel) _timeLeftPanel->SetActive(false);
  if (_lastActionText) _lastActionText->gameObject()->SetActive(false);
  // The score text's parent is the score panel, which also holds the opponent's score and the
  // dash, so this hides all three.
  if (_ownerScore)
    if (engine::GameObject* p = _ownerScore->gameObject()->parent()) p->SetActive(false);
  ShowOwnerScorePanel(false);
}

// The zeros are written directly and not read from GameCore, so the display doesn't depend on
// whether the model has been reset yet.
void MainHUDPanel::Handle(OnGameResetEvent&) {
  if (_ownerScore) {
    if (engine::GameObject* p = _ownerScore->gameObject()->parent()) p->SetActive(true);
    _ownerScore->text = "0";
  }
  if (_proxyScore) _proxyScore->text = "0";
  // A rematch after a match that ran out of time gets its clock sync and its watch again.
  if (_syncAllowed && _syncStarted && !syncRunning()) StartSync();
}

void MainHUDPanel::Handle(EmoticonEvent& e) {
  // An event for neither side works as a command to clear the bubbles of both.
  if (!IsSide(e.playerType)) {
    for (engine::Image* bubble : {_owneremojiImage.Get(), _proxyemojiImage.Get()})
      if (bubble) bubble->gameObject()->SetActive(false);
    for (engine::GameObject* box : {_owneremojiTextBox.Get(), _proxyemojiTextBox.Get()})
      if (box) box->SetActive(false);
    return;
  }
  const bool owner = e.playerType == PlayerType::OWNER;
  engine::Image* bubble = owner ? _owneremojiImage.Get() : _proxyemojiImage.Get();
  engine::GameObject* box = owner ? _owneremojiTextBox.Get() : _proxyemojiTextBox.Get();
  engine::Text* text = owner ? _owneremojiText.Get() : _proxyemojiText.Get();
  if (e.kindOfEmoticon == KindOfEmoticon::Texte) {
    if (text)
      if (auto* language = MirellFramework::LanguageManager::instance()) text->text = language->GetEmoticons(e.index);
    if (box) box->SetActive(true);
    if (bubble) bubble->gameObject()->SetActive(false);
  } else {
    if (bubble) {
      // The first child is the "Emoticon" picture inside the bubble; the bubble's own background
      // stays.
      if (bubble->gameObject()->childCount() > 0)
        if (auto* image = bubble->gameObject()->GetChild(0)->GetComponent<engine::Image>())
          image->sprite = ResourcesCache::Load<engine::Sprite>("Emoticons/" + std::to_string(e.index));
      bubble->gameObject()->SetActive(true);
    }
    if (box) box->SetActive(false);
  }
  StartTask(EmoticonTask(e.playerType));
}

engine::Task MainHUDPanel::EmoticonTask(PlayerType side) {
  // Two seconds hold just when there is no language manager, which otherwise sets the delay.
  float delai = 2;
  if (auto* language = MirellFramework::LanguageManager::instance()) delai = language->GetEmoticonsDelai();
  co_await engine::WaitForSeconds{delai};
  const bool owner = side == PlayerType::OWNER;
  // Picture and text box are both hidden, because the task knows the side but not the kind of
  // emoticon shown.
  if (engine::Image* bubble = owner ? _owneremojiImage.Get() : _proxyemojiImage.Get()) bubble->gameObject()->SetActive(false);
  if (engine::GameObject* box = owner ? _owneremojiTextBox.Get() : _proxyemojiTextBox.Get()) box->SetActive(false);
}

void MainHUDPanel::OnEmoticonButton() {
  EmoticonsPanel* picker = EmoticonsPanel::CurrentOrNull();
  // A missing picker counts as closed, and the press then does nothing but log.
  const bool open = picker && picker->isOpen();
  engine::LogInfo(std::string("EmoticonsPanelHandler:") + (open ? "True" : "False"));
  if (open) {
    engine::LogInfo("EmoticonsPanelHandler CLOSE");
    picker->Close();
  } else {
    engine::LogInfo("EmoticonsPanelHandler OPEN");
    if (picker) picker->Open();
  }
}

// ---------------------------------------------------------------- goal lights

VFXManagerGame* VFXManagerGame::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("VFXManagerGame", parent);
  root->rectTransform().Stretch();
  // One sprite serves both ends, and a flip of -1 turns it upside down for the upper one. At y 780
  // and 360 high it reaches 780 + 180 = 960, the edge of a 1920 high layout.
  auto light = [root](const char* name, float y, float flip) {
    engine::Image* image = Picture(name, root, "HUD/goalLight", {0, y}, {1080, 360});
    image->rectTransform().localScale = {1, flip, 1};
    return image->gameObject();
  };
  engine::GameObject* owner = light("OwnerGoalLight", -780, 1);
  engine::GameObject* proxy = light("ProxyGoalLight", 780, -1);
  engine::GameObject* setOff = Picture("SetOff", root, "HUD/setOff", {0, 0}, {1080, 1920})->gameObject();
  setOff->SetActive(false);
  // Inactive until the three objects are assigned, because Awake puts the lights out and passes
  // over those it doesn't have.
  root->SetActive(false);
  auto* vfx = root->AddComponent<VFXManagerGame>();
  vfx->_ownerGoalLight = owner;
  vfx->_proxyGoalLight = proxy;
  vfx->_setOff = setOff;
  root->SetActive(true);
  return vfx;
}

void VFXManagerGame::Awake() {
  subscriptions_.Subscribe<OnGoalEvent>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
  LightsOff();
}

void VFXManagerGame::OnDestroy() { subscriptions_.Clear(); }

void VFXManagerGame::LightsOff() {
  if (_ownerGoalLight) _ownerGoalLight->SetActive(false);
  if (_proxyGoalLight) _proxyGoalLight->SetActive(false);
}

void VFXManagerGame::Handle(OnGoalEvent& e) {
  using MirellFramework::SoundManager;
  using MirellFramework::TypeOfSound;
  // The light behind the goal that was scored in.
  engine::GameObject* light = e.playerType == PlayerType::PROXY ? _ownerGoalLight.Get() : _proxyGoalLight.Get();
  if (light) light->SetActive(true);
  // A switch-off still pending from an earlier goal is dropped first. With a duration of 4 and a
  // second goal 3 seconds after the first, the old call would darken the new light after 1 second.
  CancelInvoke("GoalLightsOff");
  Invoke("GoalLightsOff", _goalLightDuration, [this] { LightsOff(); });
  // The siren gets the light's duration, so both stop together; the crowd is played once.
  SoundManager::PlaySoundLoop(TypeOfSound::Sirenependantlebut, _goalLightDuration, 1);
  SoundManager::PlaySound(TypeOfSound::AcclamationFoule, 1, 1);
}

void VFXManagerGame::Handle(EndGameEvent&) {
  if (_setOff) _setOff->SetActive(true);
  // A pending GoalLightsOff isn't cancelled here; when it fires, it finds the lights already out.
  LightsOff();
}
