/*
 * Checks the end-of-match panel: winner display, cups, tickets and bonuses, the most valuable
 * figure, the rematch and home buttons, and the league popup. A test sets the scores, duel records
 * and reward figures, then calls SetGameResult, which works out the result, pays rewards through
 * ModelLinks and writes a result event. Open comes afterwards and adapts the reward area to the
 * kind of match. Rewards replaces the ModelLinks functions with recorders, so the tests can read
 * what was paid, saved or counted.
 */
#include "match/scene/end_game_presentation_panel.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/services/language_manager.h"
#include "framework/services/text_translator.h"
#include "match/model/match_record.h"
#include "../flow/match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

// Keeps a copy of each command of type C, so its fields can be checked after dispatch. It is
// registered for its own lifetime, and the destructor skips the unregistering when no device is
// current.
template <class C>
struct CommandLog : MirellFramework::ICommandHandler<C> {
  std::vector<C> seen;
  CommandLog() { ApplicationController::Commands().RegisterHandler<C>(this); }
  ~CommandLog() override {
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<C>(this);
  }
  void Execute(C& c) override { seen.push_back(c); }
};

// The reward tables and the saving, as recorders: cups and tickets given by the test.
struct Rewards {
  int cups = 0, tickets = 0, mvpTickets = 0;
  std::vector<int> currency;
  int saves = 0, dailyChecks = 0, challengeCounts = 0;
  std::vector<int> cupsDifferences;
  // The figures the MVP's mini card was shown with (none: blank).
  std::vector<std::shared_ptr<Figure>> cards;
  // The installed functions capture this object, so it must stay in place while the links may be
  // called. The amounts are read at call time, which lets a test change cups or tickets between
  // two results.
  void Install() {
    ModelLinks& l = ModelLinks::Current();
    l.createMiniFigureCard = [](engine::GameObject* parent) { return engine::GameObject::Create("MiniCard", parent); };
    l.showMiniFigureCard = [this](engine::GameObject*, const std::shared_ptr<Figure>& f) { cards.push_back(f); };
    l.getCupsReward = [this](GameType, PlayerType, int difference) {
      cupsDifferences.push_back(difference);
      return cups;
    };
    l.getTicketsReward = [this](GameType, PlayerType) { return tickets; };
    l.getTicketsRewardForMVP = [this](GameType) { return mvpTickets; };
    l.addCurrency = [this](int amount, const std::string& reason) {
      EXPECT_EQ(reason, "End Of game");
      currency.push_back(amount);
    };
    // Reports completion within the call, so whatever the panel does after saving has happened by
    // the time SetGameResult returns.
    l.saveEndOfGameToPlayFab = [this](std::function<void()> done) {
      ++saves;
      done();
    };
    l.dailyBonusCheck = [this] { ++dailyChecks; };
    l.checkActiveChallenges = [this] { ++challengeCounts; };
  }
};

// The reward recorders go in after the base SetUp and before the panel is created. The goal bonus
// table {10, 20} holds for every test here unless it sets another.
class EndGameTest : public MatchSceneTest {
 protected:
  EndGamePresentationPanel* panel = nullptr;
  Rewards rewards;
  EventLog<MVPEvent> mvps;

  void SetUp() override {
    MatchSceneTest::SetUp();
    rewards.Install();
    GameConfiguration::BonusPerGoal({10, 20});
    panel = EndGamePresentationPanel::Create(engine::ui::CreateCanvas("Panels")->gameObject());
  }
  // The first score is OWNER's and the second PROXY's.
  void Score(int s0, int s1) { core().scores = {s0, s1}; }
  // A duel record of a figure: `won` of `total` duels.
  void Duels(PlayerType side, uint32_t id, int total, int won) {
    // The record replaces an earlier one for the same figure and side. The same id may exist on
    // both sides, as they are stored separately.
    StatsFigure f(id, side);
    f.TotalActivities = total;
    f.TotalActivitiesSucceed = won;
    stats->Player[side].insert_or_assign(id, f);
  }
  // Reads the object's own active flag, so it works while the panel has not been opened yet.
  bool Shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
  engine::Vector2 At(const engine::Ref<engine::Text>& t) { return t->gameObject()->rectTransform().anchoredPosition; }
};

