#pragma once
// Start-up of the game on a device: the application controller with its loading screen, the
// start-up component that requests the first scene, and the builders of the game's scenes.

namespace engine {
class Device;
}

namespace boot {

// Called once, with the device current, before the first frame.
void InstallApplication(engine::Device& device);

}  // namespace boot
