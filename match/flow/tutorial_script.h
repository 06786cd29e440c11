#pragma once
// The pieces of the tutorial script of a move that do not depend on a running
// possession: the step a move belongs to, the counts of faces the rules speak of, the bounded and
// seeded redraws of the script's dice, and the faces of the shot-from-defense intervenant.
// MovePuckState carries the rest of the script (its messages, marks and duel rule).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/model/types.h"
#include "match/model/user.h"

namespace tutorial {

// A rule that draws again until it holds ends after this many draws (the first one included);
// the last draw is then kept and a warning names the rule. The loops of the script expect to end
// after a few draws; a rule that cannot hold (for example an intervenant that must show fewer
// winning dice than a holder that shows none) would otherwise never end.
inline constexpr int kMaxTutorialDraws = 100;
// The shot-from-defense intervenant shows this many faces.
inline constexpr int kEqualityFaceCount = 5;

inline constexpr const char* kEqualityError =
    "Dice equality tutorial should have appeared on interception of attack from defense but dices are not equal";

// W: WINNING faces; WX: WINNING or WINNINGEXTRA faces; X: WINNINGEXTRA faces.
int W(const std::vector<Dice>& faces);
int WX(const std::vector<Dice>& faces);
int X(const std::vector<Dice>& faces);

// The step of a move and the only target it accepts (NONE: any).
struct MoveStep {
  TutorialSteps step = TutorialSteps::none;
  BoardPosition presetTarget = BoardPosition::NONE;
};
// The first step of the holder's side that the local profile has not seen: for PROXY
// interception, then swap (both aimed at OWNER_GOAL); for OWNER pass (to OWNER_FORWARD_1), then
// shotFromAttack, then shotFromDefense (both aimed at PROXY_GOAL). None once they are seen, and
// for a holder of no side. Only asked in the tutorial match.
MoveStep StepOfMove(PlayerType holder, const User& local);

struct Draw {
  // The kept draw; none when the board model refused to draw (no seed, too many dice).
  std::optional<std::vector<Dice>> faces;
  // How many draws were taken, 1 to kMaxTutorialDraws.
  int draws = 0;
  // The rule still did not hold after kMaxTutorialDraws draws.
  bool boundHit = false;
};
// GameCore::GetNewDicesElement(count, side, noWinningExtra, difficulty), drawn again until
// `holds` accepts the faces, at most kMaxTutorialDraws times in all. Every draw comes from the
// match's shared seeded sequence, so two devices with the same seed keep the same faces after the
// same number of draws. At the bound the warning "Tutorial dice: <rule> still does not hold after
// 100 draws; the last draw is kept" is logged.
Draw DrawUntil(int count, PlayerType side, bool noWinningExtra, AIDifficulty difficulty,
               const std::function<bool(const std::vector<Dice>&)>& holds, const std::string& rule);

// kEqualityFaceCount faces: the first `winning` of them (at most all) WINNING, the rest LOSING.
// Not shuffled; MovePuckState shuffles them.
std::vector<Dice> EqualityFaces(int winning);

}  // namespace tutorial