// The goal bonus follows the number of goals OWNER scored, not the margin, and needs a win. With
// {10, 20}, one goal gives 0, two give 10 and three give 20, though each of those wins is by one
// goal; a 2-2 draw gives 0.
TEST_F(EndGameTest, OutcomesGoalBonusAndDailyCheck) {
  struct Case {
    int s0, s1;
    PlayerType winner;
    int goalBonus;
    std::string subject, winnerScore, loserScore;
  };
  const Case cases[] = {
      {2, 2, PlayerType::NONE, 0, "Draw", "2", "2"},
      {3, 2, PlayerType::OWNER, 20, "User won", "3", "2"},
      {2, 1, PlayerType::OWNER, 10, "User won", "2", "1"},
      {1, 0, PlayerType::OWNER, 0, "User won", "1", "0"},
      {1, 3, PlayerType::PROXY, 0, "Opponent won", "3", "1"},
  };
  scene->gameType = GameType::ranked;
  rewards.tickets = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.s0) + "-" + std::to_string(c.s1));
    // The recorders collect over the whole test, so they are emptied for each case to make the
    // counts below belong to one result.
    rewards.currency.clear();
    rewards.dailyChecks = 0;
    links.events.clear();
    Score(c.s0, c.s1);
    panel->SetGameResult();
    EXPECT_EQ(panel->goalBonus(), c.goalBonus);
    ASSERT_EQ(rewards.currency.size(), 1u);
    // For 3-2 the currency receives 5 + 20 = 25 in a single payment, while the label still reads
    // +5.
    EXPECT_EQ(rewards.currency[0], 5 + c.goalBonus) << "the bonus goes only to the currency";
    EXPECT_EQ(panel->_rewardTicketsText->text, "+5");
    EXPECT_EQ(rewards.dailyChecks, c.winner == PlayerType::OWNER ? 1 : 0);
    EXPECT_EQ(panel->_winnerScore->text, c.winnerScore);
    EXPECT_EQ(panel->_loserScore->text, c.loserScore);
    EXPECT_EQ(Shown(panel->_tiePanel), c.winner == PlayerType::NONE);
    EXPECT_EQ(Shown(panel->_ownerWinnerPanel), c.winner == PlayerType::OWNER);
    EXPECT_EQ(Shown(panel->_proxyWinnerPanel), c.winner == PlayerType::PROXY);
    // In a draw both names stand at the loser's position, since neither side matches the winner.
    EXPECT_EQ(At(panel->_ownerUsername),
              c.winner == PlayerType::OWNER ? panel->_winnerUsernamePosition : panel->_loserUsernamePosition);
    EXPECT_EQ(At(panel->_proxyUsername),
              c.winner == PlayerType::PROXY ? panel->_winnerUsernamePosition : panel->_loserUsernamePosition);
    ASSERT_EQ(links.events.size(), 1u);
    EXPECT_EQ(links.events[0][0], "MatchFinished");
    EXPECT_EQ(links.events[0][1], c.subject);
  }
  scene->gameType = GameType::friendly;
  Score(3, 0);
  rewards.dailyChecks = 0;
  panel->SetGameResult();
  EXPECT_EQ(rewards.dailyChecks, 0) << "the daily bonus check follows ranked wins only";
}

// The table's cups are changed by the punishment of 4 whatever their sign: 10 becomes +6 and -3
// becomes -7. The results build on each other, so OWNER goes from 120 to 130 and then to 136.
TEST_F(EndGameTest, CupsFollowTheTableAndADisconnectionCostsThePunishment) {
  // The panel reads the intentional disconnection from the MatchManager instance, so this test
  // creates one.
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  GameConfiguration::DisconnectPunishment(4);
  owner->setCups(120);
  proxy->setCups(150);
  rewards.cups = 10;
  Score(2, 0);
  panel->SetGameResult();
  EXPECT_EQ(rewards.cupsDifferences.back(), -30) << "OWNER's cups minus PROXY's";
  EXPECT_EQ(panel->_rewardCupsText->text, "+10");
  EXPECT_EQ(owner->cups(), 130);

  MatchManager::Instance()->intentDisconnect = true;
  panel->SetGameResult();
  EXPECT_EQ(panel->_rewardCupsText->text, "+6") << "also after a win";
  EXPECT_EQ(owner->cups(), 136);

  rewards.cups = -3;
  panel->SetGameResult();
  EXPECT_EQ(panel->_rewardCupsText->text, "-7");
  // A zero amount is written without a plus sign.
  EXPECT_EQ(panel->_rewardTicketsText->text, "0");
}

