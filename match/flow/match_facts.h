#pragma once
// The facts of the running match that the flow reads and writes: its type, whether it is the
// required tutorial, the computer player, whether the opponent left, the ranked start, the
// rematch flag and the points budgets. The match scene's manager carries them (it derives from
// MatchFactsRecord); the flow reaches them here without knowing the scene.

#include <array>

#include "match/model/types.h"

namespace engine {
class Behaviour;
}

class MatchFactsRecord {
 public:
  virtual ~MatchFactsRecord() = default;

  GameType gameType = GameType::training;
  // This training match is the required tutorial.
  bool isTutorial = false;
  // The online opponent left or was replaced by the computer player.
  bool opponentLeft = false;
  // Ranked: set while the placement and the loop run.
  bool isStarted = false;
  bool restartAfterEndGame = false;
  // Points budget of each side: kPointsBudget at the start of every match, a
  // rematch included; raised by salary discounts during placement.
  static constexpr int kPointsBudget = 25;
  SideArray<int> pointTotals{kPointsBudget, kPointsBudget};

  // Whether a computer player is attached, and its difficulty (medium when none is attached).
  bool UseAI() const { return _useAI; }
  AIDifficulty getAIDifficulty() const { return _useAI ? _aiDifficulty : AIDifficulty::medium; }
  void AttachAIPlayer(AIDifficulty difficulty) {
    _useAI = true;
    _aiDifficulty = difficulty;
  }

 private:
  bool _useAI = false;
  AIDifficulty _aiDifficulty = AIDifficulty::medium;
};

// The facts as the flow reads them; without a carrier: a training match without computer player,
// opponent present.
namespace MatchFacts {
// The facts of the current scene manager when it carries them, else those of the carrier made
// last on this device while it lives; none when there is none.
MatchFactsRecord* CurrentOrNull();
// A carrier remembers itself when it is made and is forgotten when it is destroyed.
void Remember(engine::Behaviour* carrier, MatchFactsRecord* facts);

GameType gameType();
bool isTutorial();
bool opponentLeft();
bool UseAI();
AIDifficulty getAIDifficulty();
// Local test mode, training, or the opponent gone: nothing waits for a peer device.
bool IsLocalMatch();
}  // namespace MatchFacts
