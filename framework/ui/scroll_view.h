#pragma once
// The vertical scroll view our pages and panels list their rows in.

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

struct VerticalScrollView {
  engine::ScrollRect* scroll = nullptr;
  engine::GameObject* content = nullptr;
};

// Makes view a masked scroll view that moves only up and down, over a child "Content" that spans
// view's width from its top edge and is as tall as the layout its caller gives it.
VerticalScrollView MakeVerticalScrollView(engine::GameObject* view);

}  // namespace MirellFramework::UI
