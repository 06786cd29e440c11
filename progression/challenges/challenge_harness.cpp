/*
 * Builds made-up match situations and has the challenge manager count them. A match test starts a
 * match or carries on with the current one, puts a line-up on a new board snapshot, publishes
 * skill events through Act and finishes with Count. That order matters, because the events are
 * sent for figures that the board step has just placed. The match is shared state reached through
 * MatchManager's static functions, so a test called with newGame false adds to what earlier calls
 * left there. Vacant positions and many event times are random, so repeated runs differ in detail.
 */
#include "progression/challenges/challenge_harness.h"

#include <algorithm>
#include <cctype>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/model/catalogue.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using BP = BoardPosition;

// The generator belongs to the device, not to the harness, so each draw made here also moves on
// the sequence for anything else that uses it.
engine::Random& Draws() { return engine::Device::Current().shuffleRandom(); }

std::vector<FigurePtr> Catalogue() { return FigureCatalogue::Current().figures.Values(); }

// Compares by id, so two pointers to the same figure count as equal. Null entries never match,
// which lets callers keep a failed draw in their exclusion list.
bool Contains(const std::vector<FigurePtr>& list, const FigurePtr& f) {
  return std::any_of(list.begin(), list.end(), [&](const FigurePtr& x) { return x && f && x->id == f->id; });
}

// Anything that is neither goal nor defence counts as a forward position, including NONE.
FigureType TypeOf(BP position) {
  if (position == BP::OWNER_GOAL) return FigureType::GOALER;
  if (position == BP::OWNER_DEFENDER_1 || position == BP::OWNER_DEFENDER_2) return FigureType::DEFENDER;
  return FigureType::FORWARD;
}

// All six positions of the local side. CreateBoard fills them in this order, and a figure it is
// given is placed only if its position appears here.
const BP kBoardOrder[] = {BP::OWNER_DEFENDER_1, BP::OWNER_DEFENDER_2, BP::OWNER_FORWARD_1,
                          BP::OWNER_FORWARD_2,  BP::OWNER_FORWARD_3,  BP::OWNER_GOAL};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// The board helpers reach the match through MatchManager's static functions; the two members only
// hold on to the object and let IsInit answer.
void ChallengeManagerTest::Init() {
  engine::GameObject* object = engine::GameObject::Create("MatchManager");
  matchManager = object->AddComponent<MatchManager>();
  matchManagerObject = object;
}

std::vector<FigurePtr> ChallengeManagerTest::GetFiguresByName(const std::string& name) const {
  std::vector<FigurePtr> out;
  for (const auto& f : Catalogue())
    if (f && f->IsGoodName(name)) out.push_back(f);
  return out;
}

// Where several figures match, the first in catalogue order wins.
FigurePtr ChallengeManagerTest::GetFigureByName(const std::string& name) const {
  auto found = GetFiguresByName(name);
  return found.empty() ? nullptr : found.front();
}

// Compares whole names without regard to case, while GetFiguresByName leaves the match to
// IsGoodName, so the two lookups need not accept the same spellings. The result 0 stands for no
// match, and the list overload of CreateBoardAndSetPlayers relies on that.
uint32_t ChallengeManagerTest::GetPlayerIdByName(const std::string& name) const {
  for (const auto& f : Catalogue())
    if (f && Lower(f->name) == Lower(name)) return f->id;
  return 0;
}

FigurePtr ChallengeManagerTest::GetPlayer(const std::vector<FigurePtr>& Exclusion, FigureType Type) const {
  std::vector<FigurePtr> pool;
  for (const auto& f : Catalogue())
    if (f && f->figuretype == Type && !Contains(Exclusion, f)) pool.push_back(f);
  if (pool.empty()) return nullptr;
  // Relies on the integer Range leaving out its upper bound: a pool of five gives an index from 0
  // to 4.
  const int index = Draws().Range(0, static_cast<int32_t>(pool.size()));
  // LogError serves as the trace channel here, as in Swap and TestTrade; the line does not signal
  // a failure.
  engine::LogError("GetPlayer : " + std::to_string(index) + " -> " + pool[static_cast<size_t>(index)]->name);
  return pool[static_cast<size_t>(index)];
}

