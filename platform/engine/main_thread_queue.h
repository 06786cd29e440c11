#pragma once
// Work handed from other threads, run on the device's main thread during its next frame.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Safe from any thread.
  void Post(std::function<void()> work);
  // Main thread: runs what was posted before the call; work posted meanwhile waits a frame.
  size_t Drain();
  size_t pending() const;
  // After Close, posts are dropped (the device is going away).
  void Close();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  bool closed_ = false;
};

}  // namespace engine
