/*
 * Gives names to the match's enum values and builds skill events. A skill event takes its time
 * left from the caller or, failing that, from the clock function registered for the current
 * device.
 */
#include "match/flow/match_events.h"

#include "platform/engine/device.h"

std::string ToString(SynchronizedStates value) {
  switch (value) {
    case SynchronizedStates::none: return "none";
    case SynchronizedStates::startGame: return "startGame";
    case SynchronizedStates::placeAFigure: return "placeAFigure";
    case SynchronizedStates::chooseMovePosition: return "chooseMovePosition";
    case SynchronizedStates::chooseIntervenant: return "chooseIntervenant";
    case SynchronizedStates::getFaceoffPuckHolder: return "getFaceoffPuckHolder";
    case SynchronizedStates::chooseFaceoffPuckHolder: return "chooseFaceoffPuckHolder";
    case SynchronizedStates::swapPlayer: return "swapPlayer";
    case SynchronizedStates::goalerChoice: return "goalerChoice";
    case SynchronizedStates::rollDices: return "rollDices";
  }
  // Reached by a value outside the enumerators, such as one cast from an int: 12 gives "12".
  return std::to_string(static_cast<int>(value));
}

std::string ToString(GoalerChoice value) {
  switch (value) {
    case GoalerChoice::none: return "none";
    case GoalerChoice::pass: return "pass";
    case GoalerChoice::faceoff: return "faceoff";
  }
  return std::to_string(static_cast<int>(value));
}

std::string ToString(ErrorCodes value) {
  switch (value) {
    case ErrorCodes::None: return "None";
    case ErrorCodes::DicesCompareNotEqual: return "DicesCompareNotEqual";
    case ErrorCodes::TimeOutOnGameState: return "TimeOutOnGameState";
    case ErrorCodes::FaceoffError: return "FaceoffError";
    case ErrorCodes::MovePuckError: return "MovePuckError";
    case ErrorCodes::GoalerStateError: return "GoalerStateError";
    case ErrorCodes::OwnerLeftError: return "OwnerLeftError";
    case ErrorCodes::ControllerIsNULLError: return "ControllerIsNULLError";
  }
  return std::to_string(static_cast<int>(value));
}

// Leaves the second figure null and both sides at their defaults.
SkillEvent::SkillEvent(FigurePtr figure, ActionType skillUsed, bool succeeded, float timeLeft)
    : PuckHolderFigure(std::move(figure)), Succeedded(succeeded), SkillUsed(skillUsed), TimeLeft(ReadTimeLeft(timeLeft)) {}

// The other side is derived from the holder: OWNER gives PROXY, anything else gives OWNER.
// SkillUsed stays None, and the flag set last tells readers to work the action out from isShot.
SkillEvent::SkillEvent(PlayerType holder, FigurePtr holderFigure, FigurePtr intervenantFigure, bool shot, bool succeeded,
                       float timeLeft)
    : PuckHolderPlayerType(holder),
      IntervenantFigureType(holder == PlayerType::OWNER ? PlayerType::PROXY : PlayerType::OWNER),
      PuckHolderFigure(std::move(holderFigure)),
      IntervenantFigure(std::move(intervenantFigure)),
      Succeedded(succeeded),
      isShot(shot),
      SkillUsed(ActionType::None),
      TimeLeft(ReadTimeLeft(timeLeft)),
      isActionTypeToBeDetermined(true) {}

namespace {
struct MatchClockSource {
  std::function<float()> source;
};
}  // namespace

float MatchClockSecondsLeft() {
  auto& s = engine::Device::Current().Get<MatchClockSource>();
  // Calling an empty std::function throws, so a missing source is tested for first.
  return s.source ? s.source() : -1.0f;
}

// An empty function removes the source; reads then give -1 again.
void SetMatchClockSource(std::function<float()> source) {
  engine::Device::Current().Get<MatchClockSource>().source = std::move(source);
}

float SkillEvent::ReadTimeLeft(float given) {
  // Exactly -1 asks for the clock: 12.5 is kept, while -1 becomes the clock's value, or stays -1
  // without a source.
  if (given != -1) return given;
  return MatchClockSecondsLeft();
}
