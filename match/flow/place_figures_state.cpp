/*
 * Runs the placement turns: PlaceAllFiguresState picks a cheapest team per side as its reserve and
 * queues twelve PlaceAFigureState turns that alternate between the sides. A turn waits for its
 * barrier, works out which owned figures are affordable, publishes them, and stays open until a
 * placement command passes its checks. The turns of a side share its reserve and its placed ids
 * through pointers, so what one turn records limits the next. The points budget lives in the match
 * facts and the figures on the board in GameCore; both are read afresh at each affordability
 * check.
 */
#include "match/flow/place_figures_state.h"

#include <algorithm>

#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "match/flow/ai_actions.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "match/scene/tutorial_message_panel.h"

using MirellFramework::ObjectExtensions;

namespace {

using BP = BoardPosition;

const char* Flag(bool b) { return b ? "True" : "False"; }
bool InList(const FigureList& list, uint32_t id) { return ContainsFigureId(list, id); }
bool Placed(const IdList& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
bool HasDiscount(const Figure& f) { return f.bonustype == BonusType::teamSalaryDiscount; }

}  // namespace

// ---------------------------------------------------------------- one turn

PlaceAFigureState::PlaceAFigureState(PlayerType playerType, std::shared_ptr<FigureList> reserve, std::shared_ptr<IdList> placed)
    : _playerType(playerType), _minimumFigureLeftToPlace(std::move(reserve)), _placedFigures(std::move(placed)) {
  if (GameCore::instance().CountFiguresOnBoard() > 11) {
    engine::LogWarning("Creating a PlaceAFigureState but the board is already full");
    Cancel();
  }
}

int PlaceAFigureState::Budget() const {
  MatchFactsRecord* facts = MatchFacts::CurrentOrNull();
  return facts ? facts->pointTotals[_playerType] : MatchFactsRecord::kPointsBudget;
}

FigureList PlaceAFigureState::PlacedOnBoard() const { return GameCore::instance().GetFiguresOnBoard(_playerType); }

// Points the side can spend beyond its reserve. With a budget of 25, placed figures worth 6 and a
// reserve worth 12, this gives 7.
int PlaceAFigureState::_nbMaxAvailablePoints() const {
  int available = Budget();
  for (const FigurePtr& f : PlacedOnBoard()) available -= f->points;
  for (const FigurePtr& f : *_minimumFigureLeftToPlace) available -= f->points;
  return available;
}

// The new figure takes over one reserve slot of its type, so it may cost the dearest reserve
// figure of that type (m) plus the spare points. With m = 3 and 7 spare points, a figure of 10
// fits; one logo discount (s = 1) raises that to 11.
bool PlaceAFigureState::EnoughPointsLeftForFigure(const Figure& figure, FigureType figureType) const {
  int s = 0;
  FigureList placed = PlacedOnBoard();
  for (const FigurePtr& p : placed) {
    if (HasDiscount(figure) && p->logo == figure.logo) ++s;
    if (HasDiscount(*p) && p->logo == figure.logo) ++s;
  }
  const FigureList& reserve = *_minimumFigureLeftToPlace;
  int m = -1;
  for (const FigurePtr& r : reserve)
    if (r->IsOfType(figureType)) m = std::max(m, r->points);
  // No reserve figure of this type means that the side has no slot of the type left to fill, so
  // even a cheap figure is refused.
  if (m < 0) return false;
  // A reserve figure, or one no dearer than m, is already paid for by the reserve, so the spare
  // points are not consulted.
  if (InList(reserve, figure.id)) return true;
  if (m >= figure.points) return true;
  return m + _nbMaxAvailablePoints() >= figure.points - s;
}

void PlaceAFigureState::OnStateStarted() {
  subscriptions.Register<PlaceFigureOnBoardCommand>(this);
  subscriptions.Register<TimedActionTimeOutCommand>(this);
  // The turn proper begins in the barrier's callback, so neither the timer nor the list of
  // available figures goes out before it.
  _stateSync = flow::StartBarrier(this, SynchronizedStates::placeAFigure, _playerType, [this] { BeginTurn(); });
}

void PlaceAFigureState::Update() {
  if (_stateSync && _stateSync->isStarted() && !_stateSync->isFinished()) _stateSync->Update();
}

void PlaceAFigureState::BeginTurn() {
  // No timer runs until the required tutorials are seen, so _gameTimer can stay null for the whole
  // turn.
  if (flow::HasSeen(Tutorials::required)) {
    _gameTimer = GameTimer::Find();
    if (_gameTimer) _gameTimer->StartTimedActionTimer(GameConfiguration::placingTurnDurationInSeconds(), _playerType, true);
  }
  auto& catalogue = GameConfiguration::figuresInfos();
  // Each turn is a new object with an empty discountLogos; the list is rebuilt from the shared ids
  // of the figures placed in earlier turns.
  for (uint32_t id : *_placedFigures)
    if (FigurePtr f = catalogue.Find(id); f && HasDiscount(*f)) {
      discountLogos.push_back(f->logo);
      discountValue = f->bonusvalue;
    }
  _availableFigures.clear();
  if (UserPtr user = flow::UserOf(_playerType)) {
    // A collection may hold the same figure several times; seen lets each id through once.
    IdList seen;
    for (const FigurePtr& f : user->ownedFigures) {
      if (!f || Placed(seen, f->id)) continue;
      seen.push_back(f->id);
      if (Placed(*_placedFigures, f->id)) continue;
      // A figure with several types is offered if one of them is affordable; the break keeps its
      // id from being listed twice.
      for (FigureType type : {FigureType::FORWARD, FigureType::DEFENDER, FigureType::GOALER})
        if (f->IsOfType(type) && EnoughPointsLeftForFigure(*f, type)) {
          _availableFigures.push_back(f->id);
          break;
        }
    }
  }
  ObjectExtensions::Publish(this, std::make_shared<PlaceFigureOnBoardEvent>(_playerType, _availableFigures, *_placedFigures));
  // A handler of the event can place a figure during the publish and finish this turn; its message
  // must not start after that.
  if (isFinished()) return;
  if (_playerType == PlayerType::OWNER || GameConfiguration::localTestMode()) {
    UserPtr local = flow::LocalUser();
    if (_playerType == PlayerType::OWNER && MatchFacts::isTutorial() && local &&
        !local->HasSeenRequiredTutorialStep(TutorialSteps::placeFigure))
      if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull())
        panel->SetPermanentText(flow::Text("tutorial_placeFigure_1"), TutorialMessagePosition::top, false);
    _messageState = flow::StartMessage(this, flow::Text("gameMessage_placeFigure_yourTurn"), _playerType, false);
  } else {
    _messageState = flow::StartMessage(this, flow::Text("gameMessage_placeFigure_wait"), _playerType, true);
  }
}

