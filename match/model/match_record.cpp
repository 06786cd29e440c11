/*
 * Stores what happens in a match as lists per side and answers queries about them. MatchManager
 * subscribes to events in Start and turns each one into entries of the newest MatchObject: skill
 * events into a pair of actions, dice events into a die with its position, board events into a
 * snapshot of GameCore's figures. The records live in state held by the device, not in the
 * manager, so the static methods work without one. Snapshots are built in a fixed order:
 * CreateNewBoard, then the figures, then the time stamp. Separately, Update watches for long gaps
 * between frames and long network outages.
 */
#include "match/model/match_record.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "platform/engine/device.h"

namespace {

struct MatchRecordState {
  engine::Ref<MatchManager> instance;
  std::vector<std::shared_ptr<MatchObject>> matchEntities;
};

MatchRecordState& State() { return engine::Device::Current().Get<MatchRecordState>(); }

std::string Seconds(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Actions are compared as bit flags: a skill of 6 holds a wanted 2, but not a wanted 3, because 6
// & 3 is 2. A wanted value of 0 is held by any skill.
bool HoldsEvery(ActionType skill, ActionType wanted) {
  return (static_cast<int>(skill) & static_cast<int>(wanted)) == static_cast<int>(wanted);
}

template <class T>
std::string ListText(const std::vector<T>* list) {
  if (!list || list->empty()) return "[]";
  std::string out = "[";
  for (size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + (*list)[i].ToString();
  return out + "]";
}

}  // namespace

float MatchRecordTimeLeft() {
  float left = MatchClockSecondsLeft();
  // Zero is a real reading of a clock that has run out; only a negative value means there is no
  // clock.
  return left >= 0 ? left : GameConfiguration::gameMaxDurationInSeconds();
}

// ---------------------------------------------------------------- records

std::string SkillData::ToString() const {
  // The global ToString is qualified with :: because the member of the same name hides it here.
  return "{\"FigureID\":" + std::to_string(figureEntity.GetId()) + ",\"Name\":\"" +
         figureEntity.GetName().value_or("") + "\",\"Skill\":\"" + ::ToString(skill) + "\",\"Result\":\"" +
         (result ? "True" : "False") + "\",\"TimeLeft\":\"" + Seconds(timeLeft) + "\"}";
}

template <class T>
PlayerType MatchObject::Players<T>::GetPlayerType(BoardPosition position) {
  return BoardData::GetPlayerType(position);
}

// This template body is visible in this source file alone, so a use from another one needs an
// explicit instantiation here or the body moved to the header.
template <class T>
std::string MatchObject::Players<T>::ToString(PlayerType side) const {
  return ListText(GetData(side));
}

// The side follows from the numeric value of the position: apart from FACE_OFF, 0 to 6 is OWNER
// and anything above is PROXY. Renumbering BoardPosition would therefore move figures to the other
// side.
PlayerType MatchObject::BoardData::GetPlayerType(BoardPosition position) {
  int p = static_cast<int>(position);
  if (position == BoardPosition::FACE_OFF || p < 0) return PlayerType::NONE;
  return p <= 6 ? PlayerType::OWNER : PlayerType::PROXY;
}

std::string MatchObject::BoardData::BoardElement::ToString() const {
  return "FigureId" + FigureEntity.GetName().value_or("") + "Position" + ::ToString(Position);
}

void MatchObject::BoardData::Append(FigurePtr figure, BoardPosition position) {
  // The list is chosen by the position, with the same function GetFigureObject uses to look it up
  // again. Nothing is replaced: a second figure on one position is added behind the first, and
  // lookups return the first.
  Board.Append(GetPlayerType(position), BoardElement{FigureObject(std::move(figure)), position});
}

// The result points into the side's vector, so it must not be kept across a later Append to this
// board. It is null when the side has no list or nothing at the position.
const MatchObject::BoardData::BoardElement* MatchObject::BoardData::GetBoardElement(PlayerType side,
                                                                                    BoardPosition position) const {
  if (const auto* list = Board.GetData(side))
    for (const auto& e : *list)
      if (e.Position == position) return &e;
  return nullptr;
}

std::vector<FigurePtr> MatchObject::BoardData::GetBoardElement(PlayerType side, FigureType type) const {
  std::vector<FigurePtr> out;
  if (const auto* list = Board.GetData(side))
    for (const auto& e : *list)
      if (e.FigureEntity.figure && e.FigureEntity.figure->figuretype == type) out.push_back(e.FigureEntity.figure);
  return out;
}

std::vector<FigurePtr> MatchObject::BoardData::GetBoardElement(PlayerType side) const {
  std::vector<FigurePtr> out;
  if (const auto* list = Board.GetData(side))
    for (const auto& e : *list)
      if (e.FigureEntity.figure) out.push_back(e.FigureEntity.figure);
  return out;
}

FigureObject MatchObject::BoardData::GetFigureObject(BoardPosition position) const {
  const BoardElement* e = GetBoardElement(GetPlayerType(position), position);
  return e ? e->FigureEntity : FigureObject();
}

// Figures are matched by id, not by pointer, so another object for the same figure is found as
// well.
BoardPosition MatchObject::BoardData::GetFigureObject(PlayerType side, const FigureObject& figure) const {
  if (const auto* list = Board.GetData(side))
    for (const auto& e : *list)
      if (e.FigureEntity.GetId() == figure.GetId()) return e.Position;
  return BoardPosition::NONE;
}

bool MatchObject::BoardData::ContainsFigure(PlayerType side, const Figure& figure) const {
  if (const auto* list = Board.GetData(side))
    for (const auto& e : *list)
      if (e.FigureEntity.GetId() == figure.id) return true;
  return false;
}

int MatchObject::BoardData::GetNumberOfSameTeam(PlayerType side) const {
  std::map<std::string, int> teams;
  int best = 0;
  // The best count is updated while counting, so one pass is enough: teams A, B, A give counts 1,
  // 1, 2 and the result 2. A side without figures gives 0.
  if (const auto* list = Board.GetData(side))
    for (const auto& e : *list)
      if (e.FigureEntity.figure) best = std::max(best, ++teams[e.FigureEntity.GetTeam()]);
  return best;
}

std::string MatchObject::BoardData::ToString() const {
  return "time:" + Seconds(_timeLeft) + "board:" + Board.ToString(PlayerType::OWNER);
}

std::string MatchObject::BoardManager::GetBoard(int index) const {
  // CurrentSet is -1 at first and equals the size right after CreateNewBoard; both cases end here
  // as empty text.
  if (index < 0 || index >= static_cast<int>(Boards.size())) return "";
  return Boards[static_cast<size_t>(index)].ToString();
}

std::string MatchObject::BoardManager::GetCurrentBoard() const { return GetBoard(CurrentSet); }

std::string MatchObject::BoardManager::ToString() const {
  std::string out = "{";
  for (size_t i = 0; i < Boards.size(); ++i) out += (i ? "," : "\"Board0\":") + Boards[i].ToString();
  if (!Boards.empty()) out += "}";
  return out;
}

const MatchObject::BoardData* MatchObject::BoardManager::InForceAt(float time) const {
  const BoardData* found = nullptr;
  // Stamps are seconds left and fall from one snapshot to the next, so the last match is the
  // newest one already taken. With stamps 300, 200 and 100, time 150 gives the second, time 200
  // also the second, and time 310 none. The pointer is valid until Boards grows.
  for (const auto& b : Boards)
    if (b.TimeLeft() >= time) found = &b;
  return found;
}

FigureObject MatchObject::BoardManager::GetFigure(BoardPosition position, float time) const {
  const BoardData* b = InForceAt(time);
  return b ? b->GetFigureObject(position) : FigureObject();
}

BoardPosition MatchObject::BoardManager::GetFigure(PlayerType side, const FigureObject& figure, float time) const {
  const BoardData* b = InForceAt(time);
  return b ? b->GetFigureObject(side, figure) : BoardPosition::NONE;
}

int MatchObject::SkillsManager::GetScore(PlayerType side) const {
  int goals = 0;
  // The action must equal shot exactly, unlike the flag test of GetSkill, and a missed shot adds
  // 0.
  if (const auto* list = Skills.GetData(side))
    for (const auto& s : *list) goals += s.skill == ActionType::shot && s.result;
  return goals;
}

// ---------------------------------------------------------------- MatchObject

MatchObject::MatchObject(int ownerLeague, int proxyLeague, GameType gameType) {
  info.gameType = gameType;
  info.PlayerLeague = ownerLeague;
  info.OpponnentLeague = proxyLeague;
}

void MatchObject::AppendSkill(ActionType action, bool result, FigurePtr figure, float timeLeft, PlayerType side) {
  // Entries for another side are dropped silently, so the lists hold OWNER and PROXY alone.
  if (side != PlayerType::OWNER && side != PlayerType::PROXY) return;
  skillsManager.Skills.Append(side, SkillData(action, result, std::move(figure), timeLeft));
}

int MatchObject::CountSkills(PlayerType side) const {
  const auto* list = skillsManager.Skills.GetData(side);
  return list ? static_cast<int>(list->size()) : 0;
}

std::string MatchObject::LastSkillToString() const {
  const SkillData* last = skillsManager.Skills.GetLastOwner();
  return last ? last->ToString() : "";
}

std::string MatchObject::SkillsToString() const { return skillsManager.Skills.ToString(); }

std::vector<SkillData> MatchObject::GetSkill(PlayerType side, ActionType action, bool result) const {
  std::vector<SkillData> out;
  if (const auto* list = skillsManager.Skills.GetData(side))
    for (const auto& s : *list)
      if (s.result == result && (action == ActionType::None || HoldsEvery(s.skill, action))) out.push_back(s);
  return out;
}

std::vector<SkillData> MatchObject::GetSkill(PlayerType side, ActionType action) const {
  std::vector<SkillData> out;
  if (const auto* list = skillsManager.Skills.GetData(side))
    for (const auto& s : *list)
      if (HoldsEvery(s.skill, action)) out.push_back(s);
  return out;
}

std::vector<SkillData> MatchObject::GetSkill(PlayerType side) const {
  const auto* list = skillsManager.Skills.GetData(side);
  return list ? *list : std::vector<SkillData>{};
}

void MatchObject::AppendDice(PlayerType side, Dice face) {
  const float time = MatchRecordTimeLeft();
  BoardPosition intervenant = GameCore::instance().intervenantSelected();
  // A die is credited to the selected intervenant when that figure is on the rolling side,
  // otherwise to the puck's position. With the puck at OWNER and a PROXY intervenant, a PROXY die
  // gets the intervenant's position and an OWNER die the puck's. The model is read now, so this
  // must run before the move ends.
  BoardPosition position = GameCore::GameGetPlayerType(intervenant) == side ? intervenant
                                                                             : GameCore::instance().currentPuckPosition();
  diceManager.Dices.Append(side, DiceData(face, position, time));
}

std::vector<DiceData> MatchObject::GetDices(PlayerType side, Dice face) const {
  std::vector<DiceData> out;
  if (const auto* list = diceManager.Dices.GetData(side))
    for (const auto& d : *list)
      if (d.dice == face) out.push_back(d);
  return out;
}

// This only points one past the last snapshot; the first figure appended creates it. A board
// without figures therefore leaves no empty snapshot behind.
void MatchObject::CreateNewBoard() { boardManager.CurrentSet = static_cast<int>(boardManager.Boards.size()); }

void MatchObject::AppendFigureOnBoard(FigurePtr figure, BoardPosition position) {
  if (!figure) return;
  auto& boards = boardManager.Boards;
  // With two snapshots stored and CurrentSet at 2, the first figure fails this test and is pushed
  // as a third snapshot; the following figures find index 2 and join it. CreateNewBoard must come
  // first, since at -1 each figure would start a snapshot of its own.
  if (boardManager.CurrentSet >= 0 && boardManager.CurrentSet < static_cast<int>(boards.size())) {
    boards[static_cast<size_t>(boardManager.CurrentSet)].Append(std::move(figure), position);
    return;
  }
  engine::LogError("Create Board Data time");
  BoardData board;
  board.Append(std::move(figure), position);
  boards.push_back(std::move(board));
}

void MatchObject::SetFigureOnBoardTime(std::optional<unsigned> time) {
  auto& boards = boardManager.Boards;
  // When no figure was appended there is nothing to stamp, and earlier snapshots keep their times.
  if (boardManager.CurrentSet < 0 || boardManager.CurrentSet >= static_cast<int>(boards.size())) return;
  float stamp;
  if (time) {
    stamp = static_cast<float>(*time);
  } else {
    float left = MatchClockSecondsLeft();
    if (left >= 0) {
      engine::LogError("Create Board Data gameTimer:" + Seconds(left));
      stamp = left;
    } else {
      stamp = GameConfiguration::gameMaxDurationInSeconds();
    }
  }
  boards[static_cast<size_t>(boardManager.CurrentSet)].SetTimeLeft(stamp);
}

bool MatchObject::IsFigureOnBench(PlayerType side, const Figure& figure) const {
  if (boardManager.Boards.empty()) return true;
  // The first snapshot alone decides, so a figure swapped in later still counts as being on the
  // bench.
  return !boardManager.Boards.front().ContainsFigure(side, figure);
}

bool MatchObject::IsFigureOnPosition(PlayerType side, const FigureObject& figure, BoardPosition position,
                                     float time) const {
  const BoardData* b = boardManager.InForceAt(time);
  if (!b) return false;
  const BoardData::BoardElement* e = b->GetBoardElement(side, position);
  return e && e->FigureEntity.GetId() == figure.GetId();
}

// ---------------------------------------------------------------- MatchManager

MatchManager* MatchManager::Instance() { return State().instance.Get(); }

std::vector<std::shared_ptr<MatchObject>>& MatchManager::matchEntities() { return State().matchEntities; }

void MatchManager::CreateNewMatch(GameType gameType, int ownerLeague, int proxyLeague) {
  matchEntities().push_back(std::make_shared<MatchObject>(ownerLeague, proxyLeague, gameType));
}

void MatchManager::AppendMatch(std::shared_ptr<MatchObject> match) {
  // The appended record becomes the current one, because GetCurrentMatch takes the last of the
  // list.
  if (match) matchEntities().push_back(std::move(match));
}

MatchObject& MatchManager::GetCurrentMatch() {
  auto& list = matchEntities();
  // An event that arrives before any CreateNewMatch still gets a record, ranked and with both
  // leagues 0. The returned reference survives growth of the list, which holds shared pointers and
  // not the objects.
  if (list.empty()) list.push_back(std::make_shared<MatchObject>(0, 0, GameType::ranked));
  return *list.back();
}

void MatchManager::Print() {
  for (const auto& m : matchEntities()) {
    engine::LogError("Print Macth skill:" + m->SkillsToString());
    engine::LogError("Print Macth Board:" + m->BoardToString());
  }
}

void MatchManager::Awake() { State().instance = engine::Ref<MatchManager>(this); }

void MatchManager::Start() {
  subscriptions_.Subscribe<SkillEvent>(this);
  subscriptions_.Subscribe<BoardEvent>(this);
  subscriptions_.Subscribe<OnDiceRollDoneEvent>(this);
  subscriptions_.Subscribe<OnGameResetEvent>(this);
  engine::LogError("Macth RegisterHandler:");
  // Without this start value the first Update would measure its gap from 0 and could report a loss
  // of focus at once.
  prevTime = static_cast<float>(engine::Device::Current().time().realtimeSinceStartup());
}

void MatchManager::OnDestroy() {
  // When Start never ran there is nothing to remove, and the log line is left out too.
  if (subscriptions_.empty()) return;
  subscriptions_.Clear();
  engine::LogError("Macth UnRegisterHandler:");
}

void MatchManager::Handle(SkillEvent& e) {
  engine::LogError("SkillEvent: " + ToString(e.SkillUsed));
  MatchObject& match = GetCurrentMatch();
  if (e.isActionTypeToBeDetermined) {
    // The event leaves the kind of action open, so it is derived from isShot. The two sides get
    // opposite results: a failed shot is stored as shot false for the puck holder and shotBlock
    // true for the intervenant, while a successful one counts in GetScore.
    ActionType holder = e.isShot ? ActionType::shot : ActionType::pass;
    ActionType other = e.isShot ? ActionType::shotBlock : ActionType::interception;
    match.AppendSkill(holder, e.Succeedded, e.PuckHolderFigure, e.TimeLeft, e.PuckHolderPlayerType);
    match.AppendSkill(other, !e.Succeedded, e.IntervenantFigure, e.TimeLeft, e.IntervenantFigureType);
    engine::LogError(std::string(e.PuckHolderPlayerType == PlayerType::OWNER ? "Match skill owner:" : "Macth skill proxy:") +
                     match.LastSkillToString());
    return;
  }
  // Here the action is known, and both figures get the same one, again with opposite results.
  match.AppendSkill(e.SkillUsed, e.Succeedded, e.PuckHolderFigure, e.TimeLeft, e.PuckHolderPlayerType);
  match.AppendSkill(e.SkillUsed, !e.Succeedded, e.IntervenantFigure, e.TimeLeft, e.IntervenantFigureType);
}

void MatchManager::Handle(BoardEvent&) {
  MatchObject& match = GetCurrentMatch();
  // The order matters: the new index must be set before the figures are added, and the stamp needs
  // the snapshot that the first of them creates.
  match.CreateNewBoard();
  for (const auto& [position, figure] : GameCore::instance().figuresPositions)
    if (figure) match.AppendFigureOnBoard(figure, position);
  match.SetFigureOnBoardTime();
  engine::LogError("Macth Board:" + match.BoardToString());
}

void MatchManager::Handle(OnDiceRollDoneEvent& e) {
  engine::LogError("MatchManager OnDiceRollDoneEvent:");
  GetCurrentMatch().AppendDice(e.playerType, e.dice.dice);
}

void MatchManager::Handle(OnGameResetEvent&) {
  MatchObject& current = GetCurrentMatch();
  // The kind and leagues come from the record that was current until now; the new one starts with
  // empty lists and the old one stays in matchEntities.
  CreateNewMatch(current.info.gameType, current.info.PlayerLeague, current.info.OpponnentLeague);
}

void MatchManager::Update() {
  auto& device = engine::Device::Current();
  const float now = static_cast<float>(device.time().realtimeSinceStartup());
  auto report = [this, now](const char* subject) {
    const std::string line = "Time: " + Seconds(now);
    engine::LogInfo(line);
    if (auto& write = ModelLinks::Current().writeEvent) write("IntentionalDisconnect", subject, line);
    // The flag stays set once raised; no method of this class clears it.
    intentDisconnect = true;
  };
  // Update runs once per frame, so a long gap means the frames stopped. From 100 to 106.5 the gap
  // of 6.5 is reported; exactly 5 is not.
  if (now - prevTime > INTENTIONAL_DISCONNECT) report("Loss of focus");
  // A network gone for longer than the same gap counts once per outage.
  if (device.facts().reachability == engine::NetworkReachability::NotReachable) {
    // The first frame without network stores its time and later frames measure from it: missing
    // since 20, the outage is reported on the first frame after 25.
    if (disconnectTime < 0 && !outageReported_) disconnectTime = now;
    if (!outageReported_ && now - disconnectTime > INTENTIONAL_DISCONNECT) {
      report("Loss of Internet");
      outageReported_ = true;
      // The time goes back to -1 while outageReported_ stays true. Both tests above need that
      // flag: without it the outage would be timed anew, or measured from -1 and reported again on
      // each frame.
      disconnectTime = -1;
    }
  } else {
    // A returning network ends the outage, so a short one that never reached the limit does not
    // count towards the next.
    disconnectTime = -1;
    outageReported_ = false;
  }
  // This must stay after the gap test, which would otherwise compare the frame with itself.
  prevTime = now;
}