std::vector<FigurePtr> ChallengeManagerTest::GetPlayerOnBoard(FigureType type) const {
  std::vector<FigurePtr> out;
  for (const auto& f : GetPlayerOnBoard())
    if (f->figuretype == type) out.push_back(f);
  return out;
}

// Reads only the newest snapshot and only the local side; without a board the list is empty.
std::vector<FigurePtr> ChallengeManagerTest::GetPlayerOnBoard() const {
  const auto* board = MatchManager::GetCurrentMatch().GetLastBoard();
  return board ? board->GetBoardElement(PlayerType::OWNER) : std::vector<FigurePtr>{};
}

FigurePtr ChallengeManagerTest::GetPlayerOnBoard(BoardPosition position) const {
  const auto* board = MatchManager::GetCurrentMatch().GetLastBoard();
  return board ? board->GetFigureObject(position).figure : nullptr;
}

void ChallengeManagerTest::CreateBoard() { CreateBoard(FigurePtr(), BP::NONE); }

void ChallengeManagerTest::CreateBoard(const FigurePtr& fig, BoardPosition boardPostion) {
  MatchObject& match = MatchManager::GetCurrentMatch();
  match.CreateNewBoard();
  // The requested figure is excluded before the first draw, otherwise a position filled earlier
  // could pick it at random and it would stand on the board twice.
  std::vector<FigurePtr> placed;
  if (fig) placed.push_back(fig);
  for (BP position : kBoardOrder) {
    // The requested figure goes in whatever its type; only the remaining positions are drawn by
    // type.
    FigurePtr f = fig && position == boardPostion ? fig : GetPlayer(placed, TypeOf(position));
    if (f != fig) placed.push_back(f);
    match.AppendFigureOnBoard(f, position);
  }
  match.SetFigureOnBoardTime(static_cast<unsigned>(GameConfiguration::gameMaxDurationInSeconds()));
}

void ChallengeManagerTest::CreateBoard(const std::string& name, BoardPosition boardPostion) {
  CreateBoard(GetFigureByName(name), boardPostion);
}

FigurePtr ChallengeManagerTest::CreateBoardAndSetPlayer(uint32_t id, BoardPosition putinposition) {
  FigurePtr fig = FigureCatalogue::Current().figures.Find(id);
  // NONE asks for a random position that fits the figure's type: one of two for a defender, one of
  // three for a forward, the goal for a goaler. A position given by the caller is kept as it is.
  if (fig && putinposition == BP::NONE) {
    const auto pick = [](const std::vector<BP>& list) { return list[static_cast<size_t>(Draws().Range(0, static_cast<int32_t>(list.size())))]; };
    if (fig->figuretype == FigureType::DEFENDER) putinposition = pick(defs);
    else if (fig->figuretype == FigureType::FORWARD) putinposition = pick(forwards);
    else if (fig->figuretype == FigureType::GOALER) putinposition = BP::OWNER_GOAL;
  }
  // An unknown id still produces a board, filled entirely by draws, and the null result tells the
  // caller.
  CreateBoard(fig, putinposition);
  return fig;
}

FigurePtr ChallengeManagerTest::CreateBoardAndSetPlayer(const std::string& name, BoardPosition putinposition) {
  return CreateBoardAndSetPlayer(GetPlayerIdByName(name), putinposition);
}

std::vector<FigurePtr> ChallengeManagerTest::CreateBoardAndSetPlayers(const std::vector<std::string>& names) {
  std::vector<uint32_t> ids;
  for (const auto& n : names) {
    const uint32_t id = GetPlayerIdByName(n);
    if (id == 0) engine::LogError("CreateBoardAndSetPlayers: Name not found:" + n);
    else ids.push_back(id);
  }
  return CreateBoardAndSetPlayers(ids);
}

