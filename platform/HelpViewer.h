#pragma once
// The help viewer: the help file is an HTML document, shown in a window of its own.
#include "platform/Text.h"

namespace platform {

class Form;

// Shows the help file found by bare name in a help window; tells the user when it is missing.
// No owner: the main window.
void ShowHelpWindow(const Bytes& name, int command, Form* owner);

}  // namespace platform
