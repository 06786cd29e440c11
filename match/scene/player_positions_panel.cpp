#include "match/scene/player_positions_panel.h"

#include "match/scene/last_made.h"

void PlayerPositionsPanel::SetPuckPosition(int step) {
  engine::GameObject* p = puck.Get();
  engine::GameObject* shaft = arrowConfirmedImageTransform.Get();
  if (!p) return;
  float divisor = 0;
  switch (step) {
    case -1: divisor = firstBlockDistance; break;
    case 1: divisor = secondBlockDistance; break;
    case 2: divisor = goalieBlockDistance; break;
    case 3: divisor = goalieForwardDistance; break;
    default: break;
  }
  engine::RectTransform& r = p->rectTransform();
  if (divisor == 0 || !shaft) {
    r.anchoredPosition = {0, 0};
    return;
  }
  r.anchoredPosition.y = shaft->rectTransform().sizeDelta.y / divisor;
}

void PlayerPositionsPanel::ShowSwapIcon(PlayerType playerType) {
  if (engine::GameObject* icon = swapIcon.Get()) icon->SetActive(playerType == PlayerType::OWNER);
}

void PlayerPositionsPanel::HideSwapIcon() {
  if (engine::GameObject* icon = swapIcon.Get()) icon->SetActive(false);
}

PlayerPositionsPanel* PlayerPositionsPanel::CurrentOrNull() { return LastMade<PlayerPositionsPanel>::Find(); }

void PlayerPositionsPanel::Awake() { LastMade<PlayerPositionsPanel>::Set(this); }

void PlayerPositionsPanel::OnDestroy() {
  LastMade<PlayerPositionsPanel>::Forget(this);
}
