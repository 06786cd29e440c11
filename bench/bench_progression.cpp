// Counting the player's challenges after one match: every definition of our title data is an
// active entry of the list, counted against a full fabricated match record. And the dispatch of
// our whole title data after sign-in, on the way from start-up to the menu.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using json = nlohmann::ordered_json;

// The folder is a build-time definition. With exceptions switched off, a missing or malformed file
// yields a discarded JSON value instead of a throw. The ordered JSON type keeps the keys in file
// order.
json ReadData(const char* name) {
  std::ifstream in(std::string(HOCKEY_SOURCE_DATA) + "/" + name);
  return json::parse(in, nullptr, false);
}

// A key that the record lacks falls back to an empty text or 0, while a key of the wrong type
// throws. The role comes from the caller, not from the record.
FigurePtr Fig(uint32_t id, FigureType type, const json& record) {
  auto f = std::make_shared<Figure>();
  f->id = id;
  f->figuretype = type;
  f->name = record.value("name", "");
  f->logo = record.value("logo", "");
  f->quality = record.value("quality", 0);
  return f;
}

// Two placements and four swap phases; 120 actions and 40 dice per side over 300 s.
void FillMatch(MatchObject& m, const json& catalogue) {
  // The three arrays run in parallel: index p is the same role on both sides and in types, two
  // defenders, three forwards and then the goaler. Reordering one means reordering all.
  const BoardPosition own[] = {BoardPosition::OWNER_DEFENDER_1, BoardPosition::OWNER_DEFENDER_2, BoardPosition::OWNER_FORWARD_1,
                               BoardPosition::OWNER_FORWARD_2,  BoardPosition::OWNER_FORWARD_3,  BoardPosition::OWNER_GOAL};
  const BoardPosition opp[] = {BoardPosition::PROXY_DEFENDER_1, BoardPosition::PROXY_DEFENDER_2, BoardPosition::PROXY_FORWARD_1,
                               BoardPosition::PROXY_FORWARD_2,  BoardPosition::PROXY_FORWARD_3,  BoardPosition::PROXY_GOAL};
  const FigureType types[] = {FigureType::DEFENDER, FigureType::DEFENDER, FigureType::FORWARD,
                              FigureType::FORWARD,  FigureType::FORWARD,  FigureType::GOALER};
  std::vector<FigurePtr> figures;
  const auto& list = catalogue["figures"];
  // Roles repeat every six figures, so 0 to 5, 6 to 11 and 12 to 17 are each a complete line-up.
  // The highest index used below is 17, so the catalogue must hold at least eighteen figures.
  for (uint32_t i = 0; i < 24 && i < list.size(); ++i) figures.push_back(Fig(static_cast<uint32_t>(list[i].value("id", i + 1)), types[i % 6], list[i]));
  const ActionType actions[] = {ActionType::pass, ActionType::shot, ActionType::faceoff, ActionType::shotBlock,
                                ActionType::interception, ActionType::longPass};
  for (int snapshot = 0; snapshot < 6; ++snapshot) {
    MatchObject::BoardData b;
    for (int p = 0; p < 6; ++p) {
      // On odd snapshots the first two forwards are replaced by the figures six places on: p = 2
      // in snapshot 1 takes figure 8, whose role is types[8 % 6], again a forward. The other
      // positions keep their figure.
      b.Append(figures[(p + (p == 2 || p == 3 ? snapshot % 2 * 6 : 0)) % figures.size()], own[p]);
      b.Append(figures[12 + p], opp[p]);
    }
    // The six snapshots stand at 300, 250, 200, 150, 100 and 50 seconds left.
    b.SetTimeLeft(300.0f - 50.0f * snapshot);
    m.boardManager.Boards.push_back(b);
  }
  for (int i = 0; i < 120; ++i) {
    // Time runs down from 300 to 2.5 seconds, so no action falls outside the match.
    const float t = 300.0f - 2.5f * i;
    // The flag is true for two of three owner actions, 80 in all, and for one of four proxy
    // actions, 30 in all. The proxy starts three places later in the action list, so the sides
    // never do the same thing at the same moment.
    m.AppendSkill(actions[i % 6], i % 3 != 0, figures[i % 6], t, PlayerType::OWNER);
    m.AppendSkill(actions[(i + 3) % 6], i % 4 == 0, figures[12 + i % 6], t, PlayerType::PROXY);
  }
  const Dice faces[] = {Dice::WINNING, Dice::LOSING, Dice::WINNINGEXTRA};
  for (int i = 0; i < 40; ++i) {
    // The last die, i = 39, falls at 27 seconds. The proxy's faces run one step ahead of the
    // owner's.
    m.diceManager.Dices.Append(PlayerType::OWNER, DiceData(faces[i % 3], BoardPosition::NONE, 300.0f - 7 * i));
    m.diceManager.Dices.Append(PlayerType::PROXY, DiceData(faces[(i + 1) % 3], BoardPosition::NONE, 300.0f - 7 * i));
  }
}

