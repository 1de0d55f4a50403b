#pragma once
// The services that talk to the desktop: Qt's file dialog and message box, the sound
// device, the help viewer, the URL handler, the clock.
#include <memory>

#include "platform/Services.h"

namespace platform {

std::unique_ptr<Services> MakeRealServices();

}  // namespace platform
