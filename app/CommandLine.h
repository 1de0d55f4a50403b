#pragma once
// The program's command line: kiptest [FILE].
#include "questions/FilePath.h"

namespace app {

// Reads the command line before the application object is made, so that no answer to it
// needs a display (a terminal, an ssh session): --help and --version print and end the
// process with 0; an unknown option, a missing value or a second file prints the usage to
// standard error and ends it with 2. Qt's own options (-platform, -style, ...) are left for
// the application object. Returns the file named, made absolute against the working folder,
// in the bytes the command line gave (a file manager passes the file system's own, which
// need not be UTF-8), or an empty path when there is none.
questions::FilePath ReadCommandLine(int argc, char** argv);

}  // namespace app
