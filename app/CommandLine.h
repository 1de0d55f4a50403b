#pragma once
// The program's command line: kiptest [FILE].
#include "questions/FilePath.h"

namespace app {

// Reads the application's arguments (Qt's own options already taken out by the application
// object, so call it after platform::Application::Initialize, and after
// AnswerInformationOptions), with the argc and argv the application object has left. An
// unknown option or a second file prints the usage to standard error and ends the process
// with 2. Returns the file named, made absolute against the working folder, in the bytes the
// command line gave (a file manager passes the file system's own, which need not be UTF-8),
// or an empty path when there is none.
questions::FilePath ParseCommandLine(int argc, char** argv);

// --help and --version, answered before the application object is made (no display needed);
// returns only when neither is given.
void AnswerInformationOptions(int argc, char** argv);

}  // namespace app