// Each refusal returns with the turn still open, so the side can send another command. The board
// changes only once ownership, position, reuse and cost have passed.
void PlaceAFigureState::Execute(PlaceFigureOnBoardCommand& c) {
  if (isFinished()) return;
  if (c.playerType != _playerType) {
    engine::LogWarning("Game Controller: PlaceFigureOnBoard() => a user tried to play on an opponent's turn");
    return;
  }
  UserPtr user = flow::UserOf(_playerType);
  if (!c.figure || !user || !ContainsFigure(user->ownedFigures, *c.figure)) {
    engine::LogWarning("User try to place a figure he doesn't own : " + (c.figure ? c.figure->name : std::string()));
    return;
  }
  // The local user places on OWNER positions, the opponent on PROXY positions only.
  PlayerType positionSide = GameCore::GameGetPlayerType(c.position);
  bool ownSide = user->isOwner ? positionSide == PlayerType::OWNER : positionSide == PlayerType::PROXY;
  if (!ownSide) {
    engine::LogWarning("User try to place a figure on an opponent's position");
    return;
  }
  if (Placed(*_placedFigures, c.figure->id)) {
    engine::LogWarning("User try to place a figure that is already on board");
    return;
  }
  if (!EnoughPointsLeftForFigure(*c.figure, GameCore::GameGetFigureType(c.position))) {
    engine::LogWarning("User try to place a figure that need too many points");
    return;
  }
  GameCore& core = GameCore::instance();
  if (!core.TryPlaceFigureOnBoard(c.figure, c.position)) return;
  if (MatchFacts::isTutorial() && _playerType == PlayerType::OWNER)
    if (UserPtr local = flow::LocalUser()) local->AddSeenTutorialStep(TutorialSteps::placeFigure);
  if (_gameTimer) _gameTimer->StopTimedActionTimer();
  FigurePtr placed = c.figure;
  // Each entry of discountLogos with the figure's logo counts once: two entries and a
  // discountValue of 1 lower the cost by 2.
  int discount = 0;
  for (const std::string& logo : discountLogos)
    if (logo == placed->logo) discount += discountValue;
  if (discount != 0) {
    // The match's own record: the catalogue's and the collection's keep their points.
    auto lowered = std::make_shared<Figure>(*placed);
    lowered->points -= discount;
    core.figuresPositions[c.position] = lowered;
    // The position map and the side's list must both point at the lowered copy, or they would
    // disagree on the figure's points.
    auto& sidePlaced = core.placedFigures[_playerType];
    for (auto& f : sidePlaced)
      if (f && f->id == lowered->id) f = lowered;
    placed = lowered;
  }
  ObjectExtensions::Publish(this, std::make_shared<PlaceFigureOnBoardDoneEvent>(_playerType, placed, c.position));
  // The reserve, the placed ids and the budget are updated after the done event and before
  // Complete, so the side's next turn finds them current.
  NewFigurePlaced(placed, c.position);
  Complete();
}

