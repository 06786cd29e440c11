#pragma once
// A match without a window on the current headless device: the start-up's services, the match
// scene's objects, both users with teams drawn from the catalogue, and the controller started as
// the match scene starts it. PROXY is the computer player; OWNER plays through its turns' time-outs,
// which the computer's decisions settle (or earlier, see ownerDecisionSeconds). Everything drawn comes from the setup's seed, so the same
// setup gives the same match.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/model/catalogue.h"
#include "match/model/types.h"
#include "match/scene/match_scene.h"
#include "platform/engine/headless.h"

class GameTimer;

namespace headless {

struct MatchSetup {
  GameType gameType = GameType::training;
  uint32_t seed = 1;
  AIDifficulty difficulty = AIDifficulty::medium;
  // Figures of each side: forwards, defenders, goalies.
  int forwards = 5, defenders = 4, goalies = 2;
  // Turn and message times, in seconds (the title data's values when 0).
  float turnSeconds = 0, messageSeconds = 0;
  // OWNER's turns are settled this long after they open, by the same decision as their time-out
  // (0: at the time-out).
  float ownerDecisionSeconds = 0;
  // Length of the match clock, in seconds (the title data's value when 0).
  float matchSeconds = 0;
  // The catalogue read once for many matches (empty: read from the device's resources).
  std::shared_ptr<const CatalogueRecords> catalogue;
};

// Settles OWNER's open turn through its time-out command once `decisionSeconds` of it have passed
// (the computer's decision of a time-out); nothing without a timed turn of OWNER. Call after each
// frame of a match played by no one. Whether it settled one.
bool DriveOwner(GameTimer* timer, float decisionSeconds);

// Prepares the match on `device` (its current scope must be open while the match runs).
class HeadlessMatch {
 public:
  HeadlessMatch(engine::HeadlessDevice& device, const MatchSetup& setup);
  ~HeadlessMatch();
  HeadlessMatch(const HeadlessMatch&) = delete;
  HeadlessMatch& operator=(const HeadlessMatch&) = delete;

  // Executes the first step of the controller (the scene's start).
  void Start();
  // Steps frames until the end of the match (the result state runs) or `maxFrames`; the number of
  // frames stepped.
  int RunToEnd(int maxFrames);
  // Settles OWNER's open turn when its decision time has come; call after each frame.
  void Drive();
  bool ended() const;
  int endEvents() const;
  MatchSceneObjects& objects() { return objects_; }
  // A hash of the final board, scores, dice seeds and the match record.
  uint64_t Checksum() const;

 private:
  struct Watch;
  engine::HeadlessDevice& device_;
  MatchSetup setup_;
  MatchSceneObjects objects_;
  Watch* watch_ = nullptr;
};

}  // namespace headless
