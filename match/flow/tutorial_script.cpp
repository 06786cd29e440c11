/*
 * Counts dice faces, finds the tutorial step of a move and redraws dice until a rule holds or the
 * bound is reached. The functions keep no state of their own: progress comes from the User passed
 * in and dice come from GameCore.
 */
#include "match/flow/tutorial_script.h"

#include <algorithm>

#include "match/model/game_core.h"
#include "platform/engine/log.h"

namespace tutorial {

namespace {
// For the faces WINNING, WINNINGEXTRA, LOSING this makes W 1, WX 2 and X 1.
int CountOf(const std::vector<Dice>& faces, bool winning, bool extra) {
  return static_cast<int>(std::count_if(faces.begin(), faces.end(), [&](Dice d) {
    return (winning && d == Dice::WINNING) || (extra && d == Dice::WINNINGEXTRA);
  }));
}
}  // namespace

int W(const std::vector<Dice>& faces) { return CountOf(faces, true, false); }
int WX(const std::vector<Dice>& faces) { return CountOf(faces, true, true); }
int X(const std::vector<Dice>& faces) { return CountOf(faces, false, true); }

MoveStep StepOfMove(PlayerType holder, const User& local) {
  using S = TutorialSteps;
  using BP = BoardPosition;
  auto seen = [&local](S step) { return local.HasSeenRequiredTutorialStep(step); };
  if (holder == PlayerType::PROXY) {
    if (!seen(S::interception)) return {S::interception, BP::OWNER_GOAL};
    if (!seen(S::swap)) return {S::swap, BP::OWNER_GOAL};
    return {};
  }
  if (holder == PlayerType::OWNER) {
    if (!seen(S::pass)) return {S::pass, BP::OWNER_FORWARD_1};
    if (!seen(S::shotFromAttack)) return {S::shotFromAttack, BP::PROXY_GOAL};
    if (!seen(S::shotFromDefense)) return {S::shotFromDefense, BP::PROXY_GOAL};
  }
  return {};
}

Draw DrawUntil(int count, PlayerType side, bool noWinningExtra, AIDifficulty difficulty,
               const std::function<bool(const std::vector<Dice>&)>& holds, const std::string& rule) {
  Draw result;
  while (result.draws < kMaxTutorialDraws) {
    result.faces = GameCore::GetNewDicesElement(count, side, noWinningExtra, difficulty);
    // Counted before the refusal test, so a refusal on the first draw returns draws 1, no faces
    // and boundHit false.
    ++result.draws;
    // A refused draw is refused again: the roll draws its own dice.
    if (!result.faces) return result;
    if (holds(*result.faces)) return result;
  }
  // The faces are still filled in here, so only boundHit tells a caller that they break the rule.
  result.boundHit = true;
  engine::LogWarning("Tutorial dice: " + rule + " still does not hold after " + std::to_string(kMaxTutorialDraws) +
                     " draws; the last draw is kept");
  return result;
}

std::vector<Dice> EqualityFaces(int winning) {
  std::vector<Dice> faces(kEqualityFaceCount, Dice::LOSING);
  // Keeps fill_n inside the vector: 7 gives five WINNING faces, -2 gives none.
  int n = std::clamp(winning, 0, kEqualityFaceCount);
  std::fill_n(faces.begin(), n, Dice::WINNING);
  return faces;
}

}  // namespace tutorial
