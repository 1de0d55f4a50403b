#pragma once
// The pieces of the real services that talk to the desktop, for code that uses several:
// data files, sound and help.
#include "platform/DataFiles.h"
#include "platform/HelpViewer.h"
#include "platform/Sound.h"
