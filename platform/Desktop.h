#pragma once
// Pieces of the real services that talk to the desktop. Internal to the platform layer.
#include <string>

#include "platform/Text.h"

namespace platform {

class Form;

// Path of a data file found by bare name: the current folder first, then the program's
// data folders. Empty when it is nowhere.
std::string FindDataFile(const Bytes& name);

// Plays a wave file and returns when it has ended; the desktop's default event sound when
// the file cannot be found; returns at once when there is no sound device.
void PlayWaveSync(const Bytes& name);

// Shows the help file found by bare name in a help window; tells the user when it is missing.
void ShowHelpWindow(const Bytes& name, int command, Form* owner);

}  // namespace platform
