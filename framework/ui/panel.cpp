/*
 * Opens and closes panels by switching their objects on and off, and lets animated panels finish
 * their closing animation first. The animator's bool holds the wanted state: Open and Close write
 * it, isOpen reads it, and CloseRoutine watches it each frame before it deactivates the object.
 */
#include "framework/ui/panel.h"

namespace MirellFramework::UI {

bool Panel::isOpen() const { return gameObject()->activeInHierarchy(); }

void Panel::Open() { gameObject()->SetActive(true); }

void Panel::Close() { gameObject()->SetActive(false); }

engine::Canvas* Panel::parentCanvas() {
  if (!_parentCanvas) _parentCanvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
  return _parentCanvas.Get();
}

void Panel::Awake() {
  if (!_parentCanvas) parentCanvas();
}

void Panel::OnTransformParentChanged() {
  // The cached canvas must go first, since parentCanvas only searches when the reference is empty.
  _parentCanvas.Reset();
  parentCanvas();
}

void AnimatedPanel::Awake() {
  Panel::Awake();
  _openParamID = engine::Animator::StringToHash(PARAM_OPEN);
  _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

// Already false while the closing animation plays, so Open can still interrupt it.
bool AnimatedPanel::isOpen() const {
  engine::Animator* a = _animator.Get();
  if (!a) return gameObject()->activeInHierarchy();
  if (!gameObject()->activeInHierarchy()) return false;
  return a->GetBool(_openParamID);
}

void AnimatedPanel::Open() {
  if (isOpen()) return;
  gameObject()->SetActive(true);
  if (engine::Animator* a = _animator.Get()) a->SetBool(_openParamID, true);
}

void AnimatedPanel::Close() {
  if (!isOpen()) return;
  if (engine::Animator* a = _animator.Get()) a->SetBool(_openParamID, false);
  StartTask(CloseRoutine());
}

engine::Task AnimatedPanel::CloseRoutine() {
  bool wantToClose = true;
  bool closedStateReached = false;
  if (!_animator) {
    gameObject()->SetActive(false);
    co_return;
  }
  while (wantToClose && !closedStateReached) {
    engine::Animator* a = _animator.Get();
    if (!a) break;
    if (!a->IsInTransition(0)) closedStateReached = a->currentStateName() == STATE_CLOSED;
    wantToClose = !a->GetBool(_openParamID);
    co_await engine::NextFrame{};
  }
  // If Open set the bool again during the animation, wantToClose is false and the panel stays
  // active.
  if (wantToClose) gameObject()->SetActive(false);
}

}  // namespace MirellFramework::UI
