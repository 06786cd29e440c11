#pragma once
// The calls that the framework's shared services make into the layers above the framework (the
// match scene, progression). The framework owns these slots, one set per device; each higher
// layer fills its own slots when it starts, so no include runs upward. An empty slot drops the
// call.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace MirellFramework {

class LanguageManager;

struct ServiceLinks {
  // -- match scene
  // Replaces the emoticon rate-limit channel: `countAllowed` emoticons per `timeFrameSeconds`.
  std::function<void(int timeFrameSeconds, int countAllowed)> setEmoticonsChannel;

  // -- backend layer
  // The backend id of the signed-in player. Empty slot: "".
  std::function<std::string()> playerId;
  // The server clock as "HH:mm:ss", none before the first sign-in; and as a long time text.
  std::function<std::optional<std::string>()> serverTimeShort;
  std::function<std::string()> serverTime;
  // Writes a backend player event; `done` hears whether it was written. Empty slot: not written.
  std::function<void(const std::string& name, const std::string& subject, const std::string& body,
                     std::function<void(bool written)> done)>
      writeEvent;

  // -- online layer
  // Writes a long text as numbered "GameLogger" events of 9000 characters, one after the other;
  // `done` hears whether every piece was written.
  std::function<void(const std::string& label, const std::string& text, std::function<void(bool written)> done)>
      writeEventInPieces;

  // -- match
  // The diagnostic lines of the board model: the match-core line and the board line.
  std::function<std::vector<std::string>()> matchSnapshot;

  // -- progression
  // The player chose another language: the challenge lists rebuild their texts. The manager is
  // the sender of what this announces.
  std::function<void(LanguageManager&)> languageChangedByPlayer;

  // The current device's links.
  static ServiceLinks& Current();
};

}  // namespace MirellFramework