// The 3-0 win and the figure with two won duels would earn 20 and 7, but neither is paid when the
// result itself gives no cups or tickets. Writing the result and counting challenges do not depend
// on a reward.
TEST_F(EndGameTest, NoCupsAndNoTicketsChangeAndSaveNothing) {
  owner->setCups(120);
  Score(3, 0);
  Duels(PlayerType::OWNER, 5, 2, 2);
  rewards.mvpTickets = 7;
  panel->SetGameResult();
  EXPECT_EQ(owner->cups(), 120);
  EXPECT_TRUE(rewards.currency.empty()) << "the goal and MVP bonuses need cups or tickets of the result";
  EXPECT_EQ(rewards.saves, 0);
  EXPECT_EQ(links.events.size(), 1u) << "the result is still written";
  EXPECT_EQ(rewards.challengeCounts, 1);

  rewards.tickets = 1;
  // There is now a ticket to pay, so the missing save comes from the profile not being the local
  // player's.
  owner->isOwner = false;
  panel->SetGameResult();
  EXPECT_EQ(rewards.saves, 0) << "only the local player's own profile is rewarded";
}

// The order is most duels won, then fewest played, then lowest id, then OWNER's side. Six wins out
// of nine beat five out of five, so the success rate plays no part.
TEST_F(EndGameTest, MostValuableFigureOrdering) {
  GameConfiguration::figuresInfos().Set(12, MakeFigure(12, FigureType::FORWARD, "Vik"));
  struct Duel {
    PlayerType side;
    uint32_t id;
    int total, won;
  };
  struct Case {
    std::string name;
    std::vector<Duel> duels;
    PlayerType side;
    uint32_t id;
  };
  const auto O = PlayerType::OWNER, P = PlayerType::PROXY;
  const Case cases[] = {
      {"fewer duels for the same wins", {{O, 10, 8, 5}, {P, 12, 6, 5}}, P, 12},
      {"more wins first", {{O, 10, 9, 6}, {P, 12, 5, 5}}, O, 10},
      {"complete tie: lower id", {{O, 30, 4, 2}, {P, 12, 4, 2}}, P, 12},
      {"same figure on both sides: OWNER's", {{P, 12, 4, 2}, {O, 12, 4, 2}}, O, 12},
  };
  rewards.tickets = 1;
  rewards.mvpTickets = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stats->Player = {};
    mvps.seen.clear();
    rewards.currency.clear();
    for (const Duel& d : c.duels) Duels(d.side, d.id, d.total, d.won);
    // OWNER loses, which keeps the goal bonus out of the payment: 1 ticket plus 7 for the figure
    // makes 8 when the figure is OWNER's, and 1 otherwise.
    Score(0, 1);
    panel->SetGameResult();
    EXPECT_EQ(panel->_mvpPlayer, c.side);
    ASSERT_EQ(mvps.size(), 1u);
    EXPECT_EQ(mvps.seen[0]->playerType, c.side);
    EXPECT_TRUE(Shown(panel->_mvpArea));
    const bool mine = c.side == O;
    EXPECT_EQ(panel->_mvpRewardTickets->text, mine ? "+7" : "0");
    ASSERT_EQ(rewards.currency.size(), 1u);
    EXPECT_EQ(rewards.currency[0], mine ? 8 : 1);
    EXPECT_EQ(panel->_mvpUsername->text, mine ? "Alice" : "Bruno");
    // Ids 10 and 30 are not in the catalogue: the card is left blank, the rest stays.
    ASSERT_FALSE(rewards.cards.empty());
    EXPECT_EQ(rewards.cards.back() ? rewards.cards.back()->name : "blank", c.id == 12 ? "Vik" : "blank");
    EXPECT_EQ(panel->_mvpFigure != nullptr, c.id == 12);
  }
}

// With no duel recorded there is no event and no extra payment, so the currency gets 1 and not 8.
// The rest of the result still runs.
TEST_F(EndGameTest, NoDuelNoMostValuableFigure) {
  rewards.tickets = 1;
  rewards.mvpTickets = 7;
  Score(1, 1);
  panel->SetGameResult();
  EXPECT_FALSE(Shown(panel->_mvpArea));
  EXPECT_EQ(panel->_mvpPlayer, PlayerType::NONE);
  EXPECT_EQ(mvps.size(), 0u);
  ASSERT_EQ(rewards.currency.size(), 1u);
  EXPECT_EQ(rewards.currency[0], 1);
  EXPECT_EQ(links.events.size(), 1u);
  EXPECT_EQ(rewards.challengeCounts, 1);

  // A later result with a duel shows the area again.
  Duels(PlayerType::OWNER, 4, 1, 1);
  panel->SetGameResult();
  EXPECT_TRUE(Shown(panel->_mvpArea));
}

