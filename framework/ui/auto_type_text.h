#pragma once
// A typewriter effect on a text widget, optionally looping.

#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

class AutoTypeText : public engine::Behaviour {
 public:
  bool _playOnEnable = true;
  float _timeBetweenCharacters = 0.01f;
  bool _loop = false;
  float _timeBetweenLoops = 1;

  void Play(const std::string& message);
  void Play();
  // Types the text the widget shows now.
  void TypeTextComponentValue();
  const char* TypeName() const override { return "AutoTypeText"; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Task Typing();
  engine::Ref<engine::Text> _textComponent;
  std::vector<std::string> _characters;  // UTF-8 code points
  engine::TaskHandle _typingRoutine;
};

// Keeps a user-interface element over a moving object of the world.
class FollowTransformUIObject : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> worldCamera;
  engine::Ref<engine::GameObject> targetTransform;
  engine::Vector3 offset{0, 0, 0};
  const char* TypeName() const override { return "FollowTransformUIObject"; }

 protected:
  void Start() override;
  void LateUpdate() override;

  engine::Ref<engine::Canvas> _parentCanvas;
};

}  // namespace MirellFramework::UI
