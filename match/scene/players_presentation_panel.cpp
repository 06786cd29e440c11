/*
 * Shows both players before a match and then starts it. ShowPlayersInfos writes the users' data
 * into the cards, and GameSceneLoadingDone launches two tasks that run side by side without
 * waiting for each other. SlideIn moves the cards in, while StartMatch waits, plays the arena zoom
 * for the first game, closes the panel and issues the start command. The delays alone keep them in
 * step: the slide is over after about 1.75 seconds, and StartMatch does nothing visible before 3.
 */
#include "match/scene/players_presentation_panel.h"

#include "match/scene/last_made.h"
#include <algorithm>
#include <limits>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/ui_manager.h"
#include "platform/engine/math.h"
#include "framework/ui/ui_manager.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_events.h"
#include "match/model/model_links.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"

namespace {

using MirellFramework::LanguageManager;
using MirellFramework::TypeOfSound;

// The null test lets a panel built without one of its texts still fill the others.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

std::string LeagueText(int league) {
  return LanguageManager::Text("league_txtAndNumber_upperCase", {{"#LEAGUE", std::to_string(league)}});
}

// A missing picture leaves the image as it was.
void SetSprite(const engine::Ref<engine::Image>& image, const std::string& path) {
  if (!image) return;
  if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>(path)) image->sprite = sprite;
}

// Moves a card sideways only; the height given in Create (450 or -450) is kept.
void PlaceX(const engine::Ref<engine::GameObject>& card, float x) {
  if (card) card->rectTransform().anchoredPosition.x = x;
}

// The suffix selects the side's version of a banner: the same banner loads "banners/" + name +
// "Proxy" for the opponent's card and + "Owner" for the local one.
void FillCard(const User& user, const engine::Ref<engine::Text>& team, const engine::Ref<engine::Text>& league,
              const engine::Ref<engine::Text>& cups, const engine::Ref<engine::Image>& logo,
              const engine::Ref<engine::Image>& banner, const std::string& bannerSuffix) {
  SetText(team, user.displayName());
  SetText(league, LeagueText(user.league()));
  SetText(cups, std::to_string(user.cups()));
  if (logo)
    if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + ToString(user.icon()))) {
      logo->sprite = sprite;
      // Create gives the logo an alpha of 0, so it must be turned opaque here, and only once a
      // picture was loaded; otherwise a blank white square would show.
      logo->color = engine::Color::White();
    }
  // For the basic banner nothing is loaded and the image keeps the picture it has.
  if (user.banner() != Banner::basic) SetSprite(banner, "banners/" + ToString(user.banner()) + bannerSuffix);
}

// A seed share: a non-negative 31-bit draw of the device's shuffle generator.
int DrawSeed() { return static_cast<int>(engine::Device::Current().shuffleRandom().NextUInt32() >> 1); }

}  // namespace

PlayersPresentationPanel* PlayersPresentationPanel::CurrentOrNull() { return FindPanel<PlayersPresentationPanel>(); }

