#pragma once
// Plugs the backend layer into the match model's slots (player events, the swear-word filter,
// favourites, tutorial progress, item grants, title data) on the current device. Called once at
// start-up.

void InstallBackendLinks();
