#pragma once
// The screen that shows a scene transition's progress; the match's loading screen derives from it.

#include <string>

#include "platform/engine/object.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace MirellFramework {

class LoadingScreen : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> _messageText;
  engine::Ref<engine::Slider> _progressSlider;
  // Sets the message text and the progress slider when they exist.
  virtual void SetCurrentProgress(float progress, const std::string& message);
  float lastProgress = 0;
  std::string lastMessage;
  const char* TypeName() const override { return "LoadingScreen"; }
};

}  // namespace MirellFramework
