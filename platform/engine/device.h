#pragma once
// One running copy of the game. Everything a running game keeps (clocks, objects, tasks, timed
// calls, settings, resources, log, random generators, services and the game's own single
// instances) lives in its Device; nothing else is static and mutable.
//
// Device::Current() is the device of the calling thread, set by DeviceScope. Two devices can
// live in one process and be stepped in any interleaving.
//
// Frame order (Step):
//   1. clocks
//   2. work handed over from other threads (main-thread queue), scene loading
//   3. input and gestures            (hooks: FramePhase::Input)
//   4. Start of new behaviours, then Update
//   5. resumed tasks
//   6. due timed calls
//   7. LateUpdate
//   8. layout                        (hooks: FramePhase::Layout)
//   9. end of frame: tasks waiting for it, destructions, settings saved
//  10. render                        (hooks: FramePhase::Render)
//  11. after the frame's other work  (hooks: FramePhase::AfterFrame; the posted-event drain)

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings.h"
#include "platform/engine/task.h"
#include "platform/engine/time.h"
#include "platform/engine/timed_calls.h"

namespace engine {

enum class FramePhase { Input, Layout, Render, AfterFrame };

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// Facts about the machine that the game reads and tests set.
struct DeviceFacts {
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 0;  // 0: unknown
  std::string systemLanguage = "en";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string deviceId = "device-0";
  std::string platform = "desktop";
  // The screen is kept from sleeping (the sign-in scene, the relay scene and the match ask it).
  bool screenNeverSleeps = false;
  // The game keeps stepping while its window is in the background (minimised or without focus).
  bool runInBackground = false;
};

struct DeviceOptions {
  std::string name = "device";
  // Where the device keeps its own files (settings, logs, saved state); empty: memory only.
  std::filesystem::path dataFolder;
  // The game's resources ("data/").
  std::filesystem::path resourcesRoot = "data";
  // None: the system clock.
  std::shared_ptr<ClockSource> clock;
  // Seed of the shuffle generator; none: from the clock.
  std::optional<uint32_t> shuffleSeed;
  bool consoleLog = true;
  LogLevel consoleLevel = LogLevel::Info;
  // Attached before anything is loaded, so they see the start-up lines too.
  std::vector<std::shared_ptr<LogSink>> logSinks;
  DeviceFacts facts;
};

class Device {
 public:
  explicit Device(DeviceOptions options = {});
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The calling thread's device; aborts with a message when there is none.
  static Device& Current();
  static Device* CurrentOrNull();

  const std::string& name() const { return options_.name; }
  const std::filesystem::path& dataFolder() const { return options_.dataFolder; }

  // Runs one frame in the order above, with this device current.
  void Step();

  Time& time() { return time_; }
  const ClockSource& clock() const { return *clock_; }
  Log& log() { return log_; }
  World& world() { return world_; }
  SceneManager& scenes() { return scenes_; }
  Scheduler& tasks() { return scheduler_; }
  TimedCalls& timers() { return timers_; }
  Settings& settings() { return settings_; }
  Resources& resources() { return resources_; }
  // The seeded generator with one state per device (the match's dice use it).
  Random& random() { return random_; }
  // Clock-seeded generator for shuffles and picks.
  Random& shuffleRandom() { return shuffleRandom_; }
  MainThreadQueue& mainThread() { return *mainThread_; }
  std::shared_ptr<MainThreadQueue> mainThreadShared() { return mainThread_; }
  DeviceFacts& facts() { return facts_; }
  long frameCount() const { return time_.frameCount(); }

  // The back key was pressed during this frame.
  bool backKeyDown() const { return backKeyDown_; }
  void PressBackKey() { backKeyPressedPending_ = true; }
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Hands the address to the system (through the opener, when set) and records it.
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener_ = std::move(opener); }

  // Ordered handlers of a frame phase, for the layers above the kernel.
  void AddFrameHook(FramePhase phase, std::function<void()> hook);

  // Single instances of the device, made on first use and destroyed with the device, in the
  // reverse order of their making.
  template <class T>
  T& Get() {
    if (T* t = Find<T>()) return *t;
    auto owned = std::make_shared<T>();
    T* raw = owned.get();
    singletons_.push_back({KeyOf<T>(), std::move(owned)});
    return *raw;
  }
  template <class T>
  T* Find() const {
    for (const auto& s : singletons_)
      if (s.key == KeyOf<T>()) return static_cast<T*>(s.object.get());
    return nullptr;
  }
  template <class T>
  T& Set(std::shared_ptr<T> object) {
    Reset<T>();
    T* raw = object.get();
    singletons_.push_back({KeyOf<T>(), std::move(object)});
    return *raw;
  }
  template <class T>
  void Reset() {
    for (auto it = singletons_.begin(); it != singletons_.end(); ++it)
      if (it->key == KeyOf<T>()) {
        auto keep = std::move(it->object);
        singletons_.erase(it);
        return;  // keep is destroyed here, after the entry left the list
      }
  }

 private:
  // One address per type, compared without the names that type_index compares.
  template <class T>
  static const void* KeyOf() {
    static constexpr char key = 0;
    return &key;
  }
  struct Singleton {
    const void* key;
    std::shared_ptr<void> object;
  };

  DeviceOptions options_;
  std::shared_ptr<ClockSource> clock_;
  Log log_;
  Time time_;
  Random random_;
  Random shuffleRandom_;
  std::shared_ptr<MainThreadQueue> mainThread_;
  Settings settings_;
  Resources resources_;
  Scheduler scheduler_;
  TimedCalls timers_;
  World world_;
  SceneManager scenes_;
  DeviceFacts facts_;
  std::vector<std::function<void()>> hooks_[4];
  std::vector<Singleton> singletons_;
  std::vector<std::string> openedUrls_;
  std::function<void(const std::string&)> urlOpener_;
  bool backKeyDown_ = false;
  bool backKeyPressedPending_ = false;
  bool quitRequested_ = false;
};

// Makes a device current on this thread for the scope's lifetime.
class DeviceScope {
 public:
  explicit DeviceScope(Device& device);
  ~DeviceScope();
  DeviceScope(const DeviceScope&) = delete;
  DeviceScope& operator=(const DeviceScope&) = delete;

 private:
  Device* previous_;
};

}  // namespace engine
