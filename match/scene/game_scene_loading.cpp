// The loading of the match scene: the parameters, the arena, the opponent search, the computer
// opponent and the start of the controller.

#include <cstdlib>
#include <memory>

#include "framework/core/extensions.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/flow/game_state_controller.h"
#include "match/model/game_configuration.h"
#include "match/model/model_links.h"
#include "match/model/team_generator.h"
#include "match/model/user.h"
#include "match/scene/communication_manager.h"
#include "match/scene/game_parameters.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/loading_screen_game.h"
#include "match/scene/main_hud_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;

// Range leaves out its upper bound for integers, so Range(0, size) is a valid index into a list
// that is not empty, and Range(6, 8) gives 6 or 7.
engine::Random& Draws() { return engine::Device::Current().shuffleRandom(); }

User* Owner() { return ApplicationController::Registry().Resolve<User>("OWNER"); }

std::string GameTypeText(GameType type) { return std::to_string(static_cast<int>(type)); }

// The figures of the catalogue with these ids, in order; other ids are skipped.
template <class Ids>
void AddCatalogueFigures(const Ids& ids, std::vector<FigurePtr>& figures) {
  const auto& catalogue = GameConfiguration::figuresInfos();
  for (auto id : ids) {
    // Tested before the cast: -1 would otherwise turn into 4294967295 and be looked up as an id.
    if (id < 0) continue;
    if (FigurePtr f = catalogue.Find(static_cast<uint32_t>(id))) figures.push_back(f);
  }
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The word after the number keeps the leagues apart: league1trainer is no prefix of
// league10trainer.
std::string TrainerPrefix(int league) { return "league" + std::to_string(league) + "trainer"; }

}  // namespace

void GameSceneManager::SetMessage(const std::string& translationKey) { LoadingMessage = LanguageManager::Text(translationKey); }

// Builds a list in which each arena number stands as often as its weight, then picks an index from
// the seed, the owner's randomNumber or a draw. With a seed the two numbers are added, so both
// devices reach the same index whichever side they compute it from, as long as their lists agree.
// For 5 and 9 the sum is 14, which in the default list of seven is index 0, arena 1.
int GameSceneManager::CalculateArenaImage(std::optional<int> seed) {
  std::vector<int> arenas;
  const auto& config = GameConfiguration::instance().ArenaConfig;
  for (const auto& [name, weight] : config) {
    if (weight < 1) continue;
    std::string digits;
    for (char c : name)
      if (c >= '0' && c <= '9') digits += c;
    // A name such as arena12 gives 12. The limit of nine digits keeps the value within an int for
    // atoi.
    if (digits.empty() || digits.size() > 9) continue;
    int number = std::atoi(digits.c_str());
    if (number < 1) continue;
    arenas.insert(arenas.end(), static_cast<size_t>(weight), number);
  }
  // Keeps the list from being empty, so the modulo and the final lookup work even without a usable
  // configuration.
  if (arenas.empty()) arenas = {1, 2, 3, 4, 5, 6, 7};
  const auto count = static_cast<int64_t>(arenas.size());
  User* owner = Owner();
  int r = owner ? owner->randomNumber : 0;
  const int rBefore = r;
  int64_t sum = 0;
  int64_t index;
  if (seed) {
    // The sum wraps in 32 bits as on the peer; its absolute value is taken in 64 bits.
    sum = std::llabs(static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(r) + static_cast<uint32_t>(*seed))));
    // -1 marks a seed below 1 as unusable, and the range test further down replaces it by a draw.
    index = *seed >= 1 ? sum % count : -1;
    r = 0;
  } else if (r >= 1) {
    index = r % count;
    r = 0;
  } else {
    index = Draws().Range(0, static_cast<int32_t>(count));
  }
  if (index < 0 || index >= count) index = Draws().Range(0, static_cast<int32_t>(count));
  // The number is used up: it goes back as 0, so a later call without a seed draws at random
  // unless a new number has been set.
  if (owner) owner->randomNumber = r;
  engine::LogError("arenaIndex:" + std::to_string(index) + " " + std::to_string(arenas.size()) + " " + std::to_string(count) +
                   " " + std::to_string(config.size()) + " " + std::to_string(seed.value_or(0)) + " " +
                   std::to_string(rBefore) + " " + std::to_string(sum));
  return arenas[static_cast<size_t>(index)];
}