// Frees the reserve slot that the figure fills: its own entry if it has one, otherwise another
// figure of the position's type.
void PlaceAFigureState::NewFigurePlaced(const FigurePtr& figure, BoardPosition position) {
  FigureList& reserve = *_minimumFigureLeftToPlace;
  if (!RemoveFigure(reserve, *figure)) {
    FigureType needed = GameCore::GameGetFigureType(position);
    // MinimumTeam adds each type from cheapest to dearest, so walking backwards drops the dearest
    // entry the figure covers. With forwards of 1, 2 and 4 in reserve, placing a 3 drops the 2.
    for (auto it = reserve.rbegin(); it != reserve.rend(); ++it)
      if ((*it)->IsOfType(needed) && (*it)->points <= figure->points) {
        // The base of a reverse iterator lies one element further on; stepping once first makes it
        // point at the matched entry.
        reserve.erase(std::next(it).base());
        break;
      }
  }
  _placedFigures->push_back(figure->id);
  if (HasDiscount(*figure)) discountLogos.push_back(figure->logo);
  if (discountLogos.empty()) return;
  // One point is taken off per discount entry, which offsets the discount figure's own logo match
  // below. One entry with its figure and two more of that logo on the board gives 25 - 1 + 3 = 27.
  int budget = 25 - static_cast<int>(discountLogos.size());
  for (const FigurePtr& f : PlacedOnBoard())
    for (const std::string& logo : discountLogos)
      if (f->logo == logo) ++budget;
  if (MatchFactsRecord* facts = MatchFacts::CurrentOrNull()) facts->pointTotals[_playerType] = budget;
}

void PlaceAFigureState::Execute(TimedActionTimeOutCommand&) {
  if (isFinished()) return;
  if (!IsSide(_playerType) && !GameConfiguration::localTestMode() && !MatchFacts::opponentLeft()) return;
  // The choice is made from the list computed when the turn began. The same closure goes to the
  // grace, and when that does not settle now, nothing is placed in this call.
  auto settle = [this] { AIActions::PlaceFigureOnBoard(_playerType, _availableFigures, *_placedFigures, AIDifficulty::easy); };
  if (_grace.SettlesNow(this, _playerType, settle)) settle();
}