PlayersPresentationPanel* PlayersPresentationPanel::Create(engine::GameObject* parent) {
  using engine::ui::CreateImage;
  using engine::ui::CreateRect;
  using engine::ui::CreateText;
  engine::GameObject* root = CreateRect("PlayersPresentationPanel", parent, {}, {1080, 1920});
  // Covers the taller screen shape too.
  CreateImage("bg", root, engine::Color(0, 0, 0, 0.8f), {}, {1080, 2340});
  struct Card {
    engine::GameObject* panel;
    engine::Text *team, *league, *cups;
    engine::Image *logo, *banner;
  };
  // Builds one card; the two differ only in name, height and default picture. Inside the card,
  // which reaches 360 to each side of its centre, the logo spans x -320 to -120 and the texts -90
  // to 340, so they don't overlap.
  auto makeCard = [&](const std::string& name, float y, const char* picture) {
    Card c{};
    // 720 wide: at rest, 150 off the centre, a card keeps 30 from the screen's edge.
    c.panel = CreateRect(name, root, {0, y}, {720, 420});
    // The card's own picture is the default banner; a banner other than basic replaces it.
    c.banner = CreateImage("Banner", c.panel, engine::Color::White(), {}, {720, 420});
    if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>(picture)) c.banner->sprite = sprite;
    else c.banner->color = engine::Color(0.2f, 0.3f, 0.5f, 1);
    // In the card picture's circle; a logo without a picture stays hidden.
    c.logo = CreateImage("Logo", c.panel, engine::Color(1, 1, 1, 0), {-220, 0}, {200, 200});
    c.team = CreateText("Team", c.panel, "", 52, {125, 110}, {430, 70});
    // Other players' names are plain text, shrunk to fit the card.
    c.team->richText = false;
    c.team->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    c.team->resizeTextForBestFit = true;
    c.team->resizeTextMinSize = 24;
    c.team->resizeTextMaxSize = 52;
    c.league = CreateText("League", c.panel, "", 40, {125, 20}, {430, 60});
    c.cups = CreateText("Cups", c.panel, "", 40, {125, -70}, {430, 60});
    for (engine::Text* t : {c.team, c.league, c.cups}) {
      t->color = engine::Color::White();
      t->alignment = engine::TextAnchor::MiddleLeft;
    }
    return c;
  };
  Card opponent = makeCard("OpponentPanel", 450, "PresentationCards/cardProxy");
  Card local = makeCard("LocalPanel", -450, "PresentationCards/cardOwner");
  engine::GameObject* match = CreateRect("MatchInfo", root, {}, {900, 240});
  auto* typeOfGame = CreateText("TypeOfGame", match, "", 60, {0, 70}, {900, 80});
  auto* leagueLevel = CreateText("LeagueLevel", match, "", 44, {0, -10}, {900, 60});
  auto* leagueName = CreateText("LeagueName", match, "", 40, {0, -75}, {900, 60});
  for (engine::Text* t : {typeOfGame, leagueLevel, leagueName}) {
    t->color = engine::Color::White();
    t->alignment = engine::TextAnchor::MiddleCenter;
  }
  engine::GameObject* vfx = CreateRect("GameStartVFX", root, {}, {1080, 1920});

  // The root is inactive while the component is added and its references are filled in; activating
  // it at the end lets Awake run on a complete panel. Awake then closes it, which is why the panel
  // comes out of Create hidden.
  root->SetActive(false);
  auto* panel = root->AddComponent<PlayersPresentationPanel>();
  panel->_opponentPanel = opponent.panel;
  panel->_opponentTeam = opponent.team;
  panel->_opponentLeague = opponent.league;
  panel->_opponentCups = opponent.cups;
  panel->_opponentLogo = opponent.logo;
  panel->_opponentBanner = opponent.banner;
  panel->_localPanel = local.panel;
  panel->_localTeam = local.team;
  panel->_localLeague = local.league;
  panel->_localCups = local.cups;
  panel->_localLogo = local.logo;
  panel->_localBanner = local.banner;
  panel->_typeOfGame = typeOfGame;
  panel->_leagueLevel = leagueLevel;
  panel->_leagueName = leagueName;
  panel->_gameStartVFX = vfx;
  root->SetActive(true);
  return panel;
}

// Registers the panel for CurrentOrNull before closing it, so it can be found while hidden.
void PlayersPresentationPanel::Awake() {
  Panel::Awake();
  LastMade<PlayersPresentationPanel>::Set(this);
  Close();
}

void PlayersPresentationPanel::OnDestroy() {
  // Takes back the registration made in Awake, so that a destroyed panel is not handed out as the
  // last one made.
  LastMade<PlayersPresentationPanel>::Forget(this);
}

// A side without a user leaves its card untouched; the rest of the panel is filled all the same.
// Call it before the cards slide in, as neither task fills any text.
void PlayersPresentationPanel::ShowPlayersInfos() {
  UserPtr proxy = flow::UserOf(PlayerType::PROXY);
  UserPtr owner = flow::UserOf(PlayerType::OWNER);
  if (proxy) FillCard(*proxy, _opponentTeam, _opponentLeague, _opponentCups, _opponentLogo, _opponentBanner, "Proxy");
  if (owner) FillCard(*owner, _localTeam, _localLeague, _localCups, _localLogo, _localBanner, "Owner");

  switch (MatchFacts::gameType()) {
    case GameType::training: SetText(_typeOfGame, LanguageManager::Text("gameType_upperCase_trainingGame")); break;
    case GameType::ranked: SetText(_typeOfGame, LanguageManager::Text("gameType_upperCase_rankedGame")); break;
    case GameType::friendly: SetText(_typeOfGame, LanguageManager::Text("gameType_upperCase_friendlyGame")); break;
  }

  // The match plays in the higher league of the two (the smaller number).
  int league = std::min(owner ? owner->league() : 8, proxy ? proxy->league() : 8);
  // Leagues 5 and 3 give 3. A missing user counts as 8, so with only one user in league 3 the
  // result is still 3, and with neither user it is 8.
  SetText(_leagueLevel, LeagueText(league));
  SetText(_leagueName, LanguageManager::Text("league_name_level_" + std::to_string(league)));
}

