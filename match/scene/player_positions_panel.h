#pragma once
// The board panel of the match scene. This is the part of it that the rules model drives: the
// puck picture placed along the confirmed move arrow. The slots, the arrows' drawing and the
// aim come with the rest of the match scene.

#include "match/model/types.h"
#include "platform/engine/object.h"

class PlayerPositionsPanel : public engine::Behaviour {
 public:
  // The shaft of the confirmed arrow (its height is the arrow's drawn length) and the puck on it.
  engine::Ref<engine::GameObject> arrowConfirmedImageTransform;
  engine::Ref<engine::GameObject> puck;

  // Divisors that place the puck along the confirmed arrow.
  float firstBlockDistance = 3.5f;
  float secondBlockDistance = 1.4f;
  float goalieBlockDistance = 1.2f;
  float goalieForwardDistance = 1.3f;

  // Steps -1, 1, 2, 3: the puck at the shaft's height divided by the matching distance (its x
  // kept); any other step: at the arrow's start.
  void SetPuckPosition(int step);

  // The swap icon of the board: shown when the swapping side is OWNER.
  engine::Ref<engine::GameObject> swapIcon;
  void ShowSwapIcon(PlayerType playerType);
  void HideSwapIcon();

  // The board panel of the current scene, none when there is none. Stands for the interface
  // manager's panel lookup of the match scene.
  static PlayerPositionsPanel* CurrentOrNull();

  const char* TypeName() const override { return "PlayerPositionsPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