// A failure while counting challenges must not escape SetGameResult. The result event is already
// written by then, and the exception's text follows as a second event and an error in the log.
TEST_F(EndGameTest, MatchFinishedEventTextAndChallengeFailure) {
  scene->gameType = GameType::friendly;
  scene->AttachAIPlayer(AIDifficulty::hard);
  scene->opponentLeft = true;
  // Replaces the recorder installed by SetUp, so this one result meets a function that throws.
  ModelLinks::Current().checkActiveChallenges = [] { throw std::runtime_error("no list"); };
  Score(2, 1);
  panel->SetGameResult();
  ASSERT_EQ(links.events.size(), 2u);
  EXPECT_EQ(links.events[0][0], "MatchFinished");
  EXPECT_EQ(links.events[0][1], "User won");
  EXPECT_EQ(links.events[0][2], "Score: 2 / 1 Name: Owner:Alice / Proxy:Bruno USEDAI: True, opponentLeft:True Kind: friendly");
  EXPECT_EQ(links.events[1], (std::array<std::string, 3>{"ChallengeManagerEventError", "Error", "no list"}));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "ChallengeManagerEvent Error no list"));

}

// SetGameResult fills the reward texts for every kind of match, and Open empties them again when
// it is not ranked. The order of the two calls therefore matters.
TEST_F(EndGameTest, OpenEmptiesTheRewardAreaOutsideRankedMatches) {
  rewards.tickets = 3;
  rewards.cups = 2;
  Duels(PlayerType::OWNER, 4, 1, 1);
  rewards.mvpTickets = 1;
  for (GameType type : {GameType::ranked, GameType::training, GameType::friendly}) {
    SCOPED_TRACE(static_cast<int>(type));
    scene->gameType = type;
    panel->SetGameResult();
    panel->Open();
    const bool ranked = type == GameType::ranked;
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->_rewardTicketsText->text, ranked ? "+3" : "");
    EXPECT_EQ(panel->_rewardCupsText->text, ranked ? "+2" : "");
    EXPECT_EQ(panel->_mvpRewardTickets->text, ranked ? "+1" : "");
    EXPECT_EQ(panel->_rewardPanelImage->gameObject()->activeSelf(), ranked);
    EXPECT_EQ(panel->_rewardTicketsImage->gameObject()->activeSelf(), ranked);
    EXPECT_EQ(panel->_rewardCupImage->gameObject()->activeSelf(), ranked);
    EXPECT_EQ(panel->_mvpRewardTicketImage->gameObject()->activeSelf(), ranked);
    if (!ranked) {
      EXPECT_EQ(panel->_rewardPanelTitle->text, "");
      auto* translator = panel->_rewardPanelTitle->gameObject()->GetComponent<MirellFramework::TextTranslator>();
      ASSERT_TRUE(translator);
      // The title's translator is switched off as well, so that it does not write its text back
      // into the emptied title.
      EXPECT_FALSE(translator->enabled());
    }
    // No time has passed since Open, so the background is still at the start of its fade.
    EXPECT_FLOAT_EQ(panel->_backgroundEndgame->color.a, 0.01f);
    panel->Close();
  }
  panel->Open();
  panel->FadeTheBackground(0.5f);
  h.Advance(0.6);
  EXPECT_FLOAT_EQ(panel->_backgroundEndgame->color.a, 1.0f);
}

// One press sends the restart command, announces it in an event that carries the command, and
// withdraws the button. The label then depends on the match: a friendly one waits for the peer, a
// training one does not.
TEST_F(EndGameTest, RematchButtonAndItsCommand) {
  CommandLog<RestartGameCommand> restarts;
  EventLog<OnExecuteRestartGameCommand> announced;
  panel->Open();
  panel->ShowRematchButton(false);
  EXPECT_FALSE(panel->_rematchButton->gameObject()->activeSelf());
  panel->ShowRematchButton(true);
  EXPECT_TRUE(panel->_rematchButton->gameObject()->activeSelf());
  EXPECT_TRUE(panel->_rematchButton->interactable());

  panel->_rematchButton->Press();
  ASSERT_EQ(restarts.seen.size(), 1u);
  EXPECT_EQ(restarts.seen[0].playerType, PlayerType::OWNER);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced.seen[0]->command->playerType, PlayerType::OWNER);
  EXPECT_FALSE(panel->_rematchButton->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_rematchButton->interactable());
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "rematch"));
  // The click sound is counted after a frame step, not straight after the press.
  h.StepFrame();
  EXPECT_EQ(Played("FeedbackPressionSurLaFigurine"), 1);
  // With the texts loaded, the label shows its key's text.
  ApplicationController::Instance()->gameObject()->AddComponent<MirellFramework::LanguageManager>();
  h.StepFrame();
  // Turns the shown text back into its key, so the checks do not depend on the language. Text that
  // matches neither key is returned as it is and appears in the failure message.
  auto labelKey = [&] {
    const std::string shown = panel->_rematchButton->gameObject()->Find("Text")->GetComponent<engine::Text>()->text;
    for (const char* key : {"endGame_btn_rematch", "endGame_btn_waiting"})
      if (shown == MirellFramework::LanguageManager::Text(key)) return std::string(key);
    return shown;
  };
  panel->ShowRematchButton(true);
  panel->_rematchButton->Press();
  EXPECT_EQ(labelKey(), "endGame_btn_rematch") << "a training rematch waits for nobody";
  scene->gameType = GameType::friendly;
  panel->ShowRematchButton(true);
  panel->_rematchButton->Press();
  EXPECT_EQ(labelKey(), "endGame_btn_waiting") << "waiting for the peer";
  panel->ShowRematchButton(true);
  EXPECT_EQ(labelKey(), "endGame_btn_rematch") << "its normal label when shown again";

  // A departure on either side withdraws the button, and it is shown again before each event so
  // that the second side is really tested.
  for (PlayerType side : {PlayerType::PROXY, PlayerType::OWNER}) {
    panel->ShowRematchButton(true);
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnPlayerLeft>(side));
    EXPECT_FALSE(panel->_rematchButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->_rematchButton->interactable());
  }
}

