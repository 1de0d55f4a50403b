#pragma once
#include <functional>

#include "platform/Text.h"
#include "questions/Errors.h"

namespace platform {

// Raised when a disabled or hidden control is given the focus.
class EInvalidOperation : public questions::Error {
public:
    EInvalidOperation();
};

// The standard error report's text: the message, with "." added when the message is not
// empty and its last byte comes after "." by byte value.
Bytes ErrorReportText(const Bytes& message);

// Shows the report's text to the user. The application installs it at start-up (a message
// box captioned with its title); the handler guard sits below the windows and the
// application, so it knows them only through this.
using ErrorReporter = std::function<void(const Bytes& reportText)>;
void SetErrorReporter(ErrorReporter reporter);

// Shows the standard error report for an exception's message, through the installed
// reporter.
void ShowErrorReport(const Bytes& message);

// Runs one event handler. Any exception it raises is shown with the standard error report
// and swallowed, so no exception ever reaches Qt's event loop.
void Guarded(const std::function<void()>& handler);

}  // namespace platform
