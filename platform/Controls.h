#pragma once
// Every family of controls the windows are built from, for code that uses several. The
// pieces: Control.h (the base), Label.h, Buttons.h, TextControls.h, ComboBox.h,
// Containers.h, Menu.h, Timer.h, FileDialogs.h, Toggles.h.
#include "platform/Buttons.h"
#include "platform/ComboBox.h"
#include "platform/Containers.h"
#include "platform/Control.h"
#include "platform/FileDialogs.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/TextControls.h"
#include "platform/Timer.h"
#include "platform/Toggles.h"
