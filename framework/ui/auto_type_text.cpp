/*
 * Holds two separate behaviours: one types a text into a widget with a task that runs over many
 * frames, the other moves an element to the projected position of a world object. For typing,
 * every entry point fills _characters if it has a new text and then goes through the Play without
 * arguments, which keeps a single routine running.
 */
#include "framework/ui/auto_type_text.h"

#include "platform/engine/utf8.h"

namespace MirellFramework::UI {

void AutoTypeText::Awake() { _textComponent = engine::Ref<engine::Text>(GetComponent<engine::Text>()); }

void AutoTypeText::OnEnable() {
  if (!_playOnEnable) return;
  // Read before the typing starts, because the routine begins by clearing the widget.
  if (engine::Text* t = _textComponent.Get()) _characters = engine::Utf8Characters(t->text);
  Play();
}

void AutoTypeText::Play(const std::string& message) {
  _characters = engine::Utf8Characters(message);
  Play();
}

void AutoTypeText::TypeTextComponentValue() {
  if (engine::Text* t = _textComponent.Get()) Play(t->text);
}

void AutoTypeText::Play() {
  // An inactive object or an empty text starts nothing and leaves a typing already under way
  // untouched.
  if (!gameObject()->activeInHierarchy() || _characters.empty()) return;
  // Two routines at once would both append to the same widget and mix their characters.
  _typingRoutine.Stop();
  _typingRoutine = StartTask(Typing());
}

engine::Task AutoTypeText::Typing() {
  if (!_textComponent) co_return;
  // Its own copy: a later Play may replace the characters while this one still types.
  const std::vector<std::string> characters = _characters;
  auto& time = engine::Device::Current().time();
  for (;;) {
    double accumulated = 0;
    if (engine::Text* t = _textComponent.Get()) t->text.clear();
    for (const auto& ch : characters) {
      // Time left over is carried on, so the pace does not depend on the frame rate: at 0.01 s per
      // character a frame of 0.035 s shows three characters and keeps 0.005 s.
      while (accumulated < _timeBetweenCharacters) {
        co_await engine::NextFrame{};
        accumulated += time.deltaTime();
      }
      if (engine::Text* t = _textComponent.Get()) t->text += ch;
      accumulated -= _timeBetweenCharacters;
    }
    accumulated = 0;
    while (accumulated < _timeBetweenLoops) {
      co_await engine::NextFrame{};
      accumulated += time.deltaTime();
    }
    if (!_loop) co_return;
  }
}

void FollowTransformUIObject::Start() {
  _parentCanvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
  // The main camera is only a fallback; a camera assigned before Start is kept.
  if (!worldCamera) worldCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void FollowTransformUIObject::LateUpdate() {
  engine::Camera* camera = worldCamera.Get();
  engine::Canvas* canvas = _parentCanvas.Get();
  engine::GameObject* target = targetTransform.Get();
  if (!camera || !canvas || !target) return;
  // The offset is added in world space, before the projection, so the distance it makes on screen
  // depends on the camera.
  engine::Vector3 world = engine::rects::WorldPosition(target) + offset;
  engine::Vector2 screen = camera->WorldToScreenPoint(world);
  engine::Vector2 local;
  // When the point cannot be mapped onto the canvas, the element stays where it was.
  if (engine::rects::ScreenPointToLocalPointInRectangle(canvas->gameObject(), screen, canvas->eventCamera(), local))
    engine::rects::SetLocalPosition(gameObject(), local);
}

}  // namespace MirellFramework::UI
