/*
 * Keeps the latest request time per player and a sliding window of call times per player and kind,
 * all under one mutex.
 */
#include "server/live_state.h"

#include <algorithm>

namespace server {

void LiveState::Seen(const std::string& player, int64_t now) {
  std::lock_guard lock(mutex_);
  int64_t& last = seen_[player];
  last = std::max(last, now);
}

std::optional<int64_t> LiveState::LastSeen(const std::string& player) const {
  std::lock_guard lock(mutex_);
  const auto it = seen_.find(player);
  if (it == seen_.end()) return std::nullopt;
  return it->second;
}

bool LiveState::Allow(const std::string& player, std::string_view kind, int limit, int64_t windowMs, int64_t now) {
  std::lock_guard lock(mutex_);
  // With a limit of 2 and a window of 1000, calls at 0 and 400 refuse one at 999; at 1000 the
  // entry 0 drops out and the call counts.
  auto& calls = calls_[player + '\n' + std::string(kind)];
  while (!calls.empty() && calls.front() <= now - windowMs) calls.pop_front();
  if (static_cast<int>(calls.size()) >= limit) return false;
  calls.push_back(now);
  return true;
}

}  // namespace server
