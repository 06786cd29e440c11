/*
 * Stores the latest progress and message before touching the widgets, so both values are kept when
 * a widget is missing.
 */
#include "framework/core/loading_screen.h"

namespace MirellFramework {

void LoadingScreen::SetCurrentProgress(float progress, const std::string& message) {
  lastProgress = progress;
  lastMessage = message;
  if (engine::Text* t = _messageText.Get()) t->text = message;
  if (engine::Slider* s = _progressSlider.Get()) s->SetValue(progress);
}

}  // namespace MirellFramework