void BM_CheckActiveChallengesOverAFullMatch(benchmark::State& state) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  ChallengeManager& cm = ChallengeManager::Instance();
  const json file = ReadData("TitleData.json");
  for (auto it = file.begin(); it != file.end(); ++it) {
    // A text value is taken as it is, since dumping it would add quotes and escapes; other values
    // are serialised.
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    if (it.key() == "ChallengeConfig") cm.SetConfig(text);
    // The search from position 0 is a prefix test. "ChallengeConfig" does not begin with
    // "Challenges", so no key takes both branches.
    if (it.key().rfind("Challenges", 0) == 0) cm.HandleChallenges(it.key(), text);
  }
  for (const ChallengePtr& c : cm.LoadChallengeEntities()) {
    // Sub-challenges get no entry of their own in the list.
    if (c->IsSubChallenge()) continue;
    auto entry = std::make_shared<UserChallengeData>();
    entry->ID = c->GetID();
    cm.UserChallengeDataEntities.push_back(entry);
  }
  // The match must exist before the next line fetches the current one to fill it.
  MatchManager::CreateNewMatch(GameType::ranked, 5, 5);
  FillMatch(MatchManager::GetCurrentMatch(), ReadData("Figures.json"));
  for (auto _ : state) {
    for (const auto& e : cm.UserChallengeDataEntities) {
      // Every entry is made active with a count of 0 again, so each iteration counts from the same
      // start instead of meeting entries that an earlier one advanced. This small reset is part of
      // the measured time.
      e->SetActive();
      e->Count = 0;
    }
    cm.CheckActiveChallenges(Challenge::Kind::None, nullptr, "");
    // Emptied each time so that captured output does not pile up over a long run.
    h.capture().Clear();
  }
  state.counters["entries"] = static_cast<double>(cm.UserChallengeDataEntities.size());
}
BENCHMARK(BM_CheckActiveChallengesOverAFullMatch)->Unit(benchmark::kMicrosecond);

// The title data as the backend hands it: every value a text.
void BM_TitleDataDispatch(benchmark::State& state) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  h->resources().SetRoot(HOCKEY_SOURCE_DATA);
  auto client = std::make_shared<engine::services::RecordingBackendClient>();
  // Each request is answered at once with a default-made reply, so the run needs no backend.
  client->autoAnswer = [](const engine::services::RecordingBackendClient::Request&) {
    return engine::services::BackendClient::Reply{};
  };
  // Registered under the interface type and before the components are made, so that they find this
  // client when they look one up.
  h->Set<engine::services::BackendClient>(client);
  // Called for its effect, ahead of the loop, so that a first load of the figures is not timed.
  GameConfiguration::GetFigures();
  engine::GameObject::Create("Languages")->AddComponent<MirellFramework::LanguageManager>();
  auto* manager = engine::GameObject::Create("Application")->AddComponent<AchievementsManager>();
  // A sorted map, so the dispatch meets the keys in alphabetical order and not in file order.
  std::map<std::string, std::string> data;
  const json file = ReadData("TitleData.json");
  for (auto it = file.begin(); it != file.end(); ++it) data[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  for (auto _ : state) {
    // The same manager takes the same data each time, so all iterations but the first measure a
    // repeated dispatch.
    manager->CallbackTitleData(data);
    h.capture().Clear();
  }
  state.counters["keys"] = static_cast<double>(data.size());
}
BENCHMARK(BM_TitleDataDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