// Places as many of the wanted figures as their types allow, fills the rest at random and returns
// only the wanted ones that got a place. With three defenders, for example, the first two take
// both defence positions and the third is left out.
std::vector<FigurePtr> ChallengeManagerTest::CreateBoardAndSetPlayers(const std::vector<uint32_t>& ids) {
  std::vector<FigurePtr> found;
  std::vector<std::pair<FigurePtr, BP>> board;
  std::vector<BP> freeDefs = defs, freeForwards = forwards;
  bool goalie = false;
  // Removes the position it hands out, so no two figures share one; NONE means that the list is
  // used up.
  const auto take = [](std::vector<BP>& list) {
    if (list.empty()) return BP::NONE;
    const size_t i = static_cast<size_t>(Draws().Range(0, static_cast<int32_t>(list.size())));
    const BP p = list[i];
    list.erase(list.begin() + static_cast<long>(i));
    return p;
  };
  for (uint32_t id : ids) {
    FigurePtr f = FigureCatalogue::Current().figures.Find(id);
    if (!f) {
      engine::LogError("CreateBoardAndSetPlayers: Name not found:" + std::to_string(id));
      continue;
    }
    BP p = BP::NONE;
    if (f->figuretype == FigureType::GOALER && !goalie) p = BP::OWNER_GOAL, goalie = true;
    else if (f->figuretype == FigureType::DEFENDER) p = take(freeDefs);
    else if (f->figuretype == FigureType::FORWARD) p = take(freeForwards);
    // Reached when the positions for this type are taken. The figure is not added to `found`, so
    // the draws below may still pick it.
    if (p == BP::NONE) continue;
    found.push_back(f);
    board.emplace_back(f, p);
  }
  // Starts from the wanted figures so that the random fill cannot repeat them, and grows with each
  // draw so that it does not repeat itself.
  std::vector<FigurePtr> placed = found;
  for (auto* list : {&freeDefs, &freeForwards})
    for (BP p : *list) {
      FigurePtr f = GetPlayer(placed, TypeOf(p));
      placed.push_back(f);
      board.emplace_back(f, p);
    }
  if (!goalie) board.emplace_back(GetPlayer(placed, FigureType::GOALER), BP::OWNER_GOAL);
  MatchObject& match = MatchManager::GetCurrentMatch();
  match.CreateNewBoard();
  for (auto& [f, p] : board) match.AppendFigureOnBoard(f, p);
  return found;
}

// Adds a new snapshot instead of changing the last one, so the match keeps the line-up from before
// and after the change. Only the local side is copied, whatever player type is passed.
void ChallengeManagerTest::Swap(const FigurePtr& fig, PlayerType, BoardPosition position) {
  MatchObject& match = MatchManager::GetCurrentMatch();
  const auto* last = match.GetLastBoard();
  // The old line-up is copied out before CreateNewBoard, because from then on the last board is
  // the new one.
  std::vector<std::pair<FigurePtr, BP>> board;
  if (last)
    if (const auto* list = last->GetBoard(PlayerType::OWNER))
      for (const auto& e : *list) board.emplace_back(e.Position == position ? fig : e.FigureEntity.figure, e.Position);
  match.CreateNewBoard();
  for (auto& [f, p] : board) match.AppendFigureOnBoard(f, p);
  match.SetFigureOnBoardTime();
  engine::LogError("Macth Board:" + match.BoardToString());
}

// ---------------------------------------------------------------- the tests

void ChallengeManagerTest::NewMatch(int ownerLeague, int proxyLeague) {
  MatchManager::CreateNewMatch(GameType::ranked, ownerLeague, proxyLeague);
}

// Goes through the application's event dispatcher instead of writing to the match, so something
// must be listening for the event to be recorded; Init sets up the component for that.
void ChallengeManagerTest::Act(const FigurePtr& figure, ActionType action, bool result, float timeLeft) {
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<SkillEvent>(figure, action, result, timeLeft));
}

// `below` cuts off the top of the range: RandomTime(60) stays at least 60 seconds under the full
// match length.
float ChallengeManagerTest::RandomTime(float below) {
  return Draws().Range(0.0f, GameConfiguration::gameMaxDurationInSeconds() - below);
}

