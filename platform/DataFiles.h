#pragma once
// Where the program's own data files (sounds, help, samples) are found.
#include <string>
#include <vector>

#include "platform/Text.h"

namespace platform {

// The folders searched after the current folder: the installed share folder beside the
// program, then the ones the build names.
std::vector<std::string> DataDirs();

// Path of a data file found by bare name: the current folder first, then DataDirs(). Empty
// when it is nowhere.
std::string FindDataFile(const Bytes& name);

}  // namespace platform
