#pragma once
// Plugs progression into the match model's slots (league numbers, the logo event) on the
// current device. Called once at start-up.

void InstallProgressionLinks();
