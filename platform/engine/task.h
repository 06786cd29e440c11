#pragma once
// Per-frame tasks: C++20 coroutines stepped once per frame by the device's scheduler.
//
//   engine::Task Blink(Image* image) {
//     for (;;) { image->enabled = !image->enabled; co_await engine::WaitForSeconds{0.5}; }
//   }
//   behaviour->StartTask(Blink(image));   // the first step runs inside StartTask
//
// A task waits on: NextFrame, WaitForSeconds (game time), WaitForSecondsRealtime, WaitUntil,
// EndOfFrame, another Task (run as a nested step: it stops with its parent and its failure is
// rethrown at the co_await), or a TaskHandle of an independent task.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class Scheduler;
struct TaskRecord;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame, Child, Handle };

class Task {
 public:
  struct promise_type {
    TaskRecord* record = nullptr;
    std::exception_ptr error;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool valid() const { return static_cast<bool>(h_); }
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // co_await of a Task runs it as a nested step of the awaiting task.
  bool await_ready() const noexcept { return !h_; }
  bool await_suspend(Handle parent);
  void await_resume();

 private:
  Handle h_;
  std::exception_ptr childError_;
};

class TaskHandle {
 public:
  TaskHandle() = default;
  TaskHandle(Scheduler* scheduler, uint64_t id) : scheduler_(scheduler), id_(id) {}
  bool IsRunning() const;
  void Stop() const;
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const TaskHandle&) const = default;

  // co_await handle: wait until the independent task ends.
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}

 private:
  Scheduler* scheduler_ = nullptr;
  uint64_t id_ = 0;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

struct TaskRecord {
  uint64_t id = 0;
  Task::Handle handle;
  Ref<Behaviour> owner;
  bool hasOwner = false;
  TaskRecord* parent = nullptr;  // nested step: resumed when this one ends
  TaskRecord* child = nullptr;
  WaitKind wait = WaitKind::None;
  long resumeFrame = 0;
  double wakeTime = 0;
  std::function<bool()> predicate;
  uint64_t awaitedId = 0;
  std::exception_ptr* errorSink = nullptr;  // the co_await of a nested step
  bool running = false;
  bool done = false;
  bool stopRequested = false;
};

class Time;

class Scheduler {
 public:
  explicit Scheduler(const Time* time) : time_(time) {}
  ~Scheduler();

  // Runs the first step now. owner may be none: the task then runs until it ends or is stopped.
  TaskHandle Start(Task task, Behaviour* owner = nullptr);
  void Stop(uint64_t id);
  void StopOwnedBy(const Behaviour* owner);
  void StopAll();
  bool IsRunning(uint64_t id) const;
  size_t runningCount() const;

  // Frame phases.
  void ResumeDue();
  void ResumeEndOfFrame();

  // Internal, for the awaitables.
  void SetWait(TaskRecord* r, WaitKind kind, double seconds, std::function<bool()> predicate, uint64_t awaited);
  bool StartChild(TaskRecord* parent, Task::Handle child, std::exception_ptr* errorSink);
  const Time* time() const { return time_; }

 private:
  TaskRecord* Create(Task::Handle h, Behaviour* owner);
  void Step(TaskRecord* r);
  void Finish(TaskRecord* r);
  void StopRecord(TaskRecord* r);
  bool Ready(const TaskRecord* r) const;
  void Compact();

  const Time* time_;
  std::vector<std::unique_ptr<TaskRecord>> tasks_;
  std::unordered_map<uint64_t, TaskRecord*> byId_;
  uint64_t nextId_ = 1;
  bool iterating_ = false;
};

}  // namespace engine
