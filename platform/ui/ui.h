#pragma once
// The user-interface layer in one include, with helpers that build the common objects.

#include <string>

#include "platform/ui/animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace engine::ui {

// A screen-space overlay canvas with the game's scaler and a raycaster (unless told otherwise).
Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0, bool receivesPointer = true,
                     GameObject* parent = nullptr);
// An object under parent with a rectangle anchored at its parent's centre.
GameObject* CreateRect(const std::string& name, GameObject* parent, Vector2 position = {}, Vector2 size = {100, 100});
Image* CreateImage(const std::string& name, GameObject* parent, Color color, Vector2 position = {},
                   Vector2 size = {100, 100});
Text* CreateText(const std::string& name, GameObject* parent, const std::string& text, int fontSize = 40,
                 Vector2 position = {}, Vector2 size = {400, 60});
// A button with an image and a centred label child named "Text".
Button* CreateButton(const std::string& name, GameObject* parent, const std::string& label, Vector2 position = {},
                     Vector2 size = {300, 100});

}  // namespace engine::ui
