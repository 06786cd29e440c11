#pragma once
// Developer hot keys F1 to F12 of a desktop keyboard: test events and windows, timing and
// challenge prints, the local player's statistics and cups, three challenge-harness tests and a
// measure of the dice generator. The network manager checks them once per frame before its
// inactivity watch, only once they are installed: by a developer build (HOCKEY_DEVELOPER_KEYS)
// and by the tests that need them. No screen offers them.

void InstallDeveloperKeys();
// Runs the effect of each function key that went down this frame, F1 first.
void CheckDeveloperKeys();
