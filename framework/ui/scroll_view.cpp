/*
 * Builds the scroll view by hanging a content object from the view's top edge, so that rows added
 * later make it grow downwards.
 */
#include "framework/ui/scroll_view.h"

namespace MirellFramework::UI {

VerticalScrollView MakeVerticalScrollView(engine::GameObject* view) {
  view->AddComponent<engine::RectMask2D>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  engine::GameObject* content = engine::GameObject::Create("Content", view);
  auto& rt = content->rectTransform();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  // Width 0 is relative to the stretched anchors, so it means the full width.
  rt.sizeDelta = {0, 0};
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  return {scroll, content};
}

}  // namespace MirellFramework::UI
