#pragma once
// The emoticon channel of the match: a sliding-window rate limit on the emoticons the local
// player sends, held by the device and replaced by each remote configuration.

#include <cstdint>
#include <deque>
#include <optional>

#include "match/scene/scene_events.h"

class CommunicationManager {
 public:
  class SpamChannel {
   public:
    SpamChannel() = default;
    SpamChannel(int timeFrame, int countAllowed) : TimeFrame(timeFrame), CountAllowed(countAllowed) {}
    // Window length in seconds and the sends allowed within it.
    int TimeFrame = 30;
    int CountAllowed = 2;
    // UTC milliseconds of the sends still inside the window, oldest first.
    std::deque<int64_t> times;

    // Forgets sends older than the window (one exactly TimeFrame old stays); refused when
    // CountAllowed sends remain, otherwise the send is recorded and allowed.
    bool isAllowCommunication();
    void Clear() { times.clear(); }
  };

  // The channel of the current device; none until the emoticon settings arrived.
  static std::optional<SpamChannel>& emoticons();
  // Replaces the channel by a new one with no recorded send.
  static void SetEmoticonsChannel(int timeFrameSeconds, int countAllowed);
  // Forgets the recorded sends (when there is a channel).
  static void ResetEmoticonsChannel();
  // Publishes the local player's emoticon when the channel lets it through; a refused one shows
  // the spam warning. False without a channel or when refused.
  static bool SendEmoticons(KindOfEmoticon kind, uint8_t index);
};
