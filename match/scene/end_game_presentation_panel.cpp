/*
 * Works out the result of a finished match, pays the local player and shows the outcome on a card
 * with rematch and home buttons. Create builds the object tree and wires it to the component,
 * SetGameResult fills the card and applies cups and currency, and Open hides the rewards when the
 * match is not ranked and plays the opening. SetGameResult has to come before Open, because Open
 * blanks texts that SetGameResult writes and announces a league change noted while the cups were
 * applied. Services outside the panel are reached through ModelLinks hooks, most of them tested
 * before use because they may be unset.
 */
#include "match/scene/end_game_presentation_panel.h"

#include "framework/core/event_dispatcher.h"
#include "match/scene/last_made.h"
#include <algorithm>
#include <exception>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/game_logger.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/ui_manager.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_commands.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/model_links.h"
#include "match/model/stats_manager.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"
#include "platform/ui/tween.h"

namespace {

using MirellFramework::TypeOfSound;

// This helper and the ones after it skip an empty reference, so SetGameResult and Open can push
// values without testing each widget.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Switches the widget's whole game object, so its children appear and disappear with it.
template <class W>
void ShowWidget(const engine::Ref<W>& widget, bool shown) {
  if (widget) widget->gameObject()->SetActive(shown);
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
  if (image) image->sprite = sprite;
}

// A missing picture leaves the image as it was.
void SetLogo(const engine::Ref<engine::Image>& image, const User& user) {
  if (!image) return;
  if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + ToString(user.icon())))
    image->sprite = sprite;
}

void PlaceAt(const engine::Ref<engine::Text>& text, engine::Vector2 position) {
  if (text) text->gameObject()->rectTransform().anchoredPosition = position;
}

// "+n" for a gain, the number alone otherwise.
std::string Signed(int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// A value outside the three named types falls through to its number, so the event body still says
// something about it.
std::string GameTypeName(GameType type) {
  switch (type) {
    case GameType::training: return "training";
    case GameType::ranked: return "ranked";
    case GameType::friendly: return "friendly";
  }
  return std::to_string(static_cast<int>(type));
}

// Every figure of both sides with a duel, OWNER's first, best first: most duels won, then fewest
// duels, then lowest id; complete ties keep OWNER's copy first.
std::vector<StatsFigure> RankCandidates(const StatsManager& stats) {
  std::vector<StatsFigure> candidates;
  for (const auto& side : stats.Player)
    for (const auto& [id, figure] : side) candidates.push_back(figure);
  // Three figures with 4 won of 6, 4 won of 5 and 3 won of 3 rank as 4 of 5, 4 of 6, 3 of 3: wins
  // count before the ratio. The sort must be stable, as the comparison has no rule for the side
  // and equal entries rely on insertion order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const StatsFigure& a, const StatsFigure& b) {
    if (a.TotalActivitiesSucceed != b.TotalActivitiesSucceed) return a.TotalActivitiesSucceed > b.TotalActivitiesSucceed;
    if (a.TotalActivities != b.TotalActivities) return a.TotalActivities < b.TotalActivities;
    return a.id < b.id;
  });
  return candidates;
}

}  // namespace

EndGamePresentationPanel* EndGamePresentationPanel::CurrentOrNull() { return FindPanel<EndGamePresentationPanel>(); }

