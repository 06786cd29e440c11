#pragma once
// The calls that the framework's shared services make into the layers above the framework (the
// match scene, progression). The framework owns these slots, one set per device; each higher
// layer fills its own slots when it starts, so no include runs upward. An empty slot drops the
// call.

#include <functional>

namespace MirellFramework {

class LanguageManager;

struct ServiceLinks {
  // -- match scene
  // Replaces the emoticon rate-limit channel: `countAllowed` emoticons per `timeFrameSeconds`.
  std::function<void(int timeFrameSeconds, int countAllowed)> setEmoticonsChannel;

  // -- progression
  // The player chose another language: the challenge lists rebuild their texts. The manager is
  // the sender of what this announces.
  std::function<void(LanguageManager&)> languageChangedByPlayer;

  // The current device's links.
  static ServiceLinks& Current();
};

}  // namespace MirellFramework
