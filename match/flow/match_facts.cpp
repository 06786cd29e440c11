/*
 * Finds the record of the running match, first in the current scene manager and then in the last
 * remembered carrier, and answers the flow's questions from it, or with defaults.
 */
#include "match/flow/match_facts.h"

#include "framework/core/application_controller.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"

namespace MatchFacts {

namespace {
struct LastCarrier {
  engine::Ref<engine::Behaviour> carrier;
  // A raw pointer, valid only while the carrier lives; CurrentOrNull therefore tests the carrier
  // before returning it.
  MatchFactsRecord* facts = nullptr;
};
LastCarrier& Last() { return engine::Device::Current().Get<LastCarrier>(); }
}  // namespace

MatchFactsRecord* CurrentOrNull() {
  if (auto* facts = dynamic_cast<MatchFactsRecord*>(MirellFramework::ApplicationController::CurrentSceneManager()))
    return facts;
  LastCarrier& last = Last();
  return last.carrier ? last.facts : nullptr;
}

void Remember(engine::Behaviour* carrier, MatchFactsRecord* facts) {
  LastCarrier& last = Last();
  last.carrier = carrier;
  // Cleared together with the carrier, so no stale pointer stays behind.
  last.facts = carrier ? facts : nullptr;
}

GameType gameType() {
  MatchFactsRecord* m = CurrentOrNull();
  return m ? m->gameType : GameType::training;
}
bool isTutorial() {
  MatchFactsRecord* m = CurrentOrNull();
  return m && m->isTutorial;
}
bool opponentLeft() {
  MatchFactsRecord* m = CurrentOrNull();
  return m && m->opponentLeft;
}
bool UseAI() {
  MatchFactsRecord* m = CurrentOrNull();
  return m && m->UseAI();
}
AIDifficulty getAIDifficulty() {
  MatchFactsRecord* m = CurrentOrNull();
  return m ? m->getAIDifficulty() : AIDifficulty::medium;
}
// Without a record this is true, since gameType() then answers training.
bool IsLocalMatch() { return GameConfiguration::localTestMode() || gameType() == GameType::training || opponentLeft(); }

}  // namespace MatchFacts