// Builds the widgets first, then adds the component to the inactive root, hands it the references
// and only then activates the root. The score, names and reward figures stay empty here;
// SetGameResult fills them.
EndGamePresentationPanel* EndGamePresentationPanel::Create(engine::GameObject* parent) {
  using engine::Color;
  using engine::ui::CreateButton;
  using engine::ui::CreateImage;
  using engine::ui::CreateRect;
  using engine::ui::CreateText;
  auto sprite = [](const std::string& name) { return MirellFramework::ResourcesCache::Load<engine::Sprite>("EndGame/" + name); };
  auto picture = [&](const char* name, engine::GameObject* in, const char* art, engine::Vector2 at, engine::Vector2 size) {
    engine::Image* image = CreateImage(name, in, Color::White(), at, size);
    image->sprite = sprite(art);
    image->raycastTarget = false;
    return image;
  };
  auto label = [](const char* name, engine::GameObject* in, int size, engine::Vector2 at, engine::Vector2 box) {
    engine::Text* text = CreateText(name, in, "", size, at, box);
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = Color::White();
    text->raycastTarget = false;
    return text;
  };
  auto title = [&](engine::GameObject* in, const char* key, int size) {
    engine::Text* text = label("Title", in, size, {0, 4}, {560, 100});
    MirellFramework::TextExtensions::Translate(text, key);
    return text;
  };
  engine::GameObject* root = CreateRect("EndGamePresentationPanel", parent, {}, {1080, 1920});
  // The dimming covers the taller screen shape too.
  auto* background = CreateImage("BackgroundEndgame", root, Color(0, 0, 0, 0.8f), {}, {1080, 2340});
  engine::GameObject* content = CreateRect("Content", root, {}, {1000, 1700});
  picture("Card", content, "card", {0, -20}, {1000, 1560});

  // The outcome ribbon above the score: one of three shows.
  engine::GameObject* tie = picture("TiePanel", content, "tiePanel", {0, 700}, {680, 150})->gameObject();
  title(tie, "endGame_title_draw", 64);
  engine::GameObject* proxyWinner = picture("ProxyWinnerPanel", content, "proxyPanel", {0, 700}, {680, 150})->gameObject();
  title(proxyWinner, "endGame_title_defeat", 64);
  engine::GameObject* ownerWinner = picture("OwnerWinnerPanel", content, "ownerPanel", {0, 700}, {680, 150})->gameObject();
  title(ownerWinner, "endGame_title_victory", 64);

  // The score: the winner's on the left, the loser's on the right, each on its side's colour.
  engine::GameObject* score = CreateRect("Score", content, {0, 470}, {1000, 260});
  // The two backgrounds start with owner art on the left and proxy art on the right; SetGameResult
  // swaps them when the proxy wins.
  auto* winnerBg = picture("WinnerScoreBg", score, "scoreOwner", {-150, 0}, {220, 220});
  auto* winnerScore = label("WinnerScore", winnerBg->gameObject(), 110, {}, {200, 200});
  auto* loserBg = picture("LoserScoreBg", score, "scoreProxy", {150, 0}, {220, 220});
  auto* loserScore = label("LoserScore", loserBg->gameObject(), 110, {}, {200, 200});
  label("Dash", score, 90, {0, 0}, {60, 120})->text = "-";

  // The two teams: logo, name (raised for the winner) and score, each in its side's column.
  engine::GameObject* teams = CreateRect("Teams", content, {0, 150}, {1000, 360});
  engine::GameObject* ownerColumn = CreateRect("OwnerTeam", teams, {-250, 0}, {440, 360});
  engine::GameObject* proxyColumn = CreateRect("ProxyTeam", teams, {250, 0}, {440, 360});
  // The logos start without a sprite. SetLogo gives them one once the users are known.
  auto* ownerLogo = CreateImage("OwnerTeamLogo", ownerColumn, Color::White(), {0, 70}, {170, 170});
  auto* proxyLogo = CreateImage("ProxyTeamLogo", proxyColumn, Color::White(), {0, 70}, {170, 170});
  auto* ownerName = label("OwnerUsername", ownerColumn, 40, {0, -60}, {420, 60});
  auto* proxyName = label("ProxyUsername", proxyColumn, 40, {0, -60}, {420, 60});
  // Names are free text: rich text is off so that a tag in a name is shown as typed, and best fit
  // shrinks a long name to its box.
  for (engine::Text* name : {ownerName, proxyName}) {
    name->richText = false;
    name->resizeTextForBestFit = true;
  }
  auto* ownerBannerScore = label("OwnerBannerScore", ownerColumn, 40, {0, -150}, {200, 60});
  ownerBannerScore->color = Color::FromRGBA8(66, 203, 245);
  auto* proxyBannerScore = label("ProxyBannerScore", proxyColumn, 40, {0, -150}, {200, 60});
  proxyBannerScore->color = Color::FromRGBA8(248, 88, 87);

  // The rewards of a ranked match.
  auto* rewardPanel = picture("RewardPanel", content, "rewardPanel", {0, -150}, {900, 240});
  engine::GameObject* rewards = rewardPanel->gameObject();
  auto* rewardTitle = label("RewardPanelTitle", rewards, 40, {0, 70}, {800, 60});
  rewardTitle->color = Color::FromRGBA8(242, 193, 78);
  auto* ticketsImage = picture("RewardTicketsImage", rewards, "ticket", {-250, -30}, {90, 90});
  auto* ticketsText = label("RewardTicketsText", rewards, 52, {-120, -30}, {170, 70});
  auto* cupImage = picture("RewardCupImage", rewards, "cup", {120, -30}, {90, 90});
  auto* cupsText = label("RewardCupsText", rewards, 52, {250, -30}, {170, 70});

  // The most valuable figure: its card, its player's name plate and its tickets.
  engine::GameObject* mvp = CreateRect("MVP", content, {0, -470}, {900, 340});
  picture("MVPBadge", mvp, "mvp", {-360, 110}, {110, 110});
  auto* mvpButton = CreateButton("MVPButton", mvp, "", {-180, -10}, {230, 310});
  if (auto* image = mvpButton->gameObject()->GetComponent<engine::Image>()) {
    image->sprite = sprite("mvpCard");
    image->color = Color::White();
  }
  engine::GameObject* mvpFigure = nullptr;
  // The card of the figure comes from a hook that may be unset or return null. The button is then
  // still there, and the later steps skip the missing card.
  if (auto& create = ModelLinks::Current().createMiniFigureCard) mvpFigure = create(mvpButton->gameObject());
  if (mvpFigure) {
    mvpFigure->SetName("MVPFigure");
    mvpFigure->rectTransform().anchoredPosition = {0, 0};
    // Inside the button's frame, clear of the home button below.
    mvpFigure->rectTransform().localScale = {0.9f, 0.9f, 1};
  }
  auto* mvpNameBg = picture("MVPUsernameBg", mvp, "mvpOwner", {200, 60}, {400, 80});
  auto* mvpName = label("MVPUsername", mvpNameBg->gameObject(), 38, {}, {370, 64});
  mvpName->richText = false;
  mvpName->resizeTextForBestFit = true;
  auto* mvpTicketImage = picture("MVPRewardTicketImage", mvp, "ticket", {130, -60}, {80, 80});
  auto* mvpTickets = label("MVPRewardTickets", mvp, 48, {260, -60}, {160, 70});

  auto button = [&](const char* name, const char* key, engine::Vector2 at) {
    engine::Button* b = CreateButton(name, content, "", at, {380, 120});
    if (auto* image = b->gameObject()->GetComponent<engine::Image>()) {
      image->sprite = sprite("button");
      image->color = Color::White();
    }
    if (engine::GameObject* text = b->gameObject()->Find("Text"))
      if (auto* t = text->GetComponent<engine::Text>()) {
        t->color = Color::White();
        t->fontSize = 44;
        MirellFramework::TextExtensions::Translate(t, key);
      }
    return b;
  };
  auto* home = button("HomeButton", "endGame_btn_home", {-220, -700});
  auto* rematch = button("RematchButton", "endGame_btn_rematch", {220, -700});

  // Awake attaches the button listeners through _homeButton and _rematchButton, so the root stays
  // inactive until those references are set. Activating it earlier would leave the buttons without
  // listeners.
  root->SetActive(false);
  auto* panel = root->AddComponent<EndGamePresentationPanel>();
  panel->_winnerScore = winnerScore;
  panel->_loserScore = loserScore;
  panel->_winnerScoreBg = winnerBg;
  panel->_loserScoreBg = loserBg;
  // Both score sprites are kept on the panel because either side may end up on the winner's place.
  panel->_ownerScoreBgTexture = sprite("scoreOwner");
  panel->_proxyScoreBgTexture = sprite("scoreProxy");
  panel->_tiePanel = tie;
  panel->_proxyWinnerPanel = proxyWinner;
  panel->_ownerWinnerPanel = ownerWinner;
  panel->_proxyTeamLogo = proxyLogo;
  panel->_proxyUsername = proxyName;
  panel->_proxyBannerScore = proxyBannerScore;
  panel->_ownerTeamLogo = ownerLogo;
  panel->_ownerUsername = ownerName;
  panel->_ownerBannerScore = ownerBannerScore;
  // In each team's column: the winner's name sits right under the logo, the loser's lower.
  panel->_winnerUsernamePosition = {0, -50};
  panel->_loserUsernamePosition = {0, -85};
  panel->_rewardTicketsText = ticketsText;
  panel->_rewardCupsText = cupsText;
  panel->_rewardPanelImage = rewardPanel;
  panel->_rewardPanelTitle = rewardTitle;
  // The title gets a translator component rather than a single translation, and Open has to switch
  // that component off before it blanks the title.
  rewardTitle->gameObject()->AddComponent<MirellFramework::TextTranslator>()->PresetKey("endGame_title_rewards");
  panel->_rewardTicketsImage = ticketsImage;
  panel->_rewardCupImage = cupImage;
  panel->_mvpRewardTickets = mvpTickets;
  panel->_mvpRewardTicketImage = mvpTicketImage;
  panel->_mvpButton = mvpButton;
  if (mvpFigure) panel->_mvpFigureComponent = mvpFigure;
  panel->_mvpUsername = mvpName;
  panel->_mvpUsernameBg = mvpNameBg;
  panel->_ownerMvpBG = sprite("mvpOwner");
  panel->_proxyMvpBG = sprite("mvpProxy");
  panel->_mvpArea = mvp;
  panel->_rematchButton = rematch;
  panel->_homeButton = home;
  panel->_backgroundEndgame = background;
  // The animation sits on the content, not on the root, so the card grows from 0.8 to full size
  // while the dimming behind it keeps its size and fades separately. OutBack carries the scale
  // slightly past 1 before it settles.
  auto* animation = content->AddComponent<engine::Animation>();
  animation->AddClip(engine::AnimationClip::Builder(kOpenClip)
                         .Tween("", engine::TweenProperty::ScaleX, 0.8f, 1.0f, 0, kOpenSeconds, engine::Ease::OutBack)
                         .Tween("", engine::TweenProperty::ScaleY, 0.8f, 1.0f, 0, kOpenSeconds, engine::Ease::OutBack)
                         .Build(),
                     kOpenClip);
  panel->_panelAnimationComponent = animation;
  root->SetActive(true);
  return panel;
}