// Passes no event, so the count has to rest on the match built beforehand; the events must
// therefore be published first.
void ChallengeManagerTest::Count(const std::string& id) {
  ChallengeManager& cm = ChallengeManager::Instance();
  cm.CheckActiveChallenges(Challenge::Kind::None, nullptr, id);
  cm.UpdateActiveChallenge(nullptr);
}

FigurePtr ChallengeManagerTest::Named(const std::string& name) const {
  FigurePtr f = GetFigureByName(name);
  if (!f) engine::LogError("ChallengeManagerTest: no figure named " + name + " in the catalogue");
  return f;
}

FigurePtr ChallengeManagerTest::PlaceByType(const std::string& name) {
  if (!Named(name)) return nullptr;
  return CreateBoardAndSetPlayer(name, BP::NONE);
}

// The name is checked before a match is started, so an unknown one leaves the current match
// untouched. An empty name is valid and gives a fully random board. The leagues matter only when
// newGame is true.
bool ChallengeManagerTest::ScoreBoard(const std::string& name, bool newGame, int ownerLeague, int proxyLeague) {
  FigurePtr f;
  if (!name.empty() && !(f = Named(name))) return false;
  if (newGame) NewMatch(ownerLeague, proxyLeague);
  if (f) CreateBoard(f, BP::OWNER_FORWARD_1);
  else CreateBoard();
  return true;
}

void ChallengeManagerTest::TestShutOutStraight(const std::string& name, bool result, const std::string& id) {
  FigurePtr f = Named(name);
  if (!f) return;
  NewMatch();
  CreateBoard(f, BP::OWNER_GOAL);
  Act(GetPlayerOnBoard(BP::OWNER_GOAL), ActionType::shotBlock, result, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestAction(const std::string& name, ActionType action, bool result, const std::string& id) {
  NewMatch();
  FigurePtr f = PlaceByType(name);
  if (!f) return;
  // The same action is sent twice, each time with its own random time.
  Act(f, action, result, RandomTime());
  Act(f, action, result, RandomTime());
  Count(id);
}

// Here `id` is the name of the figure, not of a challenge, which is why Count gets an empty id.
// The events make three shots and two faceoffs by that one figure.
void ChallengeManagerTest::TestDoubleDouble(bool newGame, bool result, const std::string& id) {
  if (!Named(id)) return;
  if (newGame) NewMatch();
  FigurePtr f = CreateBoardAndSetPlayer(id, BP::NONE);
  const std::pair<ActionType, float> events[] = {{ActionType::shot, 200},    {ActionType::faceoff, 200}, {ActionType::shot, 180},
                                                 {ActionType::faceoff, 180}, {ActionType::shot, 160}};
  for (auto [action, t] : events) Act(f, action, result, t);
  Count("");
}

void ChallengeManagerTest::TestDoAssist(const std::string& name, bool result, const std::string& id) {
  NewMatch();
  FigurePtr f = PlaceByType(name);
  if (!f) return;
  // With result false no event is sent at all, but the count still runs on the new match and
  // board.
  if (result) {
    const float t = RandomTime(60);
    Act(f, ActionType::pass, true, t);
    for (const auto& other : GetPlayerOnBoard(FigureType::FORWARD))
      if (other->name != f->name) {
        // The time is what remains of the match, so t - 30 puts the shot 30 seconds after the
        // pass: a pass at 200 is followed by a shot at 170. Only the first other forward shoots.
        Act(other, ActionType::shot, true, t - 30);
        break;
      }
  }
  Count(id);
}

void ChallengeManagerTest::TestAllowingScore() {
  NewMatch();
  CreateBoard();
  const auto goalies = GetPlayerOnBoard(FigureType::GOALER);
  const auto goalie = [&] { return goalies.empty() ? nullptr : goalies[static_cast<size_t>(Draws().Range(0, static_cast<int32_t>(goalies.size())))]; };
  Act(goalie(), ActionType::shotBlock, false, RandomTime());
  // Range(0, 2) yields 0 or 1, so about half the runs send a second failed block.
  if (Draws().Range(0, 2) == 1) Act(goalie(), ActionType::shotBlock, false, RandomTime());
  Count("");
}

void ChallengeManagerTest::Testclub17() {
  NewMatch();
  if (!CreateBoardAndSetPlayer(154, BP::NONE)) engine::LogError("ChallengeManagerTest: no figure 154 in the catalogue");
  Count("Playclub173Matches");
}

void ChallengeManagerTest::TestHatTricks(const std::string& name, bool result, BoardPosition postion, const std::string& id) {
  NewMatch();
  FigurePtr f;
  // Without a name the first forward on a random board shoots, and `postion` plays no part.
  if (name.empty()) {
    CreateBoard();
    const auto list = GetPlayerOnBoard(FigureType::FORWARD);
    if (!list.empty()) f = list.front();
  } else {
    if (!(f = Named(name))) return;
    CreateBoard(f, postion);
  }
  // Each shot draws its own time, so the three are generally not sent in match order.
  for (int i = 0; i < 3; ++i) Act(f, ActionType::shot, result, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestMultiplePlayers(const std::vector<std::string>& names, const std::string& id) {
  NewMatch();
  CreateBoardAndSetPlayers(names);
  // The shooter is whoever stands at forward 3. With three forwards named and placed that is one
  // of them; with fewer it may be a randomly drawn figure.
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_3), ActionType::shot, true, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestMultiplePlayers(const std::vector<uint32_t>& ids, const std::string& id) {
  NewMatch();
  CreateBoardAndSetPlayers(ids);
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_3), ActionType::shot, true, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestTrioTeam(const std::vector<std::string>& names, bool, bool, const std::string& id) {
  TestMultiplePlayers(names, id);
}

void ChallengeManagerTest::TestScore(const std::string& name, bool newGame, bool result) {
  if (!ScoreBoard(name, newGame)) return;
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_1), ActionType::shot, result, RandomTime());
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_3), ActionType::shot, result, RandomTime());
  Count("");
}

