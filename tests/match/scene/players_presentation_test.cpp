/*
 * Runs the panel that presents both players before a match and checks its cards, its timing and
 * the start commands it gives out. ShowPlayersInfos fills the cards from the profiles and the game
 * type. GameSceneLoadingDone starts the timed part, in which the cards slide in, an arena zoom may
 * play and the shares are then executed as StartGameCommand. One log catches the executed commands
 * and another the announced local share. The game type and opponentLeft must be set before a
 * start, since they decide how many shares this device executes.
 */
#include "match/scene/players_presentation_panel.h"

#include <gtest/gtest.h>

#include "framework/services/language_manager.h"
#include "../flow/match_scene_fixture.h"

namespace {

using MirellFramework::ApplicationController;

// Keeps copies of the executed commands in order. The tests rely on that order: the owner's share
// is first and the opponent's second.
struct StartLog : MirellFramework::ICommandHandler<StartGameCommand> {
  std::vector<StartGameCommand> seen;
  StartLog() { ApplicationController::Commands().RegisterHandler<StartGameCommand>(this); }
  ~StartLog() override {
    // TearDown runs before this member is destroyed, so there may be no current device left to
    // unregister from.
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<StartGameCommand>(this);
  }
  void Execute(StartGameCommand& c) override { seen.push_back(c); }
};

class PresentationTest : public MatchSceneTest {
 protected:
  PlayersPresentationPanel* panel = nullptr;
  StartLog starts;
  EventLog<OnExecuteStartGameCommand> announced;

