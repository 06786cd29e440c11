#pragma once
// Canvases (the roots of user-interface trees, drawn and hit-tested in sorting order), the
// scaler that fits the reference canvas to the screen, the raycaster that lets a canvas receive
// pointer events, canvas groups, and cameras.

#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace engine {

class CanvasScaler;

class Camera : public Cloneable<Camera, Behaviour> {
 public:
  bool orthographic = true;
  // Half the visible height in world units (orthographic).
  float orthographicSize = 5;
  // Vertical field of view in degrees (perspective).
  float fieldOfView = 60;
  // Cameras draw in increasing depth; the main camera is the one marked main, else the first
  // enabled camera.
  float depth = 0;
  bool isMain = false;
  Color backgroundColor = Color::FromRGBA8(25, 30, 40);

  static Camera* main();
  const char* TypeName() const override { return "Camera"; }

  Vector3 position() const;
  // World units per screen pixel at a distance in front of the camera (the camera looks along +z).
  float UnitsPerPixel(float distance) const;
  Vector2 WorldToScreenPoint(Vector3 world) const;
  // The world point under a screen point at a distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector2 screen, float distance) const;
  // The point of the plane z = planeZ under a screen point; false when it lies behind the camera.
  bool ScreenToPlane(Vector2 screen, float planeZ, Vector3& world) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Cloneable<Canvas, Behaviour> {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher orders are drawn later (on top) and hit first.
  int sortingOrder = 0;
  // A nested canvas with its own sorting order is drawn and hit-tested as a canvas of its own.
  bool overrideSorting = false;
  bool pixelPerfect = false;
  // The camera of a screen-space camera canvas (none: drawn as an overlay).
  Ref<Camera> worldCamera;
  float planeDistance = 100;

  const char* TypeName() const override { return "Canvas"; }
  void OnCloned(const CloneMap& map) override { worldCamera = map.Remap(worldCamera); }

  // No canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Canvas units to screen pixels (the scaler's factor on the root canvas).
  float scaleFactor() const;
  // The canvas's camera for conversions: none for overlays (and world-space canvases without one).
  Camera* eventCamera() const;
  // The screen rectangle of a screen-space canvas, in pixels.
  Rect pixelRect() const;
  // Sorting order that applies to this canvas (its own or its root's).
  int effectiveSortingOrder() const;
  // Whether it is drawn as a layer of its own (a root, or overriding its order).
  bool isLayer() const { return isRootCanvas() || overrideSorting; }

  // For the rectangle code: the rectangle and the transform of a screen-space root canvas.
  Rect RootRect() const;
  Affine2 RootMatrix() const;

  // Order in which the canvas was enabled (ties of sorting order).
  uint64_t enableOrder() const { return enableOrder_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  // The canvases above and the root's scaler, looked up again when parent links or components
  // of the world change. A copy looks them up itself.
  struct Links {
    Links() = default;
    Links(const Links&) {}
    Links& operator=(const Links&) {
      version = 0;
      return *this;
    }
    uint64_t version = 0;
    Canvas* root = nullptr;
    const CanvasScaler* scaler = nullptr;
  };
  const Links& links() const;
  uint64_t enableOrder_ = 0;
  mutable Links links_;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Fits a reference canvas to the screen. The default is the game's: reference 1080 x 1920
// portrait, 1080 x 2340 when the screen is more than twice as tall as wide, the whole reference
// always visible (Expand).
class CanvasScaler : public Cloneable<CanvasScaler, Behaviour> {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080, 1920};
  // Use tallReferenceResolution when the screen's height exceeds twice its width.
  bool useTallReference = true;
  Vector2 tallReferenceResolution{1080, 2340};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  // 0: match the width, 1: the height (MatchWidthOrHeight).
  float matchWidthOrHeight = 0;
  // Factor of ConstantPixelSize.
  float scaleFactor = 1;

  const char* TypeName() const override { return "CanvasScaler"; }
  Vector2 ReferenceFor(Vector2 screen) const;
  float ScaleFor(Vector2 screen) const;
};

// Lets the canvas's graphics receive pointer events.
class GraphicRaycaster : public Cloneable<GraphicRaycaster, Behaviour> {
 public:
  const char* TypeName() const override { return "GraphicRaycaster"; }
};

// Alpha, interactivity and raycast blocking for a subtree.
class CanvasGroup : public Cloneable<CanvasGroup, UiBehaviour> {
 public:
  CanvasGroup() { SetUiKind(kCanvasGroup); }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one do not apply to the subtree.
  bool ignoreParentGroups = false;
  const char* TypeName() const override { return "CanvasGroup"; }

  // The combined settings of the groups at and above an object.
  struct Effective {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effective For(const GameObject* g);
};

// The canvas groups at and above one object, looked up again only when parent links or
// components of the world change; their settings are read at every call. A copy starts empty.
class CanvasGroupChain {
 public:
  CanvasGroupChain() = default;
  CanvasGroupChain(const CanvasGroupChain&) {}
  CanvasGroupChain& operator=(const CanvasGroupChain&) {
    version_ = 0;
    return *this;
  }
  // As CanvasGroup::For(g).
  CanvasGroup::Effective For(const GameObject* g) const;

 private:
  mutable const GameObject* object_ = nullptr;
  mutable uint64_t version_ = 0;
  mutable std::vector<const CanvasGroup*> groups_;
};

// Screen size from the device facts, in pixels.
Vector2 ScreenSize();
// Screen density, dots per inch; 0 when unknown.
float ScreenDpi();

}  // namespace engine
