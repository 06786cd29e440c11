/*
 * Carries one device through construction, its frames and its teardown. The constructor wires the
 * services together, Step drives them in a fixed order, and the destructor takes them apart. All
 * three first make the device current on the calling thread, so callbacks they run can reach it
 * through Device::Current().
 */
#include "platform/engine/device.h"

#include "platform/engine/failure.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Separate for each thread, so a new thread has no current device until it opens a DeviceScope.
thread_local Device* g_current = nullptr;

std::shared_ptr<ClockSource> ClockOrSystem(const std::shared_ptr<ClockSource>& clock) {
  return clock ? clock : std::make_shared<SystemClock>();
}

// Folds the upper half of the tick count into the lower, so both affect the 32-bit seed.
uint32_t ClockSeed() {
  auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  return static_cast<uint32_t>(now ^ (now >> 32));
}
}  // namespace

// Members are built in the order the class declares them, so clock_ exists before time_ takes its
// raw pointer. The later initialisers read options_ because the parameter has been moved from.
Device::Device(DeviceOptions options)
    : options_(std::move(options)),
      clock_(ClockOrSystem(options_.clock)),
      time_(clock_.get()),
      shuffleRandom_(options_.shuffleSeed ? *options_.shuffleSeed : ClockSeed()),
      mainThread_(std::make_shared<MainThreadQueue>()),
      settings_(),
      resources_(options_.resourcesRoot),
      scheduler_(&time_),
      timers_(&time_),
      scenes_(&world_, &resources_),
      facts_(options_.facts) {
  DeviceScope scope(*this);
  log_.SetFrameSource(time_.frameCountPointer());
  if (options_.consoleLog) log_.AddSink(std::make_shared<ConsoleSink>(options_.consoleLevel));
  for (auto& sink : options_.logSinks) log_.AddSink(sink);
  world_.SetServices(&scheduler_, &timers_);
  if (!options_.dataFolder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataFolder, ec);
    settings_ = Settings(options_.dataFolder / "settings.json");
  }
}

Device::~Device() {
  DeviceScope scope(*this);
  mainThread_->Close();
  // Game objects first (their OnDestroy may still use services), then the single instances in
  // the reverse order of their making, then the kernel.
  world_.DestroyAll();
  scheduler_.StopAll();
  // Each entry leaves the list before its object dies, so a destructor can still find instances
  // made earlier but not itself. With A made before B, B goes first and may still use A.
  while (!singletons_.empty()) {
    auto keep = std::move(singletons_.back().object);
    singletons_.pop_back();
    keep.reset();
  }
  // Saved last, so changes made by OnDestroy or by an instance's destructor are written too.
  settings_.SaveIfDirty();
}

Device& Device::Current() {
  if (!g_current) {
    std::fprintf(stderr, "engine: no current device on this thread\n");
    std::abort();
  }
  return *g_current;
}

Device* Device::CurrentOrNull() { return g_current; }

void Device::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  if (urlOpener_) urlOpener_(url);
}

void Device::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Device::Step() {
  DeviceScope scope(*this);
  static constexpr const char* kHookNames[] = {"Input", "Layout", "Render", "AfterFrame"};
  auto runHooks = [this](FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    // Each hook has its own Guarded call, so one that throws is reported and the next still runs.
    for (size_t i = 0; i < list.size(); ++i)
      Guarded(CallSite("Frame hook", kHookNames[static_cast<int>(phase)]), [&] { list[i](); });
  };
  // 1. clocks
  time_.BeginFrame();
  // A press becomes visible for one whole frame: pressed during frame 5, it reads true throughout
  // frame 6 and false in frame 7 unless pressed again.
  backKeyDown_ = backKeyPressedPending_;
  backKeyPressedPending_ = false;
  // 2. work from other threads, scene loading
  mainThread_->Drain();
  scenes_.Step();
  // 3. input
  runHooks(FramePhase::Input);
  // 4. Start and Update
  world_.RunUpdate();
  // 5. tasks
  scheduler_.ResumeDue();
  // 6. timed calls
  timers_.RunDue();
  // 7. LateUpdate
  world_.RunLateUpdate();
  // 8. layout
  runHooks(FramePhase::Layout);
  // 9. end of frame
  scheduler_.ResumeEndOfFrame();
  world_.RunEndOfFrame();
  // Settings changed by the Render or AfterFrame hooks miss this save and wait for the next one.
  settings_.SaveIfDirty();
  // 10. render
  runHooks(FramePhase::Render);
  // 11. after the frame's other work
  runHooks(FramePhase::AfterFrame);
}

// Scopes nest: each remembers the device it replaced, so they must end in reverse order on the
// thread that opened them.
DeviceScope::DeviceScope(Device& device) : previous_(g_current) { g_current = &device; }

DeviceScope::~DeviceScope() { g_current = previous_; }

}  // namespace engine
