#pragma once
// One die on the head-up display: a button showing the die's face, an outline that flashes while
// the die may be clicked, and a fade image over it while it no longer counts. It plays the roll
// animation, shows the final face and reports the die to the dice controller.

#include <array>

#include "match/model/dice.h"
#include "platform/engine/task.h"
#include "platform/ui/ui.h"

class DiceComponent : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> diceImage;
  engine::Ref<engine::Button> buttonComponent;
  engine::Ref<engine::Image> outlineImage;
  engine::Color fromColor = engine::Color::FromRGBA8(255, 255, 255);
  engine::Color toColor = engine::Color::FromRGBA8(255, 140, 30);
  float flashSpeed = 2.5f;
  engine::Ref<engine::Image> fadeImage;
  float rollingTime = 1;
  float imageChangeDelay = 0.1f;
  PlayerType currentPlayerType = PlayerType::NONE;
  bool animateDone = false;
  // The faces shown in turn during a roll.
  static constexpr std::array<Dice, 13> dices = {Dice::WINNING, Dice::LOSING,       Dice::LOSING, Dice::WINNINGEXTRA,
                                                 Dice::WINNING, Dice::LOSING,       Dice::LOSING, Dice::LOSING,
                                                 Dice::WINNING, Dice::LOSING,       Dice::WINNINGEXTRA, Dice::WINNING,
                                                 Dice::LOSING};
  // Position in `dices` of the next face shown, shared by every die view of the device.
  static int& index();

  // Shows the die, with or without the roll animation, then reports it done. A second call
  // replaces a roll still running.
  void SetResult(const DiceResult& die, PlayerType side, bool animate);
  bool isClickable() const { return _isClickable; }
  void SetClickable(bool value);
  void SetFadeOut(bool value);
  // The face shown now (none while blank).
  Dice shownFace() const { return _shownFace; }
  bool flashing() const { return static_cast<bool>(_flash) && _flash.IsRunning(); }
  bool pulsing() const { return static_cast<bool>(_pulse) && _pulse.IsRunning(); }

  // A view built from code: an object with a button, the face, an outline and a fade image.
  static DiceComponent* Create(engine::GameObject* parent);

  const char* TypeName() const override { return "DiceComponent"; }

 private:
  engine::Task Roll(DiceResult die, bool animate);
  engine::Task Flash();
  engine::Task Pulse();
  void RollDone(const DiceResult& die);
  void ShowFace(Dice face);
  void StopEffects();
  bool _isClickable = false;
  Dice _shownFace = Dice::NONE;
  engine::TaskHandle _roll, _flash, _pulse;
};
