#pragma once
// Plugs progression into the match model's slots (league numbers, the logo event) and into the
// localisation service's slot (the challenge lists' refresh after a change of language) on the
// current device. Called once at start-up.

void InstallProgressionLinks();
