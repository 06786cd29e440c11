/*
 * Holds the registered takers weakly and answers whether a live one with a true condition wants an
 * input now.
 */
#include "match/flow/peer_input_gate.h"

#include <algorithm>

#include "platform/engine/device.h"

PeerInputGate& PeerInputGate::Current() { return engine::Device::Current().Get<PeerInputGate>(); }

void PeerInputGate::Open(Input input, std::weak_ptr<const void> taker, std::function<bool()> open) {
  std::erase_if(entries_, [&](const Entry& e) {
    // When owner_before fails both ways, the two pointers share ownership, which identifies the
    // taker without locking it.
    return e.taker.expired() || (e.input == input && !e.taker.owner_before(taker) && !taker.owner_before(e.taker));
  });
  entries_.push_back({input, std::move(taker), std::move(open)});
}

bool PeerInputGate::Takes(Input input) {
  std::erase_if(entries_, [](const Entry& e) { return e.taker.expired(); });
  for (const Entry& e : entries_)
    if (e.input == input) {
      // The lock keeps the taker alive while its condition runs.
      auto alive = e.taker.lock();
      if (alive && e.open && e.open()) return true;
    }
  return false;
}
