#include "platform/Desktop.h"

namespace platform {

// Placeholder until the help viewer is written.
void ShowHelpWindow(const Bytes&, int, Form*) {}

}  // namespace platform