// Sets the rink before the early return, so it follows the arena even when there is no arena
// image. A picture that does not load leaves the one in place. For arena 3 the top part comes from
// Arenas/arena3/arenaTop.
void GameSceneManager::ShowArena(int arenaNumber, bool mainThroughCache) {
  if (engine::GameObject* rink = _iceRink.Get()) rink->SetActive(IsIceRinkEnable(arenaNumber));
  engine::Image* arena = _arenaImage.Get();
  if (!arena) return;
  const std::string folder = "Arenas/arena" + std::to_string(arenaNumber) + "/";
  std::shared_ptr<engine::Sprite> main = mainThroughCache
                                             ? MirellFramework::ResourcesCache::Load<engine::Sprite>(folder + "arena")
                                             : engine::Device::Current().resources().Load<engine::Sprite>(folder + "arena");
  if (main) arena->sprite = main;
  for (const char* part : {"top", "bottom"}) {
    engine::GameObject* child = arena->gameObject()->Find(part);
    auto* image = child ? child->GetComponent<engine::Image>() : nullptr;
    if (!image) continue;
    std::string path = folder + (std::string(part) == "top" ? "arenaTop" : "arenaBottom");
    if (auto sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>(path)) image->sprite = sprite;
  }
}

void GameSceneManager::StopWaitingForOpponent() {
  // An id of 0 means that no listener is registered, so a repeated call does nothing.
  if (_opponentFoundId == 0) return;
  if (auto& remove = ModelLinks::Current().removeOpponentFound) remove(_opponentFoundId);
  _opponentFoundId = 0;
}

// Runs as a coroutine and reports its end by setting LoadingProgress to 1. Training and local test
// matches get there without waiting; the others subscribe, enter the network game and check each
// frame for an opponent, for UseAI or for a cancel. OnLoadSceneCompleted then settles who the
// opponent is.
engine::Task GameSceneManager::Load() {
  if (auto* ui = MirellFramework::UI::UIManager::Current()) ui->ScanForPanels();
  CommunicationManager::ResetEmoticonsChannel();

  LoadingScreenGame* screen = LoadingScreenGame::CurrentOrNull();
  if (screen) {
    engine::GameObject* root = screen->gameObject();
    if (auto* button = root->GetComponentInChildren<engine::Button>(true)) {
      // The click handler may outlive this manager, so it holds a reference that it can check
      // instead of a bare this.
      engine::Ref<GameSceneManager> self(this);
      button->onClick.AddListener([self] {
        if (GameSceneManager* m = self.Get()) m->_cancel = true;
      });
    }
  }

  const MirellFramework::SceneTransition* transition = ApplicationController::CurrentTransition();
  GameParameters parameters(GameType::training, AIDifficulty::medium, "", "");
  if (transition) {
    // The parameter may arrive as a shared pointer or as a plain value. The pointer form of
    // any_cast gives null for another type instead of throwing, so the medium training match set
    // above stands in all other cases.
    if (auto* shared = std::any_cast<std::shared_ptr<GameParameters>>(&transition->parameter); shared && *shared)
      parameters = **shared;
    else if (auto* plain = std::any_cast<GameParameters>(&transition->parameter))
      parameters = *plain;
  }
  gameType = parameters.gameType;
  if (screen) screen->UpdateGameTypeText(gameType);
  gameRoomName = parameters.RoomName;
  gameMessageLoading = parameters.Message;

  if (auto& hold = ModelLinks::Current().holdDataSaves) hold();
  isStarted = false;
  if (auto& ended = ModelLinks::Current().menuEnded) ended();

  if (gameType == GameType::training || GameConfiguration::localTestMode()) {
    if (gameType == GameType::training) {
      ReplacePlayerByAI(parameters.aiDifficulty);
      ShowArena(CalculateArenaImage(), true);
      User* owner = Owner();
      if (owner && !owner->HasSeenTutorial(Tutorials::required)) {
        owner->ResetSeenRequiredTutorials();
        isTutorial = true;
        engine::LogInfo("the tutorial match: the player has not seen the required tutorial");
      }
    }
    LoadingProgress = 1;
    co_return;
  }

  SetMessage(gameType == GameType::friendly ? gameMessageLoading : "loading_message_searching");
  // Subscribes before enterGame, so that an opponent reported during that call is not missed.
  if (auto& add = ModelLinks::Current().addOpponentFound) {
    engine::Ref<GameSceneManager> self(this);
    _opponentFoundId = add([self](const std::shared_ptr<User>& user) {
      if (GameSceneManager* m = self.Get()) m->OnOpponentFound(user);
    });
  }
  engine::LogInfo("gametype gamescene" + GameTypeText(gameType));
  if (auto& enter = ModelLinks::Current().enterGame) enter(gameRoomName, gameType);

  for (;;) {
    if (_opponentFound || UseAI()) break;
    if (_cancel) {
      engine::LogInfo("Exit here " + GameTypeText(gameType));
      if (auto& leave = ModelLinks::Current().leaveNetworkGame) leave();
      MirellFramework::SceneTransition menu({"Menu"});
      ApplicationController::Commands().Execute(menu);
      break;
    }
    co_await engine::NextFrame{};
  }
  // Reached after a cancel too; OnLoadSceneCompleted then sees _cancel and starts nothing.
  LoadingProgress = 1;
}