// The closing call comes last because Create has just activated the root; the panel then waits
// hidden for Open while its subscriptions are already live.
void EndGamePresentationPanel::Awake() {
  Panel::Awake();
  LastMade<EndGamePresentationPanel>::Set(this);
  if (_homeButton) _homeButton->onClick.AddListener([this] { ExecuteGoBackToMenuCommand(); });
  // The id is kept so that OnDestroy can take off this one listener and leave others on the button
  // alone.
  if (_rematchButton) _rematchListener = _rematchButton->onClick.AddListener([this] { ExecuteRestartGameCommand(); });
  subscriptions_.Subscribe<OnPlayerLeft>(this);
  subscriptions_.Subscribe<MirellFramework::OnLeagueChangeEvent>(this);
  Close();
}

void EndGamePresentationPanel::OnDestroy() {
  if (_rematchButton && _rematchListener >= 0) _rematchButton->onClick.RemoveListener(_rematchListener);
  subscriptions_.Clear();
  LastMade<EndGamePresentationPanel>::Forget(this);
}

// Reads the scores, derives winner, cups and tickets, fills the card, picks the most valuable
// figure, pays the local profile and reports the match. Run it once per match: each run adds the
// cups and the currency again.
void EndGamePresentationPanel::SetGameResult() {
  ModelLinks& links = ModelLinks::Current();
  UserPtr owner = flow::UserOf(PlayerType::OWNER);
  UserPtr proxy = flow::UserOf(PlayerType::PROXY);
  const GameType gameType = MatchFacts::gameType();
  _dailyBonusCheck = false;
  // Drops a league noted by an earlier run, so Open announces only a change caused by this result.
  _newLeague.reset();

  // Outcome and goal bonus.
  const auto scores = GameCore::instance().scores;
  const int s0 = scores[PlayerType::OWNER];
  const int s1 = scores[PlayerType::PROXY];
  PlayerType winner = PlayerType::NONE;
  _goalBonus = 0;
  if (s0 > s1) {
    winner = PlayerType::OWNER;
    const auto bonus = GameConfiguration::BonusPerGoal();
    // Only a win of the owner earns a goal bonus: 3-1 gives bonus[1], 2-0 gives bonus[0] and 1-0
    // gives nothing. A draw or a defeat keeps the 0 set above.
    _goalBonus = s0 == 3 ? bonus[1] : s0 == 2 ? bonus[0] : 0;
    // The daily bonus is looked at only after a ranked win; the flag is used once the result has
    // been saved.
    _dailyBonusCheck = gameType == GameType::ranked;
  } else if (s1 > s0) {
    winner = PlayerType::PROXY;
  }

  // Cups and tickets of the result.
  const int ownerCups = owner ? owner->cups() : 0;
  const int proxyCups = proxy ? proxy->cups() : 0;
  // The hook gets the owner's lead in cups: 1200 against 1000 passes 200, and 1000 against 1200
  // passes -200. A missing user counts as 0 cups, and a missing hook gives no reward.
  int cups = links.getCupsReward ? links.getCupsReward(gameType, winner, ownerCups - proxyCups) : 0;
  if (MatchManager* match = MatchManager::Instance(); match && match->intentDisconnect)
    cups -= GameConfiguration::DisconnectPunishment();
  const int tickets = links.getTicketsReward ? links.getTicketsReward(gameType, winner) : 0;

  // Teams.
  if (proxy) {
    SetLogo(_proxyTeamLogo, *proxy);
    SetText(_proxyUsername, proxy->displayName());
  }
  if (owner) {
    SetLogo(_ownerTeamLogo, *owner);
    SetText(_ownerUsername, owner->displayName());
  }
  SetText(_proxyBannerScore, std::to_string(s1));
  SetText(_ownerBannerScore, std::to_string(s0));

  // Scores and panels by outcome.
  const bool proxyWon = winner == PlayerType::PROXY;
  SetText(_winnerScore, std::to_string(proxyWon ? s1 : s0));
  SetText(_loserScore, std::to_string(proxyWon ? s0 : s1));
  SetSprite(_winnerScoreBg, proxyWon ? _proxyScoreBgTexture : _ownerScoreBgTexture);
  SetSprite(_loserScoreBg, proxyWon ? _ownerScoreBgTexture : _proxyScoreBgTexture);
  Show(_proxyWinnerPanel, winner == PlayerType::PROXY);
  Show(_ownerWinnerPanel, winner == PlayerType::OWNER);
  Show(_tiePanel, winner == PlayerType::NONE);
  // A draw has no winner, so both names take the lower position.
  PlaceAt(_proxyUsername, proxyWon ? _winnerUsernamePosition : _loserUsernamePosition);
  PlaceAt(_ownerUsername, winner == PlayerType::OWNER ? _winnerUsernamePosition : _loserUsernamePosition);

  SetText(_rewardTicketsText, Signed(tickets));
  SetText(_rewardCupsText, Signed(cups));

  // The most valuable figure.
  int mvpTickets = 0;
  std::vector<StatsFigure> candidates;
  // Without a stats manager, or when no figure had a duel, the list stays empty; the area is
  // hidden and no MVPEvent is published.
  if (StatsManager* stats = StatsManager::Find()) candidates = RankCandidates(*stats);
  if (candidates.empty()) {
    _mvpPlayer = PlayerType::NONE;
    _mvpFigure = nullptr;
    Show(_mvpArea, false);
  } else {
    const StatsFigure& best = candidates.front();
    _mvpPlayer = best.playerType;
    _mvpFigure = GameConfiguration::figuresInfos().Find(best.id);
    Show(_mvpArea, true);
    // A figure the catalogue lacks leaves the card blank.
    if (_mvpFigureComponent && links.showMiniFigureCard) links.showMiniFigureCard(_mvpFigureComponent.Get(), _mvpFigure);
    // A figure of the proxy earns the local player nothing, so mvpTickets stays 0 and the card
    // shows "0".
    if (_mvpPlayer != PlayerType::PROXY && links.getTicketsRewardForMVP) mvpTickets = links.getTicketsRewardForMVP(gameType);
    SetText(_mvpRewardTickets, mvpTickets > 0 ? "+" + std::to_string(mvpTickets) : "0");
    if (_mvpButton) {
      // Old listeners are cleared first, so filling the card twice does not open the stats card
      // twice per press.
      _mvpButton->onClick.RemoveAllListeners();
      _mvpButton->onClick.AddListener([this] { ShowMVPStatCard(); });
    }
    SetText(_mvpUsername, flow::DisplayNameOf(_mvpPlayer));
    SetSprite(_mvpUsernameBg, _mvpPlayer == PlayerType::PROXY ? _proxyMvpBG : _ownerMvpBG);
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MVPEvent>(_mvpPlayer));
  }

  // Rewards of the local profile.
  if (owner && owner->isOwner && (cups != 0 || tickets >= 1)) {
    // The flag marks the league change that setCups may raise while it runs. Handle keeps a league
    // only while the flag is set, so it must enclose this call and nothing more.
    _applyingResult = true;
    owner->setCups(owner->cups() + cups);
    _applyingResult = false;
    // One credit covers all three parts: 10 tickets, a goal bonus of 5 and 3 MVP tickets are added
    // as 18. A total below 1 is not sent.
    const int currency = tickets + _goalBonus + mvpTickets;
    if (currency >= 1 && links.addCurrency) links.addCurrency(currency, "End Of game");
    if (links.saveEndOfGameToPlayFab) {
      // The save may finish after the panel is gone, so the callback captures a copy of the flag
      // instead of this, and looks up the daily bonus hook only when it runs.
      const bool check = _dailyBonusCheck;
      links.saveEndOfGameToPlayFab([check] {
        if (!check) return;
        if (auto& daily = ModelLinks::Current().dailyBonusCheck) daily();
      });
    }
  }

  // The result as a backend player event.
  const std::string subject = winner == PlayerType::OWNER ? "User won" : winner == PlayerType::PROXY ? "Opponent won" : "Draw";
  GameSceneManager* scene = GameSceneManager::CurrentOrNull();
  // The owner's score and name come first whoever won. Without a scene both flags read False.
  const std::string body = "Score: " + std::to_string(s0) + " / " + std::to_string(s1) +
                           " Name: Owner:" + flow::DisplayNameOf(PlayerType::OWNER) +
                           " / Proxy:" + flow::DisplayNameOf(PlayerType::PROXY) +
                           " USEDAI: " + TrueFalse(scene && scene->UseAI()) +
                           ", opponentLeft:" + TrueFalse(scene && scene->opponentLeft) + " Kind: " + GameTypeName(gameType);
  if (links.writeEvent) links.writeEvent("MatchFinished", subject, body);

  MirellFramework::GameLogger::Update();

  // An exception from the challenge check is reported and goes no further, so the caller can still
  // open the panel.
  try {
    if (links.checkActiveChallenges) links.checkActiveChallenges();
  } catch (const std::exception& e) {
    if (links.writeEvent) links.writeEvent("ChallengeManagerEventError", "Error", e.what());
    engine::LogError(std::string("ChallengeManagerEvent Error ") + e.what());
  }
}

