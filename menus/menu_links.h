#pragma once
// Plugs the menus into the match model's slots (the locker badge) on the current device.
// Called once at start-up.

void InstallMenuLinks();
