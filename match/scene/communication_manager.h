#pragma once
// The emoticon channel of the match: a sliding-window rate limit on the emoticons the local
// player sends. This holds the channel and its replacement from the remote configuration; the
// sending and the panel come with the rest of the match scene.

#include <cstdint>
#include <deque>
#include <optional>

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
};