// Changes the label, the interactable state and the visibility together. The first label is put
// back whenever the button is shown, because ExecuteRestartGameCommand may have left the waiting
// text on it.
void EndGamePresentationPanel::ShowRematchButton(bool setActive) {
  if (!_rematchButton) return;
  // A rematch needs the opponent: once it has left, the button stays hidden.
  if (MatchFacts::opponentLeft()) setActive = false;
  if (setActive) RematchLabel("endGame_btn_rematch");
  _rematchButton->SetInteractable(setActive);
  _rematchButton->gameObject()->SetActive(setActive);
}

void EndGamePresentationPanel::DisableRematchButton() { ShowRematchButton(false); }

void EndGamePresentationPanel::Open() {
  // Outside ranked matches the figures that SetGameResult wrote are blanked and their pictures
  // hidden, while the score and the most valuable figure stay. The MVP ticket picture needs its
  // own call, since it is not a child of the reward panel.
  if (MatchFacts::gameType() != GameType::ranked) {
    SetText(_rewardTicketsText, "");
    SetText(_rewardCupsText, "");
    SetText(_mvpRewardTickets, "");
    ShowWidget(_rewardPanelImage, false);
    ShowWidget(_rewardTicketsImage, false);
    ShowWidget(_rewardCupImage, false);
    ShowWidget(_mvpRewardTicketImage, false);
    if (_rewardPanelTitle) {
      // The translator goes off before the text is cleared, so that it does not write the title
      // back.
      if (auto* translator = _rewardPanelTitle->gameObject()->GetComponent<MirellFramework::TextTranslator>())
        translator->SetEnabled(false);
      _rewardPanelTitle->text = "";
    }
  }
  Panel::Open();
  if (_panelAnimationComponent) _panelAnimationComponent->Play(kOpenClip);
  // Starts the dimming almost clear, so that the fade has somewhere to rise from.
  if (_backgroundEndgame) _backgroundEndgame->color.a = 0.01f;
  // The background fades in with the opening clip.
  FadeTheBackground(kOpenSeconds);
  if (_newLeague) {
    // The league is copied and cleared before it is announced, so a second opening does not show
    // the message again.
    const int league = *_newLeague;
    _newLeague.reset();
    onAchievedNewLeague(league);
  }
}

