#pragma once
// Places an overlay (tooltip, contextual menu) at the pointer, opening towards the inside of
// the screen.

#include "platform/ui/ui.h"

namespace MirellFramework::UI {

void PlaceAtPointer(engine::GameObject* overlay, engine::Canvas* canvas);

}  // namespace MirellFramework::UI
