/*
 * Runs coroutines step by step and keeps one record per task. Start and StartChild make a record
 * and run the first step at once; at a co_await, the awaitable writes its wait into that record
 * through SetWait, and ResumeDue or ResumeEndOfFrame resumes the task once the wait is met. A task
 * that reaches its end goes through Finish, one that is stopped goes through StopRecord. Ended
 * records stay in the list, marked done, until Compact drops them after a pass, so raw record
 * pointers and indices hold while a pass runs.
 */
#include "platform/engine/task.h"

#include <algorithm>

#include "platform/engine/device.h"
#include "platform/engine/failure.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {

namespace {
Scheduler& CurrentScheduler() { return Device::Current().tasks(); }
}  // namespace

// ---------------------------------------------------------------- Task

Task& Task::operator=(Task&& o) noexcept {
  // Without this test a self-move would destroy the frame and then keep a handle to it.
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Task::~Task() {
  // A released Task holds no handle, so a frame now owned by a scheduler record is left alone.
  if (h_) h_.destroy();
}

// Returning false tells the coroutine machinery to go on with the parent at once. The address of
// childError_ goes along as the place where a child that ends later leaves its failure.
bool Task::await_suspend(Handle parent) {
  TaskRecord* record = parent.promise().record;
  Scheduler& scheduler = CurrentScheduler();
  // StartChild runs the child's first step; when it already ended, the parent goes on now.
  Handle child = Release();
  bool suspended = scheduler.StartChild(record, child, &childError_);
  if (!suspended) {
    // A child that ended in its first step never passes through Finish, so its failure is fetched
    // here. The promise lives in the frame, so this must come before the destroy.
    if (child.promise().error) childError_ = child.promise().error;
    child.destroy();
  }
  return suspended;
}

void Task::await_resume() {
  if (childError_) {
    auto e = childError_;
    // Cleared before the rethrow, so the same failure is not thrown again by a later await_resume.
    childError_ = nullptr;
    std::rethrow_exception(e);
  }
}

// ---------------------------------------------------------------- handles and awaitables

bool TaskHandle::IsRunning() const { return scheduler_ && id_ != 0 && scheduler_->IsRunning(id_); }

void TaskHandle::Stop() const {
  if (scheduler_ && id_ != 0) scheduler_->Stop(id_);
}

void TaskHandle::await_suspend(Task::Handle h) const {
  CurrentScheduler().SetWait(h.promise().record, WaitKind::Handle, 0, nullptr, id_);
}

void NextFrame::await_suspend(Task::Handle h) const {
  CurrentScheduler().SetWait(h.promise().record, WaitKind::NextFrame, 0, nullptr, 0);
}

void WaitForSeconds::await_suspend(Task::Handle h) const {
  CurrentScheduler().SetWait(h.promise().record, WaitKind::GameSeconds, seconds, nullptr, 0);
}

void WaitForSecondsRealtime::await_suspend(Task::Handle h) const {
  CurrentScheduler().SetWait(h.promise().record, WaitKind::RealSeconds, seconds, nullptr, 0);
}

void WaitUntil::await_suspend(Task::Handle h) const {
  CurrentScheduler().SetWait(h.promise().record, WaitKind::Until, 0, predicate, 0);
}

void EndOfFrame::await_suspend(Task::Handle h) const {
  CurrentScheduler().SetWait(h.promise().record, WaitKind::EndOfFrame, 0, nullptr, 0);
}

// ---------------------------------------------------------------- Scheduler

Scheduler::~Scheduler() { StopAll(); }

// Ids start at 1, which leaves 0 free to mean no task. The owner's count goes up once here and
// down once when the record ends; clearing hasOwner at that point prevents a second decrement.
TaskRecord* Scheduler::Create(Task::Handle h, Behaviour* owner) {
  auto record = std::make_unique<TaskRecord>();
  record->id = nextId_++;
  record->handle = h;
  if (owner) {
    record->owner = Ref<Behaviour>(owner);
    record->hasOwner = true;
    ++owner->taskCount_;
  }
  // Must be set before the first resume, because the first co_await finds its record through the
  // promise.
  h.promise().record = record.get();
  TaskRecord* raw = record.get();
  byId_[raw->id] = raw;
  tasks_.push_back(std::move(record));
  return raw;
}

TaskHandle Scheduler::Start(Task task, Behaviour* owner) {
  if (!task.valid()) return {};
  TaskRecord* r = Create(task.Release(), owner);
  uint64_t id = r->id;
  // The task may already end in this step; the handle returned below then reports that it is not
  // running.
  Step(r);
  return TaskHandle(this, id);
}

// The child takes over its parent's owner. While the child lives, the parent's wait is Child,
// which Ready turns down, so only the end of the child moves the parent on.
bool Scheduler::StartChild(TaskRecord* parent, Task::Handle child, std::exception_ptr* errorSink) {
  TaskRecord* r = Create(child, parent ? parent->owner.Get() : nullptr);
  r->parent = parent;
  r->errorSink = errorSink;
  if (parent) {
    parent->child = r;
    parent->wait = WaitKind::Child;
  }
  // With running set, a stop asked from inside the step only leaves a request instead of
  // destroying the frame being executed.
  r->running = true;
  child.resume();
  r->running = false;
  if (child.done() || r->stopRequested) {
    // Ended in its first step: the parent continues inside the same step.
    if (parent) {
      parent->child = nullptr;
      parent->wait = WaitKind::None;
    }
    // The record is closed by hand because Finish would destroy the frame and step the parent,
    // which is still in the middle of its own co_await.
    r->parent = nullptr;
    r->done = true;
    r->handle = nullptr;  // the awaiting Task destroys the frame
    if (r->hasOwner)
      if (Behaviour* b = r->owner.Get()) --b->taskCount_;
    r->hasOwner = false;
    return false;
  }
  return true;
}

// Turns a relative wait into an absolute one. In frame 10 at game time 2.0, a wait of 0.5 gives
// resumeFrame 11 and wakeTime 2.5; a wait of 0 still lasts until frame 11.
void Scheduler::SetWait(TaskRecord* r, WaitKind kind, double seconds, std::function<bool()> predicate, uint64_t awaited) {
  if (!r) return;
  r->wait = kind;
  r->resumeFrame = time_->frameCount() + 1;
  r->predicate = std::move(predicate);
  r->awaitedId = awaited;
  if (kind == WaitKind::GameSeconds) r->wakeTime = time_->time() + seconds;
  if (kind == WaitKind::RealSeconds) r->wakeTime = time_->realtimeSinceStartup() + seconds;
}

bool Scheduler::Ready(const TaskRecord* r) const {
  if (r->done || r->running || r->child) return false;
  // End-of-frame waits belong to ResumeEndOfFrame, which does not look at resumeFrame, so such a
  // task can resume in the frame it began to wait.
  if (r->wait == WaitKind::EndOfFrame || r->wait == WaitKind::Child) return false;
  if (time_->frameCount() < r->resumeFrame) return false;
  switch (r->wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    // Ten additions of 0.1 give slightly less than 1.0; the margin lets a one-second wait end on
    // the tenth frame, not the eleventh.
    case WaitKind::GameSeconds: return time_->time() + kTimeEpsilon >= r->wakeTime;
    case WaitKind::RealSeconds: return time_->realtimeSinceStartup() + kTimeEpsilon >= r->wakeTime;
    case WaitKind::Until: return !r->predicate || r->predicate();
    // An id whose record was already dropped counts as ended.
    case WaitKind::Handle: return !IsRunning(r->awaitedId);
    default: return false;
  }
}

void Scheduler::Step(TaskRecord* r) {
  if (r->done) return;
  // A task whose owner is gone is stopped, not resumed, since its body may still use that owner.
  if (r->hasOwner && !r->owner) {
    StopRecord(r);
    return;
  }
  // Cleared before the resume, because the body stores its next wait while it runs.
  r->wait = WaitKind::None;
  r->running = true;
  r->handle.resume();
  r->running = false;
  if (r->stopRequested) {
    StopRecord(r);
    return;
  }
  if (r->handle.done()) Finish(r);
}

void Scheduler::Finish(TaskRecord* r) {
  // Copied out first, since destroying the frame destroys the promise that holds it.
  std::exception_ptr error = r->handle.promise().error;
  TaskRecord* parent = r->parent;
  r->done = true;
  if (r->hasOwner)
    if (Behaviour* b = r->owner.Get()) --b->taskCount_;
  r->hasOwner = false;
  r->handle.destroy();
  r->handle = nullptr;
  r->parent = nullptr;
  if (parent) {
    // The awaiting task resumes now, with the child's failure rethrown at its co_await.
    parent->child = nullptr;
    // Has to be stored before the parent is stepped, as await_resume reads it the moment the
    // parent resumes.
    if (error && r->errorSink) *r->errorSink = error;
    r->errorSink = nullptr;
    Step(parent);
    return;
  }
  // Only a task without a parent reports here; a nested failure travels up through the awaiting
  // tasks first.
  if (error) ReportFailure(error, "Task");
}

void Scheduler::StopRecord(TaskRecord* r) {
  if (r->done) return;
  if (r->running) {
    r->stopRequested = true;
    return;
  }
  // The child goes first, while the parent record and frame it points to still exist.
  if (r->child) StopRecord(r->child);
  // Set before the frame is destroyed, so a destructor in that frame that stops this task again
  // returns at the top.
  r->done = true;
  if (r->hasOwner)
    if (Behaviour* b = r->owner.Get()) --b->taskCount_;
  r->hasOwner = false;
  if (r->parent) {
    r->parent->child = nullptr;
    r->parent = nullptr;
  }
  if (r->handle) {
    r->handle.destroy();
    r->handle = nullptr;
  }
}

void Scheduler::Stop(uint64_t id) {
  auto it = byId_.find(id);
  if (it != byId_.end()) StopRecord(it->second);
}

void Scheduler::StopOwnedBy(const Behaviour* owner) {
  // Roots first, as each takes its nested steps down with it. Indices are used because destructors
  // run by a stop may start tasks and make the vector reallocate.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    TaskRecord* r = tasks_[i].get();
    if (!r->done && r->hasOwner && r->owner.Get() == owner && !r->parent) StopRecord(r);
  }
  // Nested steps whose owner is gone.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    TaskRecord* r = tasks_[i].get();
    if (!r->done && r->hasOwner && r->owner.Get() == owner) StopRecord(r);
  }
}

