/*
 * Keeps a list of calls with a game-time deadline and runs the due ones once per frame. Both
 * Invoke forms go through Add; a repeat below 0 marks a call that runs once. Cancelling only marks
 * an entry, and RunDue erases marked entries at its end, so a running call may cancel others
 * freely.
 */
#include "platform/engine/timed_calls.h"

#include <algorithm>

#include "platform/engine/failure.h"
#include "platform/engine/time.h"

namespace engine {

void TimedCalls::Add(Object* owner, const std::string& key, double delay, double repeat, std::function<void()> call) {
  if (!call) return;
  // The raw pointer beside the Ref is only compared, so entries can be matched without going
  // through the Ref. A negative delay counts as 0, and minFrame holds the call back until the next
  // frame.
  Call c{Ref<Object>(owner), owner, key, time_->time() + std::max(0.0, delay), repeat, time_->frameCount() + 1,
         nextOrder_++, std::move(call)};
  calls_.push_back(std::move(c));
}

void TimedCalls::Invoke(Object* owner, const std::string& key, double delaySeconds, std::function<void()> call) {
  Add(owner, key, delaySeconds, -1, std::move(call));
}

void TimedCalls::InvokeRepeating(Object* owner, const std::string& key, double delaySeconds, double repeatSeconds,
                                 std::function<void()> call) {
  Add(owner, key, delaySeconds, std::max(0.0, repeatSeconds), std::move(call));
}

void TimedCalls::Cancel(const Object* owner, const std::string& key) {
  for (auto& c : calls_)
    if (c.ownerKey == owner && c.key == key) c.cancelled = true;
}

void TimedCalls::CancelRepeating(const Object* owner, const std::string& key) {
  for (auto& c : calls_)
    if (c.ownerKey == owner && c.key == key && c.repeat >= 0) c.cancelled = true;
}

void TimedCalls::CancelAll(const Object* owner) {
  for (auto& c : calls_)
    if (c.ownerKey == owner) c.cancelled = true;
}

bool TimedCalls::IsPending(const Object* owner, const std::string& key) const {
  // An entry made without an owner stays pending; one whose owner has since gone does not.
  for (const auto& c : calls_)
    if (!c.cancelled && c.ownerKey == owner && c.key == key && (!c.owner.WasSet() || c.owner)) return true;
  return false;
}

size_t TimedCalls::pendingCount() const {
  size_t n = 0;
  for (const auto& c : calls_) n += !c.cancelled;
  return n;
}

void TimedCalls::RunDue() {
  const double now = time_->time();
  const long frame = time_->frameCount();
  // Pick the due calls first; calls added by a running call wait for a later frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (!c.cancelled && frame >= c.minFrame && now + kTimeEpsilon >= c.due) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
    return calls_[a].order < calls_[b].order;
  });
  // Remembered by order number, because a running call may add entries and shift storage.
  std::vector<uint64_t> orders;
  orders.reserve(due.size());
  for (size_t i : due) orders.push_back(calls_[i].order);
  for (uint64_t order : orders) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [order](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    if (it->owner.WasSet() && !it->owner) {
      it->cancelled = true;
      continue;
    }
    // Copied, since the call may grow calls_ and move the entry while it is running.
    std::function<void()> call = it->call;
    const std::string key = it->key;
    // The entry is settled before the call runs, so a call that cancels or asks again for its own
    // key has the last word.
    if (it->repeat < 0) {
      it->cancelled = true;
    } else {
      // At most once per frame; a late frame does not replay the missed repeats.
      double next = it->due + it->repeat;
      // Due 1.0 with repeat 0.5: at 1.2 the next is 1.5; at 2.3 that is already past, so it
      // becomes 2.8.
      it->due = next > now ? next : now + it->repeat;
      if (it->repeat == 0) it->due = now;
      it->minFrame = frame + 1;
    }
    Guarded(CallSite("Timed call", key), call);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
