// The game client.
//
//   hockey [--profile NAME] [--data DIR] [--frames N]
//
// --profile gives a separate device (its own stored settings and files); --frames stops after
// N frames (smoke runs).

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "platform/engine/device.h"
#include "platform/engine/paths.h"

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void OnSignal(int) { g_interrupted = 1; }

void Usage() { std::cout << "usage: hockey [--profile NAME] [--data DIR] [--frames N]\n"; }
}  // namespace

int main(int argc, char** argv) {
  std::string profile = "default";
  std::string data;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--profile") {
      profile = next();
    } else if (a == "--data") {
      data = next();
    } else if (a == "--frames") {
      frames = std::strtol(next().c_str(), nullptr, 10);
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::cerr << "hockey: unknown argument " << a << "\n";
      Usage();
      return 2;
    }
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  engine::DeviceOptions options;
  options.name = profile;
  options.dataFolder = engine::UserDataFolder(profile);
  options.resourcesRoot = engine::FindResourcesFolder(data);
  engine::Device device(options);
  {
    engine::DeviceScope scope(device);
    engine::LogInfo("hockey started (profile " + profile + ")");
  }
  const auto frame = std::chrono::microseconds(1000000 / 60);
  auto next = std::chrono::steady_clock::now();
  for (long n = 0; (frames < 0 || n < frames) && !g_interrupted && !device.quitRequested(); ++n) {
    device.Step();
    next += frame;
    std::this_thread::sleep_until(next);
  }
  return 0;
}
