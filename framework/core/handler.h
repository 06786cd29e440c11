#pragma once
// Base of every event and command handler: it carries a liveness flag that the dispatchers test
// before each call, so a handler that is gone is never called. A handler that is also an engine
// object is held through a weak handle as well, so it is not called once it is destroyed.

#include <memory>

#include "platform/engine/object.h"

namespace MirellFramework {

class HandlerBase {
 public:
  HandlerBase() : alive_(std::make_shared<bool>(true)) {}
  HandlerBase(const HandlerBase&) : alive_(std::make_shared<bool>(true)) {}
  HandlerBase& operator=(const HandlerBase&) { return *this; }
  virtual ~HandlerBase() { *alive_ = false; }
  const std::shared_ptr<bool>& lifetime() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_;
};

// How a dispatcher holds a handler.
class HandlerLink {
 public:
  HandlerLink() = default;
  explicit HandlerLink(HandlerBase* handler)
      : handler_(handler), alive_(handler ? handler->lifetime() : nullptr) {
    if (auto* object = dynamic_cast<engine::Object*>(handler)) {
      object_ = engine::Ref<engine::Object>(object);
      isObject_ = true;
    }
  }
  bool alive() const { return alive_ && *alive_ && (!isObject_ || object_); }
  HandlerBase* get() const { return handler_; }
  // The same handler: the same liveness flag, so a new handler at a freed one's address is
  // another handler.
  bool SameAs(const HandlerBase* h) const { return h && alive_ == h->lifetime(); }
  bool Is(const HandlerBase* h) const { return SameAs(h) && alive(); }

 private:
  HandlerBase* handler_ = nullptr;
  std::shared_ptr<bool> alive_;
  engine::Ref<engine::Object> object_;
  bool isObject_ = false;
};

}  // namespace MirellFramework
