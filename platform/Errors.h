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

// Shows the standard error report for an exception's message.
void ShowErrorReport(const Bytes& message);

// Runs one event handler. Any exception it raises is shown with the standard error report
// and swallowed, so no exception ever reaches Qt's event loop.
void Guarded(const std::function<void()>& handler);

}  // namespace platform