void Scheduler::StopAll() {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (!tasks_[i]->parent) StopRecord(tasks_[i].get());
  for (size_t i = 0; i < tasks_.size(); ++i) StopRecord(tasks_[i].get());
  // During a pass the loops still index the list, so the records are only marked done and Compact
  // removes them later.
  if (!iterating_) {
    tasks_.clear();
    byId_.clear();
  }
}

bool Scheduler::IsRunning(uint64_t id) const {
  auto it = byId_.find(id);
  return it != byId_.end() && !it->second->done;
}

size_t Scheduler::runningCount() const {
  size_t n = 0;
  for (const auto& t : tasks_) n += !t->done;
  return n;
}

void Scheduler::ResumeDue() {
  {
    FlagScope iterating(iterating_, true);
    // The count is fixed up front: tasks started during the pass have had their first step and
    // wait for the next pass.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
      TaskRecord* r = tasks_[i].get();
      if (r->hasOwner && !r->owner) {
        StopRecord(r);
        continue;
      }
      // A failing wait condition ends its task as a failing step would.
      bool ready = false;
      if (!Guarded(CallSite("Task"), [&] { ready = Ready(r); })) {
        StopRecord(r);
        continue;
      }
      if (ready) Step(r);
    }
  }
  // Called after the scope above has closed, since Compact does nothing while iterating_ is set.
  Compact();
}

void Scheduler::ResumeEndOfFrame() {
  {
    FlagScope iterating(iterating_, true);
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
      TaskRecord* r = tasks_[i].get();
      if (!r->done && !r->running && r->wait == WaitKind::EndOfFrame) Step(r);
    }
  }
  Compact();
}

void Scheduler::Compact() {
  if (iterating_) return;
  std::erase_if(tasks_, [this](const std::unique_ptr<TaskRecord>& t) {
    if (!t->done) return false;
    // The map holds raw pointers, so its entry must go together with the record.
    byId_.erase(t->id);
    return true;
  });
}

}  // namespace engine
