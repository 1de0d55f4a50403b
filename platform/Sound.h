#pragma once
// Playing the program's sounds on the desktop's sound device.
#include "platform/Text.h"

namespace platform {

// Plays a wave file and returns when it has ended; the desktop's default event sound when
// the file cannot be found; returns at once when there is no sound device.
void PlayWaveSync(const Bytes& name);

}  // namespace platform