void ChallengeManagerTest::TestPass(const std::string& name, bool newGame, bool result, const std::string& id) {
  if (!ScoreBoard(name, newGame)) return;
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_1), ActionType::pass, result, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestWinGame(const std::string& name, bool newGame, bool result, const std::string& id) {
  if (!ScoreBoard(name, newGame)) return;
  Act(GetPlayerOnBoard(BP::OWNER_GOAL), ActionType::shotBlock, result, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestWinGameFast(const std::string& name, bool newGame, bool result, const std::string& id) {
  if (!ScoreBoard(name, newGame)) return;
  const FigurePtr goalie = GetPlayerOnBoard(BP::OWNER_GOAL);
  const FigurePtr forward = GetPlayerOnBoard(BP::OWNER_FORWARD_1);
  // The two failed blocks are sent whatever `result` says; it governs only the three later shots.
  // With true the match holds three successful shots against two failed blocks.
  Act(goalie, ActionType::shotBlock, false, 280);
  Act(goalie, ActionType::shotBlock, false, 265);
  for (float t : {200.0f, 150.0f, 100.0f}) Act(forward, ActionType::shot, result, t);
  Count(id);
}

void ChallengeManagerTest::TestLeague(const std::string& name, bool newGame, bool result, const std::string& id) {
  // Leagues 8 and 7 replace the usual 5 and 5, so that the two sides differ.
  if (!ScoreBoard(name, newGame, 8, 7)) return;
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_1), ActionType::shot, result, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestBench(const std::string& name, bool newGame, bool result, const std::string& id) {
  if (!ScoreBoard(name, newGame, 8, 7)) return;
  // Everyone on the board is excluded from the draw, so the incoming forward is not already
  // playing. The figure replaced is the one ScoreBoard put at forward 1, which is the named one if
  // a name was given.
  FigurePtr incoming = GetPlayer(GetPlayerOnBoard(), FigureType::FORWARD);
  Swap(incoming, PlayerType::OWNER, BP::OWNER_FORWARD_1);
  Act(incoming, ActionType::shot, result, RandomTime());
  Count(id);
}

void ChallengeManagerTest::TestComboHattrick(const std::string& assistname, const std::string& scorename, bool newGame,
                                             bool result, const std::string& id) {
  FigurePtr assist = Named(assistname), scorer = Named(scorename);
  if (!assist || !scorer) return;
  if (newGame) NewMatch();
  CreateBoardAndSetPlayers(std::vector<std::string>{assistname, scorename});
  // Each pass is followed ten seconds later by a shot: 50 and 40, 80 and 70, 100 and 90. As the
  // time counts down, the pair sent first is the last one in the match.
  for (float t : {50.0f, 80.0f, 100.0f}) {
    Act(assist, ActionType::pass, result, t);
    Act(scorer, ActionType::shot, result, t - 10);
  }
  Count(id);
}

void ChallengeManagerTest::TestFerrowick(const std::string& name, bool newGame, bool result, const std::string& id) {
  FigurePtr f = Named(name);
  if (!f) return;
  if (newGame) NewMatch();
  CreateBoard(f, BP::OWNER_FORWARD_1);
  // The named figure passes at 50 and forward 2 shoots at 40. The figure's own shot at 80 is sent
  // last but lies earlier in the match than both.
  Act(f, ActionType::pass, result, 50);
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_2), ActionType::shot, result, 40);
  Act(f, ActionType::shot, result, 80);
  Count(id);
}

