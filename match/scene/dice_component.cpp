/*
 * Builds the die's button and plays its roll as a coroutine. SetResult stops a running roll and
 * starts Roll, which cycles through the faces and ends in RollDone; that shows the real face,
 * applies the clickable flag and reports to DicesController. Flash and Pulse are endless tasks
 * that run beside it until StopEffects ends them.
 */
#include "match/scene/dice_component.h"

#include "framework/core/resources_cache.h"
#include "match/model/game_configuration.h"
#include "match/scene/dices_controller.h"
#include "platform/engine/device.h"

namespace {
struct DiceCycle {
  int index = 0;
};
}  // namespace

int& DiceComponent::index() { return engine::Device::Current().Get<DiceCycle>().index; }

DiceComponent* DiceComponent::Create(engine::GameObject* parent) {
  using MirellFramework::ResourcesCache;
  auto* button = engine::ui::CreateButton("Dice", parent, "", {}, {100, 100});
  button->transition = engine::Button::Transition::None;
  engine::GameObject* root = button->gameObject();
  // The button's own image is the outline, tinted black at rest.
  auto* outline = root->GetComponent<engine::Image>();
  outline->sprite = ResourcesCache::Load<engine::Sprite>("DiceTextures/outline");
  outline->color = engine::Color::Black();
  auto* face = engine::ui::CreateImage("Face", root, engine::Color::White(), {}, {86, 86});
  // The face and the fade lie over the button, so neither takes raycasts and the hit is left to
  // the button's own image.
  face->raycastTarget = false;
  auto* fade = engine::ui::CreateImage("Fade", root, engine::Color::White(), {}, {86, 86});
  fade->sprite = ResourcesCache::Load<engine::Sprite>("DiceTextures/fade");
  fade->raycastTarget = false;
  fade->gameObject()->SetActive(false);
  auto* view = root->AddComponent<DiceComponent>();
  view->buttonComponent = button;
  view->outlineImage = outline;
  view->diceImage = face;
  view->fadeImage = fade;
  return view;
}

void DiceComponent::SetResult(const DiceResult& die, PlayerType side, bool animate) {
  currentPlayerType = side;
  animateDone = false;
  if (buttonComponent) buttonComponent->SetInteractable(false);
  if (fadeImage) fadeImage->gameObject()->SetActive(false);
  if (_roll) StopTask(_roll);
  _roll = StartTask(Roll(die, animate));
}

engine::Task DiceComponent::Roll(DiceResult die, bool animate) {
  auto& time = engine::Device::Current().time();
  // In the fast test mode the face shows at once.
  if (GameConfiguration::fastTestMode()) animate = false;
  double end = time.time() + rollingTime;
  // A turn is 0.05 s blank and 0.1 s of face, so the default second holds at most seven faces. The
  // end is checked between turns, so the last turn may run a little past it.
  while (animate && time.time() <= end + engine::kTimeEpsilon) {
    ShowFace(Dice::NONE);
    co_await engine::WaitForSeconds{imageChangeDelay * 0.5};
    ShowFace(dices[static_cast<size_t>(index())]);
    index() = (index() + 1) % static_cast<int>(dices.size());
    co_await engine::WaitForSeconds{imageChangeDelay};
  }
  RollDone(die);
}

void DiceComponent::ShowFace(Dice face) {
  _shownFace = face;
  engine::Image* image = diceImage.Get();
  if (!image) return;
  // A blank die is a disabled image; the old sprite stays in it until the next face is loaded.
  image->SetEnabled(face != Dice::NONE);
  if (face != Dice::NONE) image->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("DiceTextures/" + ToString(face));
}

void DiceComponent::RollDone(const DiceResult& die) {
  engine::LogInfo("<color=blue>RollDone started " + ToString(currentPlayerType) + ":id:" + std::to_string(die.id) + ":" +
                  ToString(die.dice) + "</color>");
  animateDone = true;
  ShowFace(die.dice);
  bool interactable = _isClickable;
  if (buttonComponent) buttonComponent->SetInteractable(interactable);
  if (interactable) {
    if (!flashing()) _flash = StartTask(Flash());
    if (!pulsing()) _pulse = StartTask(Pulse());
  } else {
    StopEffects();
  }
  engine::LogInfo(ToString(currentPlayerType) + " <color=blue>dice done :</color> :id:" + std::to_string(die.id) + ":" +
                  ToString(die.dice));
  // Reported last, so a handler that calls SetClickable finds animateDone true and acts on the
  // button at once.
  if (DicesController* controller = DicesController::Instance()) controller->SetRollDone(currentPlayerType, die);
}

void DiceComponent::SetClickable(bool value) {
  _isClickable = value;
  // During a roll only the flag is kept, and RollDone applies it; enabling the button here would
  // let the player click a die whose face is not shown yet.
  if (!animateDone) return;
  if (buttonComponent) buttonComponent->SetInteractable(value);
  if (value) {
    if (!flashing()) _flash = StartTask(Flash());
  } else {
    StopEffects();
  }
}

void DiceComponent::SetFadeOut(bool value) {
  if (fadeImage) fadeImage->gameObject()->SetActive(value);
}

void DiceComponent::StopEffects() {
  if (_flash) StopTask(_flash);
  if (_pulse) StopTask(_pulse);
  // With the handles emptied, flashing() and pulsing() read false and the next offer starts new
  // tasks.
  _flash = _pulse = engine::TaskHandle();
  if (diceImage) diceImage->rectTransform().localScale = {1, 1, 1};
  if (outlineImage) outlineImage->color = engine::Color::Black();
}

engine::Task DiceComponent::Flash() {
  float t = 0;
  float direction = 1;
  for (;;) {
    engine::Image* outline = outlineImage.Get();
    if (currentPlayerType == PlayerType::OWNER) {
      if (t >= 1) direction = -1;
      if (t <= 0) direction = 1;
      // t swings between 0 and 1; at flashSpeed 2.5 one way takes 0.4 s. The opponent's outline
      // does not swing, it stays yellow.
      t = std::clamp(t + static_cast<float>(engine::Device::Current().time().deltaTime()) * flashSpeed * direction, 0.0f, 1.0f);
      if (outline) outline->color = engine::Color::Lerp(fromColor, toColor, t);
    } else if (outline) {
      outline->color = engine::Color(1, 1, 0, 1);
    }
    co_await engine::NextFrame{};
  }
}

engine::Task DiceComponent::Pulse() {
  float x = 1, y = 1;
  bool growing = true;
  bool first = true;
  for (;;) {
    float dt = static_cast<float>(engine::Device::Current().time().deltaTime());
    if (first) {
      x += dt;
      y += dt;
      first = false;
    } else if (growing) {
      // The scale changes by 1 per second between about 1.2 and 0.9. The frame that passes a limit
      // only turns the direction, so the size rests for that frame.
      if (x < 1.2f) {
        x += dt;
        y += dt;
      } else {
        growing = false;
      }
    } else {
      if (x > 0.9f) {
        x -= dt;
        y -= dt;
      } else {
        growing = true;
      }
    }
    if (diceImage) diceImage->rectTransform().localScale = {x, y, 1};
    co_await engine::NextFrame{};
  }
}
