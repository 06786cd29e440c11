#pragma once
// A stack of short-lived value labels that pop in, hold, rise and fade.

#include <any>
#include <deque>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

class FloatingText : public engine::Behaviour {
 public:
  struct Element {
    float timestamp = 0;  // real time at which it was shown
    float duration = 0;   // hold before the animation
    float offset = 0;     // current rise
    float value = 0;      // the number shown, 0 for a text
    engine::Ref<engine::GameObject> rectTransform;
    engine::Ref<engine::Text> textComponent;
    float expirationTime() const { return timestamp + duration; }
  };

  engine::TemplateRef _textTemplate;
  int _maxNumberOfEntries = 1;
  engine::AnimationCurve offsetCurve{{0, 0, 0, 0}, {3, 40, 0, 0}};
  engine::AnimationCurve alphaCurve{{1, 1, 0, 0}, {3, 0, 0, 0}};
  engine::AnimationCurve scaleCurve{{0, 0, 0, 0}, {0.25f, 1, 0, 0}};

  // Shows a label for obj (a number, or a text) in colour c, holding duration seconds.
  void Add(const std::string& obj, engine::Color c, float duration, float size);
  void Add(double number, engine::Color c, float duration, float size);
  int Count() const { return static_cast<int>(_list.size()); }
  const std::vector<Element*>& list() const { return _list; }
  const char* TypeName() const override { return "FloatingText"; }

 protected:
  void Update() override;

 private:
  void Delete(Element* ent);
  Element* Obtain();
  void Sort();

  std::vector<Element*> _list;
  std::deque<Element*> _pool;
  std::vector<std::unique_ptr<Element>> _all;
};

}  // namespace MirellFramework::UI
