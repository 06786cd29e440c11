#pragma once
// The user-interface module of a device: input, the event system, canvases, layout, tweens and
// drawing. Made on first use (UiSystem::Of), it adds its work to the device's frame phases:
//   input phase:  queued input events are applied and delivered; hover and hold checks
//   layout phase: tweens advance, then layout groups and size fitters place the rectangles
//   render phase: every canvas is drawn on the attached renderer, when there is one
// It also registers the loaders of sprites, textures, fonts, animation clips and sounds with
// the device's resources.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/device.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"

namespace engine {

class Canvas;
class Camera;
class EventSystem;
class Input;
class TweenManager;

// Registers the interface's components for scene layout files.
void RegisterUiLayoutTypes(SceneManager& scenes);

class UiSystem {
 public:
  explicit UiSystem(Device& device);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The module of the device, made (and hooked into its frames) on first use.
  static UiSystem& Of(Device& device);
  static UiSystem& Current() { return Of(Device::Current()); }

  Device& device() { return device_; }
  Input& input() { return *input_; }
  EventSystem& events() { return *events_; }
  TweenManager& tweens() { return *tweens_; }
  FontLibrary& fonts() { return fonts_; }

  // Drawn on in the render phase (not owned; none: nothing is drawn).
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  Color clearColor = Color::FromRGBA8(20, 24, 32);
  // Frames per second the game asks for (the window's loop reads it; 0: the display's rate).
  int targetFrameRate = 60;

  // Canvases and cameras that are enabled.
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  void Register(Camera* camera);
  void Unregister(Camera* camera);
  // Canvases drawn as layers, in drawing order (the topmost last).
  std::vector<Canvas*> SortedLayers() const;
  Camera* mainCamera() const;

  // Places the rectangles of layout groups and size fitters now (the layout phase runs it): of
  // each root canvas whose tree changed what the layout reads since its last pass (a rectangle,
  // a child list, an active or enabled flag, a component, a setting of a fitter, group or
  // element, a text or picture they measure, the screen), or whose last pass moved something.
  void RunLayout();
  // Places every root canvas in every frame (the benchmark's reference).
  bool fullLayoutEveryFrame = false;
  // Draws every canvas on the renderer now.
  void Render(Renderer& renderer);

 private:
  void InstallLoaders();
  struct RootLayout;
  void LayoutRoot(Canvas& canvas, bool everything);

  Device& device_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<TweenManager> tweens_;
  FontLibrary fonts_;
  Renderer* renderer_ = nullptr;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Camera>> cameras_;
  uint64_t nextEnableOrder_ = 1;
  std::unordered_map<const Canvas*, std::unique_ptr<RootLayout>> layouts_;
  std::string layoutFontFile_;
  std::shared_ptr<bool> alive_;
};

}  // namespace engine
