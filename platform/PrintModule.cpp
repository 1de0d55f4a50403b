// The print module (libkiptest-print.so): Qt's print dialog and printer, loaded by the program
// at the first print.
#include "platform/PrintModule.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace {

class PrinterJob final : public platform::print::Job {
public:
    PrinterJob() : printer_(QPrinter::HighResolution) {}
    QPagedPaintDevice& Device() override { return printer_; }
    void Abort() override { printer_.abort(); }
    QPrinter& Printer() { return printer_; }

private:
    QPrinter printer_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) platform::print::Job* kiptest_print_dialog(
    const platform::print::Request& request) {
    auto job = std::make_unique<PrinterJob>();
    QPrinter& printer = job->Printer();
    printer.setDocName(request.docName);
    printer.setCreator(request.creator);
    printer.setPageMargins(request.marginsMm, QPageLayout::Millimeter);
    QPrintDialog dialog(&printer, request.owner);
    dialog.setWindowTitle(request.caption);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    // The paper chosen in the dialog keeps its size; the margins stay the caller's.
    printer.setPageMargins(request.marginsMm, QPageLayout::Millimeter);
    return job.release();
}
