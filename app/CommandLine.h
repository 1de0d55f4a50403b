#pragma once
// The program's command line: kiptest [FILE].
#include <QString>

namespace app {

// Reads the application's arguments (Qt's own options already taken out by the application
// object, so call it after platform::Application::Initialize, and after
// AnswerInformationOptions). An unknown option or a second file prints the usage to standard
// error and ends the process with 2. Returns the file named, as the command line
// gave it, or an empty string when there is none.
QString ParseCommandLine();

// --help and --version, answered before the application object is made (no display needed);
// returns only when neither is given.
void AnswerInformationOptions(int argc, char** argv);

}  // namespace app
