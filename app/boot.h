#pragma once
// Start-up of the game on a device: the application controller with its loading screen, the
// language, sound and music managers, the start-up component that requests the first scene, and
// the builders of the game's scenes.

#include <functional>

namespace engine {
class Device;
}

namespace boot {

// Called once, before the first frame. connectionContent, when given, builds what the sign-in
// scene shows.
void InstallApplication(engine::Device& device, std::function<void()> connectionContent = {});

}  // namespace boot
