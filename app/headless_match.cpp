/*
 * Plays one seeded match without a session on a headless device. The constructor installs the
 * layers and services, applies the setup's times, builds the match scene and registers two users
 * with drawn teams. Start hands control to the scene's controller, and RunToEnd then alternates
 * device frames with Drive until the controller's loop state is finished or the frame limit is
 * reached. The random draws hang on the seed and on the order of these steps, so moving one can
 * change the match that a seed gives.
 */
#include "app/headless_match.h"

#include <algorithm>
#include <memory>

#include "app/boot.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/subscriptions.h"
#include "framework/services/sound_manager.h"
#include "match/flow/ai_player.h"
#include "match/flow/game_state_controller.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "platform/engine/device.h"
#include "platform/engine/random.h"

namespace headless {

// Counts the end events instead of setting a flag, so a match that ends twice shows as 2.
struct HeadlessMatch::Watch : MirellFramework::IEventHandler<EndGameEvent> {
  int ends = 0;
  MirellFramework::Subscriptions subscriptions;
  Watch() { subscriptions.Subscribe<EndGameEvent>(this); }
  void Handle(EndGameEvent&) override { ++ends; }
};

namespace {

// A team of the catalogue's figures of one type each, drawn with `random` among the cheapest
// quarter so that a full board fits the points budget.
std::vector<FigurePtr> DrawTeam(engine::Random& random, const MatchSetup& setup) {
  std::vector<FigurePtr> team;
  const auto& catalogue = GameConfiguration::figuresInfos();
  // The three types draw from one generator in this order, so changing it changes the teams of a
  // given seed.
  for (auto [type, count] : {std::pair{FigureType::FORWARD, setup.forwards}, std::pair{FigureType::DEFENDER, setup.defenders},
                             std::pair{FigureType::GOALER, setup.goalies}}) {
    std::vector<FigurePtr> pool;
    for (const FigurePtr& figure : catalogue.Values())
      if (figure && figure->figuretype == type) pool.push_back(figure);
    // Equal points are ordered by id, which makes the pool independent of the catalogue's own
    // order; otherwise one seed could give different teams.
    std::sort(pool.begin(), pool.end(), [](const FigurePtr& a, const FigurePtr& b) {
      return a->points != b->points ? a->points < b->points : a->id < b->id;
    });
    // With 40 forwards and 5 wanted, the 10 cheapest stay; with 12, a quarter is only 3, so the 5
    // cheapest stay.
    pool.resize(std::max<size_t>(static_cast<size_t>(count), pool.size() / 4));
    for (int i = 0; i < count && !pool.empty(); ++i) {
      size_t at = random.Range(0, static_cast<int>(pool.size()));
      team.push_back(pool[at]);
      // A drawn figure leaves the pool, so the same entry is not drawn twice for one team.
      pool.erase(pool.begin() + static_cast<long>(at));
    }
  }
  return team;
}

}  // namespace

HeadlessMatch::HeadlessMatch(engine::HeadlessDevice& device, const MatchSetup& setup) : device_(device), setup_(setup) {
  engine::Device& d = device_.device();
  d.shuffleRandom().InitState(setup.seed);
  // The computer player gets a seed different from the shuffle's but still fixed by the setup:
  // seed 1 gives 0x9E3779B8.
  AIPlayer::SetRandomSeed(setup.seed ^ 0x9E3779B9u);
  // No session: the backend's slots stay empty.
  boot::InstallLayers(false);
  engine::GameObject::Create("ApplicationController")->AddComponent<MirellFramework::ApplicationController>();
  engine::GameObject::Create("SoundManager")->AddComponent<MirellFramework::SoundManager>();
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  GameConfiguration::instance();
  if (setup.catalogue) GameConfiguration::GetFigures(*setup.catalogue);
  else GameConfiguration::GetFigures();
  // One setup value covers both the placing turns and the game turns; 0 leaves both as configured.
  if (setup.turnSeconds > 0) {
    GameConfiguration::gameTurnDurationInSeconds(setup.turnSeconds);
    GameConfiguration::placingTurnDurationInSeconds(setup.turnSeconds);
  }
  if (setup.matchSeconds > 0) GameConfiguration::gameMaxDurationInSeconds(setup.matchSeconds);
  if (setup.messageSeconds > 0) GameConfiguration::instance().GameMessageDuration(setup.messageSeconds);
  // No arena zoom: a headless match keeps the presentation's own timing.
  objects_ = BuildMatchScene(false);
  objects_.scene->gameType = setup.gameType;

  // Both teams come from this one generator, OWNER's first, so PROXY's draw continues the sequence
  // instead of repeating it.
  engine::Random teams(setup.seed);
  auto& registry = MirellFramework::ApplicationController::Registry();
  auto owner = std::make_shared<User>(std::string("owner") + std::to_string(setup.seed));
  owner->isOwner = true;
  owner->setDisplayName("Alice");
  owner->ownedFigures = DrawTeam(teams, setup);
  auto proxy = std::make_shared<User>(std::string("proxy") + std::to_string(setup.seed));
  proxy->setDisplayName("Bruno");
  proxy->ownedFigures = DrawTeam(teams, setup);
  // Every required tutorial is seen: a plain training match.
  for (const UserPtr& user : {owner, proxy}) {
    user->SetTutorials(Tutorials::required | Tutorials::dices | Tutorials::xDice);
    user->AddSeenTutorialStep(TutorialSteps::allRequired);
  }
  registry.Register(owner, "OWNER", true);
  registry.Register(proxy, "PROXY", true);
  GameCore::GameReset();
  // Subscribed last, so only end events from here on are counted.
  watch_ = new Watch();
}

HeadlessMatch::~HeadlessMatch() { delete watch_; }

void HeadlessMatch::Start() {
  // Only a training match puts the computer in PROXY's place, and it must be there before the
  // controller starts.
  if (setup_.gameType == GameType::training) objects_.scene->ReplacePlayerByAI(setup_.difficulty);
  objects_.scene->StartController();
}

bool HeadlessMatch::ended() const {
  GameSceneManager* scene = objects_.scene;
  // Before the controller exists the match counts as not ended.
  return scene && scene->controller && scene->controller->gameLoopState->isFinished();
}

int HeadlessMatch::endEvents() const { return watch_->ends; }

bool DriveOwner(GameTimer* timer, float decisionSeconds) {
  if (decisionSeconds <= 0 || !timer || !timer->timedActionEnabled()) return false;
  if (timer->_currentPlayerType != PlayerType::OWNER) return false;
  // Time passed is duration minus time left: a 30 s turn with 27 s left has run 3 s, so a decision
  // time of 5 waits and one of 3 settles it.
  if (timer->_currentTimedActionDuration - timer->timedActionTimeLeft() < decisionSeconds) return false;
  TimedActionTimeOutCommand command;
  MirellFramework::ApplicationController::Commands().Execute(command);
  return true;
}

void HeadlessMatch::Drive() { DriveOwner(objects_.timer, setup_.ownerDecisionSeconds); }

int HeadlessMatch::RunToEnd(int maxFrames) {
  int frames = 0;
  while (!ended() && frames < maxFrames) {
    device_.StepFrame();
    Drive();
    ++frames;
  }
  // A result equal to maxFrames does not tell whether the match ended; ended() does.
  return frames;
}

uint64_t HeadlessMatch::Checksum() const {
  // FNV-1a over the final state's text.
  uint64_t h = 1469598103934665603ull;
  // Each byte is mixed into the running hash, so the order of the calls below is part of the
  // result.
  auto mix = [&h](const std::string& text) {
    for (unsigned char c : text) {
      h ^= c;
      h *= 1099511628211ull;
    }
  };
  GameCore& core = GameCore::instance();
  for (const auto& [position, figure] : core.figuresPositions)
    mix(ToString(position) + "=" + (figure ? std::to_string(figure->id) : "-") + ";");
  mix(std::to_string(core.scores[0]) + ":" + std::to_string(core.scores[1]));
  mix(ToString(core.currentPuckPosition()));
  // Without a recorded match the hash covers only the board, the scores and the puck.
  if (!MatchManager::matchEntities().empty()) {
    MatchObject& match = MatchManager::GetCurrentMatch();
    mix(match.SkillsToString());
    mix(match.BoardToString());
  }
  return h;
}

}  // namespace headless
