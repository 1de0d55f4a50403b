#include "platform/Desktop.h"

namespace platform {

// Placeholder until the sound player is written: plays nothing.
void PlayWaveSync(const Bytes&) {}

}  // namespace platform