void ChallengeManagerTest::TestBothWinger(bool newGame, bool result, const std::string& id) {
  if (newGame) NewMatch();
  CreateBoard();
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_3), ActionType::shot, result, 40);
  Act(GetPlayerOnBoard(BP::OWNER_FORWARD_1), ActionType::shot, result, 80);
  Count(id);
}

void ChallengeManagerTest::Test12saves(bool newGame, bool result, const std::string& id) {
  if (newGame) NewMatch();
  CreateBoard();
  const FigurePtr goalie = GetPlayerOnBoard(BP::OWNER_GOAL);
  // The times run from 200 down to 90 in steps of ten, so all twelve blocks have distinct times in
  // match order.
  for (int i = 0; i < 12; ++i) Act(goalie, ActionType::shotBlock, result, 200.0f - 10.0f * i);
  Count(id);
}

void ChallengeManagerTest::TestTrade(const std::string& infig, const std::string& outFig) {
  FigurePtr in = Named(infig);
  if (!in) return;
  FigurePtr out;
  if (outFig.empty()) {
    // The pool cannot be empty, because the incoming figure comes from the same catalogue and
    // matches its own quality.
    std::vector<FigurePtr> same;
    for (const auto& f : Catalogue())
      if (f && f->quality == in->quality) same.push_back(f);
    out = same[static_cast<size_t>(Draws().Range(0, static_cast<int32_t>(same.size())))];
  } else if (!(out = Named(outFig))) {
    return;
  }
  TradeEvent event(in, out);
  engine::LogError("TestTrade Fig IN:" + in->name);
  engine::LogError("TestTrade Fig OUT:" + out->name);
  // The event is handed over directly with its own kind, so no match, board or call to Count is
  // involved.
  ChallengeManager::Instance().CheckActiveChallenges(Challenge::Kind::Trade, &event, "");
}

// Hands out one name per call and removes it from the list. Once the list is empty the next call
// fills it again from the challenges, so the names come round in turn; an empty result means that
// no challenge qualifies.
std::string ChallengeManagerTest::GetNameShutOut() {
  if (shutouts.empty())
    for (const auto& c : ChallengeManager::Instance().LoadChallengeEntities())
      if (c->GetKind() == Challenge::Kind::Skill && c->GetID().rfind("Shutout", 0) == 0)
        if (const auto* f = dynamic_cast<const FigureChallenge*>(c.get()); f && f->IsSpecificFigureName())
          shutouts.push_back(f->GetSpecificFigureName());
  if (shutouts.empty()) return "";
  std::string name = shutouts.front();
  shutouts.erase(shutouts.begin());
  engine::LogError("<color=red>GetNameShutOut : " + name + " </color>");
  return name;
}
