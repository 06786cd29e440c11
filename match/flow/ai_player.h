#pragma once
// The computer player of the PROXY side: it waits a short delay after each PROXY turn opens, as
// a player would, then lets the computer's decisions act; it also sends the computer's
// emoticons. Its draws (ranked delays, emoticons) come from its own generator, never from the
// dice's.

#include <cstdint>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/model/types.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"

class AIPlayer : public engine::Behaviour,
                 public MirellFramework::IEventHandler<OnGoalEvent>,
                 public MirellFramework::IEventHandler<NewPuckPositionEvent>,
                 public MirellFramework::IEventHandler<PlaceFigureOnBoardEvent>,
                 public MirellFramework::IEventHandler<ChooseMovePositionEvent>,
                 public MirellFramework::IEventHandler<ShowIntervenantEvent>,
                 public MirellFramework::IEventHandler<ReadyToSwapPlayersEvent>,
                 public MirellFramework::IEventHandler<EndGameEvent> {
 public:
  explicit AIPlayer(AIDifficulty difficulty = AIDifficulty::medium) : _difficulty(difficulty) {}

  AIDifficulty _difficulty;
  float _delayBeforePlay = 1.0f;

  AIDifficulty difficulty() const { return _difficulty; }
  // Seeds the computer player's own generator (tests, the headless match).
  static void SetRandomSeed(uint32_t seed);

  void Handle(OnGoalEvent& e) override;
  void Handle(NewPuckPositionEvent& e) override;
  void Handle(PlaceFigureOnBoardEvent& e) override;
  void Handle(ChooseMovePositionEvent& e) override;
  void Handle(ShowIntervenantEvent& e) override;
  void Handle(ReadyToSwapPlayersEvent& e) override;
  void Handle(EndGameEvent& e) override;
  const char* TypeName() const override { return "AIPlayer"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Waits the delay (plus 0 to 3 s in a ranked match), then acts.
  engine::Task Play(std::function<void()> action);
  void Emoticon(int kind, int index);
  MirellFramework::Subscriptions subscriptions_;
};
