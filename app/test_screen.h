#pragma once
// The interface test screen that the first scene shows until the sign-in scene is built: the
// common widgets, live, with a button that counts its taps and plays the button sound.

namespace boot {

void BuildTestScreen();

}  // namespace boot
