#pragma once
// Plugs the online layer into the match model's slots (the log of the realtime transport
// settings) on the current device. Called once at start-up.

void InstallOnlineLinks();
