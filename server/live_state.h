#pragma once
// What the service keeps in memory between requests: when each player last made a request, and
// the recent calls that the rate limits count. It goes with the process, which forgets only who
// was online and lets each limit start again.

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class LiveState {
 public:
  void Seen(const std::string& player, int64_t now);
  std::optional<int64_t> LastSeen(const std::string& player) const;
  // Counts a call of that kind; false (and not counted) when the player made `limit` of them in
  // the window before now.
  bool Allow(const std::string& player, std::string_view kind, int limit, int64_t windowMs, int64_t now);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, int64_t> seen_;
  std::unordered_map<std::string, std::deque<int64_t>> calls_;
};

}  // namespace server