void EndGamePresentationPanel::ExecuteGoBackToMenuCommand() {
  flow::PlaySound(TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  engine::LogInfo("return to menu");
  GoBackToMenuCommand command;
  MirellFramework::ObjectExtensions::Execute(this, command);
}

void EndGamePresentationPanel::ExecuteRestartGameCommand() {
  flow::PlaySound(TypeOfSound::FeedbackPressionSurLaFigurine);
  engine::LogInfo("rematch");
  // The command is shared because the event carries the same object that is executed afterwards.
  // The event is published first, so the announcement precedes the execution.
  auto command = std::make_shared<RestartGameCommand>(PlayerType::OWNER);
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnExecuteRestartGameCommand>(command));
  MirellFramework::ObjectExtensions::Execute(this, command);
  if (MatchFacts::gameType() != GameType::training && !MatchFacts::opponentLeft()) RematchLabel("endGame_btn_waiting");
  // Hides the button after the press, so one request is made until ShowRematchButton(true) brings
  // it back.
  DisableRematchButton();
}

void EndGamePresentationPanel::RematchLabel(const char* key) {
  if (!_rematchButton) return;
  if (engine::GameObject* label = _rematchButton->gameObject()->Find("Text"))
    if (auto* text = label->GetComponent<engine::Text>()) MirellFramework::TextExtensions::Translate(text, key);
}