// Ends the wait in Load through _opponentFound and gives up the subscription. The opponent's
// randomNumber serves as the seed that leads both devices to the same arena.
void GameSceneManager::OnOpponentFound(const std::shared_ptr<User>& user) {
  if (!user) return;
  opponent = user;
  if (auto& write = ModelLinks::Current().writeEvent)
    write("OpponentFound", user->displayName() + "[" + user->username.value_or("") + "]", std::to_string(user->cups()));
  _opponentFound = true;
  StopWaitingForOpponent();
  opponentLeft = false;
  engine::LogInfo("Opponent found:" + user->ToString());
  ShowArena(CalculateArenaImage(user->randomNumber), false);
}

// Picks the team first, then the name, icon and cups. When catalogue bundles match the league, and
// outside local test mode, the team is a random one or one of those bundles, depending on the
// TeamGenerator setting for the game type. Otherwise it comes from the custom ids, else from a
// scripted user, else from a random team.
std::shared_ptr<User> GameSceneManager::BuildComputerOpponent(int league) {
  const bool localTest = GameConfiguration::localTestMode();
  std::vector<FigurePtr> figures;
  bool randomTeam = gameType == GameType::ranked     ? TeamGenerator::IsAIRandomTeamRaking()
                    : gameType == GameType::training ? TeamGenerator::IsAIRandomTraining()
                                                     : false;
  User* owner = Owner();
  const bool tutorialSeen = owner && owner->HasSeenTutorial(Tutorials::required);
  std::vector<int> custom;
  if (auto& playersAI = ModelLinks::Current().playersAI) custom = playersAI();

  std::vector<CatalogItemInfo> bundles;
  // Custom ids rule the catalogue out: bundles stays empty and the local branch below uses the
  // ids.
  if (auto& catalog = ModelLinks::Current().catalog; catalog && custom.empty()) {
    if (auto items = catalog()) {
      std::vector<std::string> prefixes;
      // League 4 looks for the trainers of leagues 3, 4 and 5, league 1 for those of 1 to 3, and
      // league 8 or a value outside the range for those of 8 alone.
      if (league == 1)
        prefixes = {TrainerPrefix(1), TrainerPrefix(2), TrainerPrefix(3)};
      else if (league >= 2 && league <= 7)
        prefixes = {TrainerPrefix(league - 1), TrainerPrefix(league), TrainerPrefix(league + 1)};
      else
        prefixes = {TrainerPrefix(8)};
      const bool starterPacks = league == 8 && tutorialSeen;
      for (const CatalogItemInfo& item : *items) {
        bool match = starterPacks && StartsWith(item.DisplayName, "StarterPack");
        for (const std::string& prefix : prefixes) match = match || StartsWith(item.ItemId, prefix);
        if (match) bundles.push_back(item);
      }
    }
  }

  if (!bundles.empty() && !localTest) {
    if (randomTeam) {
      std::vector<FigurePtr> team;
      if (league == 8) {
        team = TeamGenerator::GetRandomTeam(8, true);
      } else if (league == 7) {
        team = TeamGenerator::GetRandomTeam(Draws().Range(6, 8), true);
      } else if (league == 1) {
        bool hardTeam = false;
        team = TeamGenerator::GetLeague1Team(hardTeam, true);
      } else {
        team = TeamGenerator::GetRandomTeam(true);
      }
      figures.insert(figures.end(), team.begin(), team.end());
      // The drawn team may rank in another league than the one asked for. The cups and a training
      // name then follow the team's rank; a result below 1 keeps the league.
      int rank = TeamGenerator::RankTeam(figures, false, true);
      if (rank >= 1) league = rank;
    } else {
      engine::LogInfo("Figures from playfab trainer");
      const CatalogItemInfo& bundle = bundles[static_cast<size_t>(Draws().Range(0, static_cast<int32_t>(bundles.size())))];
      engine::LogInfo("Figures from playfab trainer:" + bundle.DisplayName + bundle.ItemId);
      const auto& catalogue = GameConfiguration::figuresInfos();
      // Ids that are not decimal numbers or not in the catalogue are passed over, so the team can
      // be smaller than the bundle.
      for (const std::string& id : bundle.BundledItems)
        if (auto figureId = MirellFramework::ParseDecimalId(id))
          if (FigurePtr f = catalogue.Find(*figureId)) figures.push_back(f);
    }
  } else {
    engine::LogInfo("Figures from local trainer");
    const int ownerLeague = owner ? owner->league() : league;
    auto users = engine::Device::Current().resources().LoadAllJson("TrainningUsers/league" + std::to_string(ownerLeague));
    if (!custom.empty()) {
      AddCatalogueFigures(custom, figures);
    } else if (!users.empty()) {
      const nlohmann::json& user = *users[static_cast<size_t>(Draws().Range(0, static_cast<int32_t>(users.size())))].second;
      std::vector<int64_t> ids;
      // A missing list gives an empty team; entries that are negative, fractional or text are
      // skipped.
      if (auto it = user.find("ownedFigureIDs"); it != user.end() && it->is_array())
        for (const auto& id : *it)
          if (id.is_number_unsigned()) ids.push_back(id.get<int64_t>());
      AddCatalogueFigures(ids, figures);
    } else {
      // Without scripted users the opponent still gets a team.
      engine::LogError("No scripted computer user in TrainningUsers/league" + std::to_string(ownerLeague) +
                       ": the computer opponent plays a random team");
      figures = TeamGenerator::GetRandomTeam(true);
    }
  }

  auto ai = std::make_shared<User>(std::string("noname"));
  if (gameType == GameType::ranked && !GameConfiguration::instance().RankingGameAIName.empty()) {
    const auto& names = GameConfiguration::instance().RankingGameAIName;
    engine::LogInfo("List of name:" + std::to_string(names.size()));
    const std::string& name = names[static_cast<size_t>(Draws().Range(0, static_cast<int32_t>(names.size())))];
    ai->username = name;
    ai->setDisplayName(name);
    ai->setIcon(static_cast<Logo>(Draws().Range(1, 38)));
  } else {
    if (gameType == GameType::ranked)
      engine::LogError("RankingGameAIName is empty: the computer opponent takes the training name");
    std::string name = LanguageManager::Text("training_game_title", {{"#LEAGUE", std::to_string(league)}});
    ai->username = name;
    ai->setDisplayName(name);
    ai->setIcon(static_cast<Logo>(19));
  }
  int minCups = 0, maxCups = 0;
  if (auto& min = ModelLinks::Current().minCupsOfLeague) minCups = min(league);
  if (auto& max = ModelLinks::Current().maxCupsOfLeague) maxCups = max(league);
  // The upper bound is left out: 100 and 200 give 100 to 199. With both links unset the limits are
  // 0 and the opponent gets 0 cups, without a draw over an empty range.
  ai->setCups(maxCups > minCups ? Draws().Range(minCups, maxCups) : minCups);
  ai->ownedFigures = std::move(figures);
  return ai;
}

// Makes the final choice of opponent: local test mode, a training match or UseAI puts a computer
// opponent in place even of one already found. Without an owner it is built for league 8.
void GameSceneManager::OnLoadSceneCompleted() {
  if (_cancel) return;
  User* owner = Owner();
  const int league = owner ? owner->league() : 8;
  std::shared_ptr<User> proxy = opponent;
  if (GameConfiguration::localTestMode() || gameType == GameType::training || UseAI()) proxy = BuildComputerOpponent(league);
  if (!proxy) {
    engine::LogError("No opponent at the end of the loading: back to the menu");
    GoBackToMenu();
    return;
  }
  engine::LogInfo("figures:" + std::to_string(proxy->ownedFigures.size()));
  // Registered before the HUD and the controller are set going, as neither call is given the
  // opponent as an argument.
  ApplicationController::Registry().Register(proxy, "PROXY", true);
  if (MainHUDPanel* hud = MainHUDPanel::CurrentOrNull()) hud->SetProxy();
  StartController();
}
