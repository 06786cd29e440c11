#pragma once
// Start-up of the game on a device: the application controller with its loading screen, the
// language, sound and music managers, the start-up component that requests the first scene, and
// the builders of the game's scenes.

namespace engine {
class Device;
}

namespace boot {

// The layers above the match model plug their calls in, in this order: the match scene, the
// backend (only with backendLinks: a device without a session leaves its slots empty), online,
// progression, menus.
void InstallLayers(bool backendLinks);

// Called once, before the first frame; the first scene is the sign-in scene "Connection".
void InstallApplication(engine::Device& device);

}  // namespace boot