// Reads the player and figure at the time of the press, so the listener needs no captured copies.
// The figure is null when the catalogue lacks it, and the hook is then called with null.
void EndGamePresentationPanel::ShowMVPStatCard() {
  flow::PlaySound(TypeOfSound::FeedbackPressionSurLaFigurine);
  if (auto& show = ModelLinks::Current().showFigureStatsCard) show(flow::UserOf(_mvpPlayer), _mvpFigure);
}

// f is the length of the fade, not an opacity; the target alpha is fixed at 1.
void EndGamePresentationPanel::FadeTheBackground(float f) {
  if (_backgroundEndgame) engine::tween::Alpha(_backgroundEndgame->gameObject(), 1, f);
}

void EndGamePresentationPanel::onAchievedNewLeague(int newLeague) {
  flow::PlaySound(TypeOfSound::AcclamationFoule);
  MirellFramework::UI::ModalWindowSettings settings;
  // The number replaces the #LEAGUE mark in the translated text, so league 4 puts "4" in its
  // place. Without a UI manager only the crowd sound is heard.
  settings.message =
      MirellFramework::LanguageManager::Text("endGame_leagueChange_message", {{"#LEAGUE", std::to_string(newLeague)}});
  if (auto* ui = MirellFramework::UI::UIManager::Current()) ui->ShowModalWindow(&settings, "PopupModalWindow");
}

// The button also stays hidden later, because ShowRematchButton checks again whether the opponent
// has left.
void EndGamePresentationPanel::Handle(OnPlayerLeft&) { DisableRematchButton(); }

void EndGamePresentationPanel::Handle(MirellFramework::OnLeagueChangeEvent& e) {
  // A change from another source, outside SetGameResult's setCups call, is ignored. The league is
  // only noted here, and Open shows the message over the opened panel.
  if (_applyingResult) _newLeague = e.League;
}
