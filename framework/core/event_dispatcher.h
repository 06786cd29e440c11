#pragma once
// The publish-and-subscribe bus. Publish delivers at once to the subscribers of the named type
// in subscription order; Post queues the event for the end of the frame.

#include <any>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/handler.h"

namespace MirellFramework {

// Base of every event record.
class Event {
 public:
  virtual ~Event() = default;
  // The object that raised the event (set by ObjectExtensions::Publish and Post); may hold a
  // pointer or a value such as a side of the match.
  std::any sender;
  // A handler sets it to stop further delivery.
  bool cancelled = false;

  // The sender as a T, or none.
  template <class T>
  const T* SenderAs() const {
    return std::any_cast<T>(&sender);
  }
  // Whether the sender is this very object.
  template <class T>
  bool SentBy(const T* object) const {
    const T* const* p = std::any_cast<const T*>(&sender);
    if (p) return *p == object;
    T* const* q = std::any_cast<T*>(&sender);
    return q && *q == object;
  }
};
using IEvent = Event;

template <class T>
class IEventHandler : public virtual HandlerBase {
 public:
  virtual void Handle(T& event) = 0;
};

class EventDispatcher {
 public:
  static constexpr int LATEST_EVENTS_MAX_COUNT = 8;

  struct Subscription {
    std::type_index eventType;
    HandlerLink handler;
    std::function<void(Event&)> call;
    bool deleted = false;
  };

  EventDispatcher();

  template <class T>
  void Subscribe(IEventHandler<T>* handler) {
    if (!handler) return;
    SubscribeAny(std::type_index(typeid(T)), handler,
                 [handler](Event& e) { handler->Handle(static_cast<T&>(e)); });
  }
  template <class T>
  void Unsubscribe(IEventHandler<T>* handler) {
    if (!handler) return;
    UnsubscribeAny(std::type_index(typeid(T)), handler);
  }
  // The same, by type, for a holder that keeps the handler as its base.
  void Unsubscribe(std::type_index type, HandlerBase* handler) {
    if (handler) UnsubscribeAny(type, handler);
  }
  // Throws InvalidOperationException when an event of type T is being delivered.
  template <class T>
  void Publish(const std::shared_ptr<T>& event) {
    if (!event) return;
    PublishAny(std::type_index(typeid(T)), event);
  }
  template <class T>
  void Post(const std::shared_ptr<T>& event) {
    if (!event) return;
    std::type_index type(typeid(T));
    if (!genericPublishDelegate_.count(type))
      genericPublishDelegate_.emplace(type, [this](const std::shared_ptr<Event>& e) {
        Publish<T>(std::static_pointer_cast<T>(e));
      });
    eventQueue_.push_back(event);
  }
  // Delivers queued events until the queue is empty or the budget (in units of 100 ns) is
  // spent; at least one per call. 0: no budget.
  void ProcessQueue(uint32_t maxMilliseconds);

  // Diagnostics.
  int TotalProcessed() const { return totalProcessed_; }
  int TotalInQueue() const { return static_cast<int>(eventQueue_.size()); }
  std::vector<std::shared_ptr<Event>> GetRecentEvents() const { return {latestEvents_.begin(), latestEvents_.end()}; }
  size_t SubscriberCount(std::type_index type) const;

  // The clock of the drain's budget, in ticks of 100 ns (the system's UTC clock by default).
  void SetTickSource(std::function<int64_t()> ticks) { ticks_ = std::move(ticks); }

 private:
  void SubscribeAny(std::type_index type, HandlerBase* handler, std::function<void(Event&)> call);
  void UnsubscribeAny(std::type_index type, HandlerBase* handler);
  void PublishAny(std::type_index type, const std::shared_ptr<Event>& event);
  bool IsDispatching(std::type_index type) const;

  std::unordered_map<std::type_index, std::vector<Subscription>> subscriptions_;
  std::deque<std::shared_ptr<Event>> eventQueue_;
  std::vector<std::type_index> currentDispatchs_;
  std::vector<Subscription> pendingSubscriptions_;
  std::unordered_map<std::type_index, std::function<void(const std::shared_ptr<Event>&)>> genericPublishDelegate_;
  int totalProcessed_ = 0;
  std::deque<std::shared_ptr<Event>> latestEvents_;
  std::function<int64_t()> ticks_;
};

}  // namespace MirellFramework
