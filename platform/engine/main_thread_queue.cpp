/*
 * Collects work under a mutex and runs it in batches on the thread that calls Drain.
 */
#include "platform/engine/main_thread_queue.h"

#include "platform/engine/failure.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  queue_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list lets the work run without the lock, so it can call Post itself without
    // a deadlock.
    batch.swap(queue_);
  }
  for (auto& work : batch)
    if (work) Guarded(CallSite("Work handed to the main thread"), work);
  return batch.size();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  queue_.clear();
}

}  // namespace engine
