#pragma once
// Printing goes through Qt Print Support, a library the program needs only when the user
// prints: loaded at start-up, it would delay the first window for nothing. So the print
// dialog and the printer live in a module of their own (libkiptest-print.so), loaded at the
// first print. This is all the program and the module share.
#include <QMarginsF>
#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace platform::print {

// A printer the user has chosen and set up in the print dialog; what is painted on its device
// is printed when the painting ends.
class Job {
public:
    virtual ~Job() = default;
    virtual QPagedPaintDevice& Device() = 0;
    // Drops what was painted: nothing of it is printed.
    virtual void Abort() = 0;
};

struct Request {
    QWidget* owner = nullptr;  // the dialog is modal to this window
    QString caption;           // of the dialog
    QString docName;           // the job's name in the print queue
    QString creator;
    QMarginsF marginsMm;  // the pages' margins, whatever paper is chosen
};

// The module's one function, under this name: shows the print dialog (printing the whole
// document: no selection, no page range) and returns the job for the printer chosen, or
// nullptr when the user cancels. The caller owns the job.
inline constexpr const char* kDialogFunction = "kiptest_print_dialog";
using DialogFunction = Job* (*)(const Request&);

}  // namespace platform::print
