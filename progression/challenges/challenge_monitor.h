#pragma once
// Tops the player's challenge list up while the challenge page is shown: at once, and again when
// the server day ends. One instance lives on the "ChallengeMonitor" object for the whole run.

#include "platform/engine/object.h"

class ChallengeMonitor : public engine::Behaviour {
 public:
  // True while an end-of-day call is pending.
  bool dayOverEnabled = false;

  // The lobby's page changed: the challenge page tops up and arms the end-of-day call; any other
  // page cancels it.
  void PanelChanged(bool achievementPageShown);
  // Arms one call at the end of the server day; nothing while one is pending.
  void StartDayOverTimer();
  // Tops up and arms the next day.
  void EndOfDay();
  void StopDayOverTimer();

  const char* TypeName() const override { return "ChallengeMonitor"; }

  static constexpr const char* kEndOfDay = "EndOfDay";
};
