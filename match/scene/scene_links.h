#pragma once
// Plugs the match scene into the framework services' slots (the emoticon channel of the
// localisation service) on the current device. Called once at start-up.

void InstallMatchSceneLinks();
