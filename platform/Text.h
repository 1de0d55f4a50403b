#pragma once
// Shorthands for the program's own texts. Every text is CP932 bytes (see questions/Cp932.h).
#include <string>

#include "questions/Cp932.h"

namespace platform {

using Bytes = std::string;
using questions::sj;

}  // namespace platform