void PlayersPresentationPanel::GameSceneLoadingDone() {
  StartTask(SlideIn());
  StartTask(StartMatch());
}

engine::Task PlayersPresentationPanel::SlideIn() {
  // Endless: the crowd stays for the whole match.
  MirellFramework::SoundManager::StartSoundLoop(TypeOfSound::VORA_Crowd_Ambiance, std::numeric_limits<float>::infinity(),
                                                0.3f, 1);
  // The cards must be off the screen before the first wait, or they would be seen standing in
  // place for a quarter of a second. At 1075 a card's inner edge is at 1075 - 360 = 715, beyond
  // the half width of 540.
  PlaceX(_opponentPanel, opponentStart);
  PlaceX(_localPanel, localStart);
  co_await engine::WaitForSeconds{0.25};
  flow::PlaySound(TypeOfSound::ICE_SKATING_Short_02_mono, 1, flow::RandomPitch());
  // The cards travel for kArrival only; kSlide is how long the loop keeps running. At 0.175
  // seconds t is 0.5 and the cards are at 612.5 and -612.5. After 0.35 seconds t exceeds 1, up to
  // about 4.3, so the loop relies on Lerp holding its end value there.
  constexpr float kSlide = 1.5f, kArrival = 0.35f;
  engine::Time& time = engine::Device::Current().time();
  float elapsed = 0;
  while (elapsed < kSlide) {
    float t = elapsed / kArrival;
    PlaceX(_opponentPanel, engine::mathf::Lerp(opponentStart, opponentEnd, t));
    PlaceX(_localPanel, engine::mathf::Lerp(localStart, localEnd, t));
    co_await engine::NextFrame{};
    // Added after the wait, so it counts the frame that has just passed and the first pass draws
    // the cards at t = 0.
    elapsed += static_cast<float>(time.deltaTime());
  }
  // Sets the exact resting places, whatever t the last frame reached.
  PlaceX(_opponentPanel, opponentEnd);
  PlaceX(_localPanel, localEnd);
}

engine::Task PlayersPresentationPanel::StartMatch() {
  co_await engine::WaitForSeconds{3};
  flow::PlaySound(TypeOfSound::VORA_Crowd_Start_Game, 1, flow::RandomPitch());
  // Found by the name given in Create. With the dark backdrop gone the arena is visible behind the
  // cards during the zoom.
  if (engine::GameObject* bg = gameObject()->Find("bg")) bg->SetActive(false);

  if (MatchFacts::gameType() == GameType::ranked) {
    engine::Device::Current().settings().DeleteKey("EndGameDone");
    // The hook is optional and is called only when one is installed; like the key removal above,
    // it concerns ranked games only.
    if (auto& started = ModelLinks::Current().gameStarted) started();
  }

  engine::Animation* arena = _arenaAnimationComponent.Get();
  // A rematch skips the zoom because firstGame is cleared at the end of this task. Without the
  // zoom the match starts 3 + 2 = 5 seconds after loading; with it, the clip's length is added.
  if (firstGame && arena && arena->GetClip(kArenaClip)) {
    double length = arena->GetClip(kArenaClip)->length();
    arena->Play(kArenaClip);
    co_await engine::WaitForSeconds{length};
    // Fetched again because the animation may have been destroyed during the wait, which would
    // leave the earlier raw pointer dangling.
    if ((arena = _arenaAnimationComponent.Get())) arena->Stop();
  }
  co_await engine::WaitForSeconds{2};

  if (_gameStartVFX) _gameStartVFX->SetActive(false);
  // Hiding the panel ends this task at its next wait; what follows runs in this step.
  Close();

  auto command = std::make_shared<StartGameCommand>(PlayerType::OWNER, DrawSeed());
  engine::LogError("StartGameCommand");
  // Observers receive the command before it is executed, and it is the same shared object that
  // runs next.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnExecuteStartGameCommand>(command));
  MirellFramework::ObjectExtensions::Execute(this, command);
  if (MatchFacts::IsLocalMatch()) {
    // The opponent gets a separate draw, not a copy of OWNER's seed. This command is executed
    // directly, without the announcement made for OWNER's.
    StartGameCommand proxy(PlayerType::PROXY, DrawSeed());
    MirellFramework::ObjectExtensions::Execute(this, proxy);
  }
  firstGame = false;
}
