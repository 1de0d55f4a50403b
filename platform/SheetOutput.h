#pragma once
// A question sheet as a PDF file's bytes, or on paper through the system's print dialog.
#include <string>

#include "platform/SheetLayout.h"

namespace platform {

class Form;

// The sheet as PDF: A4 portrait, margins of 15 mm, its fonts embedded, its text searchable,
// the sheet's title as the document's. `pdf` is set only when the sheet was finished.
SheetReport SheetPdf(const questions::QuestionSheet& sheet, const SheetProgress& progress, std::string& pdf);

// Opens the system's print dialog over `owner` and prints the sheet on the printer chosen,
// on its paper, with margins of 15 mm. False when the user cancels the dialog; a stopped
// print is abandoned. questions::Error when the printer cannot be started.
bool PrintSheet(const questions::QuestionSheet& sheet, Form& owner, const SheetProgress& progress,
                SheetReport& report);

}  // namespace platform
