#pragma once
// Plugs the menus into the match model's slots (the locker badge) and the backend layer's (the
// play page's news badge) on the current device.
// Called once at start-up.

void InstallMenuLinks();
