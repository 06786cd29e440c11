#pragma once
// Which of the peer's inputs the running match states take now. The online layer keeps every
// call of the peer in arrival order and hands the next one on only when its taker runs: a
// verdict when a duel's rolls have begun and it has not decided, a click on PROXY's dice while
// PROXY's roll runs. Commands need no entry here: their taker is the command's handler.

#include <functional>
#include <memory>
#include <vector>

class PeerInputGate {
 public:
  enum class Input { Verdict, ProxyClick };

  static PeerInputGate& Current();

  // `taker` takes `input` while it lives and `open()` holds; a second call of the same taker
  // replaces its first.
  void Open(Input input, std::weak_ptr<const void> taker, std::function<bool()> open);
  bool Takes(Input input);

 private:
  struct Entry {
    Input input;
    std::weak_ptr<const void> taker;
    std::function<bool()> open;
  };
  std::vector<Entry> entries_;
};