  void SetUp() override {
    MatchSceneTest::SetUp();
    panel = PlayersPresentationPanel::Create(engine::ui::CreateCanvas("Panels")->gameObject());
  }
  double Now() { return h->time().time(); }
  // Opens the panel, starts its tasks and runs until the first share of this start is executed;
  // the seconds that took.
  double RunStart() {
    // Emptied first, so that the wait below ends on a command of this start and not on one left by
    // an earlier start in the same test.
    starts.seen.clear();
    announced.seen.clear();
    panel->Open();
    panel->ShowPlayersInfos();
    // Taken just before the tasks start, so the result leaves out the opening of the panel and the
    // filling of the cards.
    double start = Now();
    panel->GameSceneLoadingDone();
    // The 20 s are an upper limit: a start that does not come fails here instead of waiting on.
    EXPECT_TRUE(RunUntil([&] { return !starts.seen.empty(); }, 20));
    return Now() - start;
  }
  // An arena whose zoom clip lasts one second.
  void AddArena() {
    auto* arena = engine::GameObject::Create("Arena")->AddComponent<engine::Animation>();
    arena->AddClip(engine::AnimationClip::Builder(PlayersPresentationPanel::kArenaClip)
                       .Tween("", engine::TweenProperty::ScaleX, 1, 1.2f, 0, 1)
                       .Build(),
                   PlayersPresentationPanel::kArenaClip);
    // The zoom depends on this component, so a test that wants it calls AddArena before RunStart.
    // Without it the start takes 5 s.
    panel->_arenaAnimationComponent = arena;
  }
};

TEST_F(PresentationTest, CardsAndTheMatchLeagueIsTheHigherOfTheTwo) {
  // 300 cups give league 3 and 500 give league 5. The match shows LEAGUE 3, so the smaller number
  // is the higher league.
  ModelLinks::Current().leagueNumber = [](int cups) { return cups / 100; };
  auto* languages = engine::GameObject::Create("Languages")->AddComponent<MirellFramework::LanguageManager>();
  languages->LoadLanguageFile(Languages::en);
  owner->setCups(300);
  proxy->setCups(500);
  owner->setIcon(Logo::club07);
  proxy->setBanner(Banner::gold);
  auto logo = std::make_shared<engine::Sprite>();
  auto gold = std::make_shared<engine::Sprite>();
  // The key ends in the name of the enum value; for the banner on the opponent's card, Proxy is
  // added to it.
  h->resources().Provide<engine::Sprite>("iconTeamLogo/club07", logo);
  h->resources().Provide<engine::Sprite>("banners/goldProxy", gold);
  // Noted before the cards are filled, to prove later that the owner's banner was not replaced.
  auto defaultBanner = panel->_localBanner->sprite;

  const std::pair<GameType, std::string> types[] = {{GameType::training, "TRAINING MATCH"},
                                                    {GameType::ranked, "RANKED MATCH"},
                                                    {GameType::friendly, "FRIENDLY MATCH"}};
  for (const auto& [type, text] : types) {
    scene->gameType = type;
    panel->ShowPlayersInfos();
    EXPECT_EQ(panel->_typeOfGame->text, text);
  }
  EXPECT_EQ(panel->_leagueLevel->text, "LEAGUE 3");
  EXPECT_EQ(panel->_leagueName->text, "Major League");
  EXPECT_EQ(panel->_localTeam->text, "Alice");
  EXPECT_EQ(panel->_localCups->text, "300");
  EXPECT_EQ(panel->_localLeague->text, "LEAGUE 3");
  EXPECT_EQ(panel->_opponentTeam->text, "Bruno");
  EXPECT_EQ(panel->_opponentCups->text, "500");
  EXPECT_EQ(panel->_opponentLeague->text, "LEAGUE 5");
  EXPECT_EQ(panel->_localLogo->sprite, logo);
  EXPECT_EQ(panel->_opponentBanner->sprite, gold);
  EXPECT_EQ(panel->_localBanner->sprite, defaultBanner) << "the basic banner keeps the card's own picture";
  EXPECT_FALSE(h.capture().Contains(engine::LogLevel::Error, "iconTeamLogo")) << "a missing picture is quiet";
}

TEST_F(PresentationTest, TrainingMatchExecutesBothSharesAfterFiveSecondsFromTheShuffleGenerator) {
  h->shuffleRandom().InitState(uint32_t{77});
  // A second generator with the same seed gives the same draws in the same order. A draw added to
  // or removed from the panel's start shifts the sequence and breaks the seeds expected below.
  engine::Random replica(uint32_t{77});
  scene->gameType = GameType::training;

  EXPECT_NEAR(RunStart(), 5.0, h.frameSeconds() + 1e-6);
  // RunStart returns as soon as it sees the first command, so two entries mean that both shares
  // were executed together.
  ASSERT_EQ(starts.seen.size(), 2u);
  // Two pitches (skating, crowd), then the two shares.
  replica.NextUInt32();
  replica.NextUInt32();
  EXPECT_EQ(starts.seen[0].playerType, PlayerType::OWNER);
  // The shift drops one bit so that the unsigned draw fits a non-negative int: 4294967295 becomes
  // 2147483647.
  EXPECT_EQ(starts.seen[0].randomSeedValue, static_cast<int>(replica.NextUInt32() >> 1));
  EXPECT_EQ(starts.seen[1].playerType, PlayerType::PROXY);
  EXPECT_EQ(starts.seen[1].randomSeedValue, static_cast<int>(replica.NextUInt32() >> 1));
  ASSERT_EQ(announced.size(), 1u) << "only the local share is announced";
  EXPECT_EQ(announced.seen[0]->command->playerType, PlayerType::OWNER);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FALSE(panel->firstGame);
  EXPECT_EQ(Played("VORA_Crowd_Start_Game"), 1);
  EXPECT_EQ(Played("ICE_SKATING_Short_02_mono"), 1);
}

TEST_F(PresentationTest, OnlineSharesDependOnTheOpponent) {
  struct Case {
    GameType type;
    bool opponentLeft;
    size_t shares;
  };
  // The device executes the second share itself when no opponent is there to send one: in
  // training, or after the opponent has left.
  for (const Case& c : {Case{GameType::friendly, false, 1}, Case{GameType::ranked, false, 1},
                        Case{GameType::ranked, true, 2}, Case{GameType::training, false, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    scene->gameType = c.type;
    scene->opponentLeft = c.opponentLeft;
    RunStart();
    EXPECT_EQ(starts.seen.size(), c.shares);
    ASSERT_EQ(announced.size(), 1u);
    // The announced command has to carry the seed that was executed here, so that a listener gets
    // the same number and not a new draw.
    EXPECT_EQ(announced.seen[0]->command.get()->randomSeedValue, starts.seen[0].randomSeedValue);
    EXPECT_GE(starts.seen[0].randomSeedValue, 0);
  }
}

TEST_F(PresentationTest, RankedStartClearsTheEndOfGameMarkAndTellsTheNetwork) {
  int started = 0;
  ModelLinks::Current().gameStarted = [&] { ++started; };
  // The friendly match runs first and must leave this mark in place, so its removal afterwards
  // comes from the ranked start. The key itself has to go; a value of 0 would not pass.
  h->settings().SetInt("EndGameDone", 1);
  scene->gameType = GameType::friendly;
  RunStart();
  EXPECT_TRUE(h->settings().HasKey("EndGameDone"));
  EXPECT_EQ(started, 0);
  scene->gameType = GameType::ranked;
  RunStart();
  EXPECT_FALSE(h->settings().HasKey("EndGameDone"));
  EXPECT_EQ(started, 1);
}

TEST_F(PresentationTest, ArenaZoomOnlyForTheFirstMatchOfTheScene) {
  AddArena();
  EXPECT_NEAR(RunStart(), 6.0, h.frameSeconds() + 1e-6) << "3 s, the one-second zoom, 2 s";
  EXPECT_FALSE(panel->_arenaAnimationComponent->isPlaying());
  // The arena is still set, but firstGame is false after the first start, so the second of zoom is
  // left out.
  EXPECT_NEAR(RunStart(), 5.0, h.frameSeconds() + 1e-6) << "a rematch has no zoom";
  EXPECT_FALSE(panel->_arenaAnimationComponent->isPlaying());
}

TEST_F(PresentationTest, CardsSlideInAndRest) {
  panel->Open();
  panel->GameSceneLoadingDone();
  // No frame has run since the start, so both cards must already stand at their starting points
  // and not at their resting places.
  EXPECT_EQ(panel->_opponentPanel->rectTransform().anchoredPosition.x, panel->opponentStart);
  EXPECT_EQ(panel->_localPanel->rectTransform().anchoredPosition.x, panel->localStart);
  const float y = panel->_localPanel->rectTransform().anchoredPosition.y;
  // (seconds since the start, share of the way), within about a frame's movement: still for
  // 0.25 s, then 0.35 s of sliding.
  const std::pair<double, float> timeline[] = {{0.2, 0}, {0.25 + 0.175, 0.5f}, {0.25 + 0.28, 0.8f}};
  double now = 0;
  // The slide is linear: 0.175 s of 0.35 s is half the way, and 0.28 s is 0.8 of it.
  for (auto [at, share] : timeline) {
    // The times count from the start, while Advance takes a step, so the time already passed is
    // subtracted.
    h.Advance(at - now);
    now = at;
    const float opponent = panel->_opponentPanel->rectTransform().anchoredPosition.x;
    const float local = panel->_localPanel->rectTransform().anchoredPosition.x;
    // Dividing by the whole distance gives the share of the way whichever direction the card
    // travels.
    EXPECT_NEAR((opponent - panel->opponentStart) / (panel->opponentEnd - panel->opponentStart), share, 0.08) << at;
    EXPECT_NEAR((local - panel->localStart) / (panel->localEnd - panel->localStart), share, 0.08) << at;
  }
  // Goes on to 0.6 s, the wait of 0.25 s plus the slide of 0.35 s, and two frames further so that
  // the last movement has been applied.
  h.Advance(0.25 + 0.35 + 2 * h.frameSeconds() - now);
  EXPECT_FLOAT_EQ(panel->_opponentPanel->rectTransform().anchoredPosition.x, panel->opponentEnd) << "arrived after 0.35 s";
  EXPECT_FLOAT_EQ(panel->_localPanel->rectTransform().anchoredPosition.x, panel->localEnd);
  // The slide may change x alone, so the height noted before it has to be the same.
  EXPECT_EQ(panel->_localPanel->rectTransform().anchoredPosition.y, y);
  EXPECT_EQ(Played("VORA_Crowd_Ambiance"), 1);
  // Runs on until the shares are executed, because the background and the start effect have to be
  // hidden by then.
  RunUntil([&] { return !starts.seen.empty(); });
  EXPECT_FALSE(panel->gameObject()->Find("bg")->activeSelf());
  EXPECT_FALSE(panel->_gameStartVFX->activeSelf());
}

}  // namespace