// The next result after a departure must not offer a rematch with nobody on the other side.
TEST_F(EndGameTest, NoRematchOnceTheOpponentHasLeft) {
  scene->gameType = GameType::friendly;
  scene->opponentLeft = true;
  Score(1, 0);
  panel->SetGameResult();
  // Neither an explicit request to show the button nor the later Open may bring it back once
  // opponentLeft is set.
  panel->ShowRematchButton(true);
  panel->Open();
  EXPECT_FALSE(panel->_rematchButton->gameObject()->activeSelf());
  EXPECT_FALSE(panel->_rematchButton->interactable());
}

// The press sends one command to go back to the menu; the test checks the command and the log
// line, not the scene change.
TEST_F(EndGameTest, HomeButtonGoesBackToTheMenu) {
  CommandLog<GoBackToMenuCommand> back;
  panel->Open();
  panel->_homeButton->Press();
  EXPECT_EQ(back.seen.size(), 1u);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "return to menu"));
}

TEST_F(EndGameTest, MostValuableFigureCardGoesToTheMenusLayer) {
  std::vector<std::pair<UserPtr, FigurePtr>> shown;
  ModelLinks::Current().showFigureStatsCard = [&](const UserPtr& u, const FigurePtr& f) { shown.emplace_back(u, f); };
  // The figure has to be in the catalogue, because the card is opened with the catalogue's figure
  // and not with the duel record.
  GameConfiguration::figuresInfos().Set(9, MakeFigure(9, FigureType::GOALER));
  Duels(PlayerType::PROXY, 9, 3, 3);
  panel->SetGameResult();
  // The second result must replace the button's action and not add another, or one press would
  // open the card twice.
  panel->SetGameResult();
  panel->Open();
  panel->_mvpButton->Press();
  ASSERT_EQ(shown.size(), 1u) << "one action however often the result is shown";
  EXPECT_EQ(shown[0].first, proxy);
  EXPECT_EQ(shown[0].second->id, 9u);
}

// A league change caused by a result is held back until Open and then used up. Going from 90 to
// 110 cups changes the league and plays the sound once; going on from 110 to 115 does not, so the
// count stays at 1.
TEST_F(EndGameTest, TheResultsLeagueChangeShowsItsPopupWhenThePanelOpensAndTheBackgroundFadesIn) {
  scene->gameType = GameType::ranked;
  // League changes outside a result show nothing.
  owner->setCups(150);
  owner->setCups(90);
  rewards.cups = 20;
  Score(1, 0);
  panel->SetGameResult();
  EXPECT_EQ(owner->cups(), 110);
  EXPECT_EQ(Played("Acclamationdefoule"), 0) << "not before the panel opens";
  panel->Open();
  EXPECT_EQ(Played("Acclamationdefoule"), 1);
  EXPECT_NEAR(panel->_backgroundEndgame->color.a, 0.01f, 1e-3);
  // The extra 0.05 s takes the clock just past the end of the opening clip, where the background
  // must be fully opaque.
  h.Advance(EndGamePresentationPanel::kOpenSeconds + 0.05);
  EXPECT_NEAR(panel->_backgroundEndgame->color.a, 1.0f, 1e-3) << "with the opening clip";
  panel->Close();
  rewards.cups = 5;
  panel->SetGameResult();
  panel->Open();
  EXPECT_EQ(Played("Acclamationdefoule"), 1) << "no league change this time";
}

}  // namespace
