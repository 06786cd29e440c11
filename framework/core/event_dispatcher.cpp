/*
 * Delivers events to subscribers by type, either at once or from a queue drained under a time
 * budget. While a type is being delivered its list keeps its size: new subscribers wait in
 * pendingSubscriptions_ and leaving ones are only flagged, and PublishAny settles both after its
 * loop. Types may nest, but a type may not be published inside its own delivery.
 */
#include "framework/core/event_dispatcher.h"

#include <algorithm>

namespace MirellFramework {

namespace {
// One millisecond is 10,000 of these ticks.
int64_t SystemTicks() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() /
         100;
}
}  // namespace

EventDispatcher::EventDispatcher() : ticks_(SystemTicks) {}

bool EventDispatcher::IsDispatching(std::type_index type) const {
  return std::find(currentDispatchs_.begin(), currentDispatchs_.end(), type) != currentDispatchs_.end();
}

size_t EventDispatcher::SubscriberCount(std::type_index type) const {
  auto it = subscriptions_.find(type);
  if (it == subscriptions_.end()) return 0;
  size_t n = 0;
  for (const auto& s : it->second) n += !s.deleted && s.handler.alive();
  return n;
}

void EventDispatcher::SubscribeAny(std::type_index type, HandlerBase* handler, std::function<void(Event&)> call) {
  // A live pending subscription of this handler is replaced by this call's outcome.
  for (auto it = pendingSubscriptions_.begin(); it != pendingSubscriptions_.end(); ++it)
    if (it->eventType == type && !it->deleted && it->handler.SameAs(handler)) {
      pendingSubscriptions_.erase(it);
      break;
    }
  auto found = subscriptions_.find(type);
  if (found == subscriptions_.end()) {
    // A type without a list can't be in delivery, because PublishAny returns before marking it, so
    // adding directly is fine.
    subscriptions_[type].push_back({type, HandlerLink(handler), std::move(call), false});
    return;
  }
  auto& list = found->second;
  for (auto& s : list)
    if (s.handler.Is(handler)) {
      s.deleted = false;  // keeps its place
      return;
    }
  Subscription sub{type, HandlerLink(handler), std::move(call), false};
  // Growing the list now could move the entries PublishAny is working on. The newcomer therefore
  // misses the current event and joins after it.
  if (IsDispatching(type)) {
    pendingSubscriptions_.push_back(std::move(sub));
  } else {
    list.push_back(std::move(sub));
  }
}

void EventDispatcher::UnsubscribeAny(std::type_index type, HandlerBase* handler) {
  for (auto& p : pendingSubscriptions_)
    if (p.eventType == type && !p.deleted && p.handler.SameAs(handler)) {
      p.deleted = true;
      break;
    }
  auto found = subscriptions_.find(type);
  if (found == subscriptions_.end()) return;
  auto& list = found->second;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].handler.SameAs(handler)) {
      if (IsDispatching(type)) {
        // Erasing would shift the entries: if A in {A, B, C} left during its own call, B would
        // slide to index 0 and the loop would go on with C.
        list[i].deleted = true;
      } else {
        list.erase(list.begin() + static_cast<long>(i));
      }
      return;
    }
}

void EventDispatcher::PublishAny(std::type_index type, const std::shared_ptr<Event>& event) {
  if (IsDispatching(type))
    throw InvalidOperationException(
        "Cannot publish the event, an event of the same type is already being dispatched. Recursive dispatching of "
        "events is not allowed. " +
        StackTrace(2));
  auto found = subscriptions_.find(type);
  if (found == subscriptions_.end()) return;
  // Handlers may subscribe to new types meanwhile; references to unordered_map values survive a
  // rehash.
  auto& list = found->second;
  currentDispatchs_.push_back(type);
  bool metDeleted = false;
  int delivered = 0;
  struct PopOnExit {
    std::vector<std::type_index>& stack;
    // Also runs when a handler throws. Otherwise the type would stay marked and later publishes of
    // it would be refused.
    ~PopOnExit() { stack.pop_back(); }
  };
  {
    PopOnExit pop{currentDispatchs_};
    for (size_t i = 0; i < list.size() && !event->cancelled; ++i) {
      Subscription& s = list[i];
      if (s.deleted || !s.handler.alive()) {
        // A handler that is gone counts as unsubscribed.
        s.deleted = true;
        metDeleted = true;
        continue;
      }
      // Copy the call: the handler may change other lists, never this one's entries.
      auto call = s.call;
      call(*event);
      ++delivered;
    }
  }
  // An entry flagged after the loop has passed it may remain, skipped by its flag, until a later
  // publish meets it.
  if (metDeleted) std::erase_if(list, [](const Subscription& s) { return s.deleted; });
  if (!pendingSubscriptions_.empty()) {
    for (auto& p : pendingSubscriptions_)
      if (p.eventType == type && !p.deleted) list.push_back(std::move(p));
    std::erase_if(pendingSubscriptions_, [type](const Subscription& p) { return p.eventType == type; });
  }
  if (delivered > 0) {
    ++totalProcessed_;
    latestEvents_.push_back(event);
    while (latestEvents_.size() > static_cast<size_t>(LATEST_EVENTS_MAX_COUNT)) latestEvents_.pop_front();
  }
}

void EventDispatcher::ProcessQueue(uint32_t maxMilliseconds) {
  if (eventQueue_.empty()) return;
  const bool hasDeadline = maxMilliseconds != 0;
  const int64_t deadline = ticks_() + static_cast<int64_t>(maxMilliseconds);
  for (;;) {
    // Taken off the queue before delivery, so events posted by its handlers line up behind the
    // rest and may still go out in this call.
    std::shared_ptr<Event> event = std::move(eventQueue_.front());
    eventQueue_.pop_front();
    if (!event->cancelled) {
      const Event& e = *event;
      // The queue holds plain Event pointers, so the dynamic type is used to find the routine Post
      // stored.
      auto routine = genericPublishDelegate_.find(std::type_index(typeid(e)));
      if (routine != genericPublishDelegate_.end()) routine->second(event);
    }
    if (eventQueue_.empty()) return;
    if (hasDeadline && ticks_() > deadline) return;
  }
}

}  // namespace MirellFramework
