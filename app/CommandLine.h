#pragma once
// The program's command line: kiptest [FILE].
#include <QString>

namespace app {

// Reads the application's arguments (Qt's own options already taken out by the application
// object, so call it after platform::Application::Initialize). --help and --version print to
// standard output and end the process with 0; an unknown option or a second file prints the
// usage to standard error and ends it with 2. Returns the file named, as the command line
// gave it, or an empty string when there is none.
QString ParseCommandLine();

// --help and --version, answered before the application object is made (no display needed);
// returns only when neither is given.
void AnswerInformationOptions(int argc, char** argv);

}  // namespace app