// ---------------------------------------------------------------- the twelve turns

FigureList PlaceAllFiguresState::MinimumTeam(const User& user) {
  // Duplicates are removed first, so that one figure cannot fill two slots of the team.
  FigureList distinct;
  for (const FigurePtr& f : user.ownedFigures)
    if (f && !ContainsFigure(distinct, *f)) distinct.push_back(f);
  FigureList team;
  // Adds up to count accepted figures; a small collection gives a shorter team. The stable sort
  // keeps equal costs in collection order, so the same collection gives the same team.
  auto cheapest = [&](auto accepts, size_t count) {
    FigureList candidates;
    for (const FigurePtr& f : distinct)
      if (accepts(*f) && !ContainsFigure(team, *f)) candidates.push_back(f);
    std::stable_sort(candidates.begin(), candidates.end(), [](const FigurePtr& a, const FigurePtr& b) { return a->points < b->points; });
    for (size_t i = 0; i < candidates.size() && i < count; ++i) team.push_back(candidates[i]);
  };
  // Figures that are exactly forward and defender are left out of both picks, so a reserve slot of
  // those two types never depends on such a figure.
  FigureType both = FigureType::FORWARD | FigureType::DEFENDER;
  cheapest([&](const Figure& f) { return f.IsOfType(FigureType::FORWARD) && f.figuretype != both; }, 3);
  cheapest([&](const Figure& f) { return f.IsOfType(FigureType::DEFENDER) && f.figuretype != both; }, 2);
  cheapest([](const Figure& f) { return f.IsOfType(FigureType::GOALER); }, 1);
  return team;
}

PlaceAllFiguresState::PlaceAllFiguresState() : StateList(true, false) {
  auto& registry = MirellFramework::ApplicationController::Registry();
  owner = registry.ResolveShared<User>("OWNER");
  proxy = registry.ResolveShared<User>("PROXY");
  // Without a user the reserve stays empty, and EnoughPointsLeftForFigure then refuses every
  // figure of that side.
  minimumPointsTeams[PlayerType::OWNER] = std::make_shared<FigureList>(owner ? MinimumTeam(*owner) : FigureList{});
  minimumPointsTeams[PlayerType::PROXY] = std::make_shared<FigureList>(proxy ? MinimumTeam(*proxy) : FigureList{});
  placedFigures[PlayerType::OWNER] = std::make_shared<IdList>();
  placedFigures[PlayerType::PROXY] = std::make_shared<IdList>();
}

void PlaceAllFiguresState::OnStateStarted() {
  // OWNER begins unless player 1 is PROXY. Twelve alternating turns give six to each side, one for
  // each slot of a full reserve.
  PlayerType side = GameCore::instance().player1() == PlayerType::PROXY ? PlayerType::PROXY : PlayerType::OWNER;
  for (int turn = 0; turn < 12; ++turn) {
    auto state = std::make_shared<PlaceAFigureState>(side, minimumPointsTeams[side], placedFigures[side]);
    state->Block();
    Add(state);
    side = OtherSide(side);
  }
  // Only a ranked match is marked as started and has its leaving penalty saved, here at the start
  // of placement. The links are optional hooks: without the penalty hook the saved value is 0.
  if (MatchFacts::gameType() != GameType::ranked) return;
  if (MatchFactsRecord* facts = MatchFacts::CurrentOrNull()) facts->isStarted = true;
  ModelLinks& links = ModelLinks::Current();
  int cups = links.getPenalityCupsOnLeaving ? links.getPenalityCupsOnLeaving() : 0;
  if (links.saveData) links.saveData("GameInProgress", std::to_string(cups));
  if (links.saveDataToPlayFab) links.saveDataToPlayFab();
}

void PlaceAllFiguresState::OnStateCompleted() { ObjectExtensions::Publish(this, std::make_shared<BoardEvent>()); }

std::string PlaceAllFiguresState::GetDebugMessage() const {
  return std::string("isStarted :") + Flag(isStarted()) + " isFinished:" + Flag(isFinished()) + " ";
}
