/*
 * Declares the two ends of a drag as independent behaviours that hold no reference to each other.
 * The pointer event links them, and OnReceiveDrop hands the result to whoever listens.
 */
#pragma once
// Drag sources that show a floating icon under the pointer, and drop targets that light up
// while something is dragged over them and report what was dropped.

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

// Has nothing but a virtual destructor: it marks a type as a drag source and lets dynamic_cast
// recognise one.
class IDragElement {
 public:
  virtual ~IDragElement() = default;
};
// The same kind of marker for drop targets.
class IDropContainer {
 public:
  virtual ~IDropContainer() = default;
};

class DragElement : public engine::Behaviour,
                    public IDragElement,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  bool _disableDrag = false;
  // When false, the icon moves in the plane of the canvas. When true, it takes the plane and
  // rotation of the object under the pointer, starting with the dragged object's own.
  bool _dragAlongSurfaces = false;
  // Only its sprite is used; without it the icon gets no sprite.
  engine::Ref<engine::Image> _iconSourceImage;
  // Read when a drag begins, so a change during a drag shows from the next one on.
  engine::Vector2 _iconDimensions{100, 100};
  // Optional; switched off in Awake and lit between the start and the end of a drag.
  engine::Ref<engine::Image> _dragHighlightImage;

  bool CanBeDragged() const { return !_disableDrag; }
  void SetCanBeDragged(bool value) { _disableDrag = !value; }
  bool DragAlongSurfaces() const { return _dragAlongSurfaces; }
  void SetDragAlongSurfaces(bool value) { _dragAlongSurfaces = value; }
  engine::Vector2 IconDimensions() const { return _iconDimensions; }
  void SetIconDimensions(engine::Vector2 value) { _iconDimensions = value; }
  // Null when no icon is being dragged.
  engine::GameObject* activeIcon() const { return _activeIcon.Get(); }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  // An override only has to build the object: OnBeginDrag sets its parent, size and raycast
  // blocking. Returning null leaves the drag without icon and highlight.
  virtual engine::GameObject* CreateDragIcon(engine::Image* sourceImage);
  const char* TypeName() const override { return "DragElement"; }

 protected:
  void Awake() override;
  void SetDraggedPosition(engine::PointerEventData& e);

  engine::Ref<engine::GameObject> _activeIcon;
  engine::Ref<engine::GameObject> _activePlane;
};

class DropContainer : public engine::Behaviour,
                      public IDropContainer,
                      public engine::IDropHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
 public:
  engine::Ref<engine::Image> _bordersImage;
  engine::Color _highlightColor = engine::Color::FromRGBA8(216, 216, 216, 255);
  // Replaced in Awake by the colour of the borders image, when there is one.
  engine::Color _defaultContainerColor = engine::Color::White();
  // The container and the dropped object (the object the drag started on).
  engine::UiEvent<DropContainer*, engine::GameObject*> OnReceiveDrop;

  // Also called with false when no highlight was on, so an override must accept repeated calls.
  virtual void HighlightContainer(bool highlight);
  engine::Color BordersHighlightColor() const { return _highlightColor; }
  engine::Color BordersDefaultColor() const { return _defaultContainerColor; }
  engine::Image* BordersImage() const { return _bordersImage.Get(); }

  void OnDrop(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  const char* TypeName() const override { return "DropContainer"; }

 protected:
  void Awake() override;
};

}  // namespace MirellFramework::UI
