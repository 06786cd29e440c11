#pragma once
// The hold-to-delete control of the player's account: held down for secondsToHold, it asks for a
// confirmation; yes signs out of the platform game service, saves the achievements and deletes
// the account on the backend. Only once the backend has confirmed the deletion are the device's
// stored settings deleted, just before the application quits; a deletion that fails or answers
// nothing leaves the settings and the application as they were. The screen that carries the
// control places it.

#include <cstdint>
#include <optional>

#include "platform/ui/ui.h"

class ResetAccount : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // When the current press began (the device's UTC clock, milliseconds); none while idle.
  std::optional<int64_t> buttonHeld;
  int secondsToHold = 8;

  // Starts the hold check, once per frame.
  void OnPointerDown(engine::PointerEventData& e) override;
  // Stops the hold check (and every other task of the control).
  void OnPointerUp(engine::PointerEventData& e) override;
  // Opens the confirmation window in place of any window being shown.
  void DeleteAccount();
  void OnYesDeleteAccount();
  void OnNoDeleteAccount();

  const char* TypeName() const override { return "ResetAccount"; }

 private:
  engine::Task HoldCheck();
};
