#include "platform/SheetOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/Form.h"
#include "platform/QtText.h"
#include "questions/Errors.h"

namespace platform {

namespace {
const QMarginsF kMarginsMm(15, 15, 15, 15);
}

SheetReport SheetPdf(const questions::QuestionSheet& sheet, const SheetProgress& progress, std::string& pdf) {
    // Into memory first: the file is written in one piece by the safe save, or not at all.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter));
    writer.setTitle(ToQ(sheet.title));
    writer.setCreator(QStringLiteral("KipKip TEST"));
    QPainter painter;
    if (!painter.begin(&writer)) throw questions::EWriteError();
    const SheetReport report = PaintSheet(sheet, writer, painter, progress);
    painter.end();
    if (report.finished) {
        const QByteArray& bytes = buffer.data();
        pdf.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return report;
}

bool PrintSheet(const questions::QuestionSheet& sheet, Form& owner, const SheetProgress& progress,
                SheetReport& report) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQ(sheet.title));
    printer.setCreator(QStringLiteral("KipKip TEST"));
    printer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
    QPrintDialog dialog(&printer, owner.Window());
    dialog.setWindowTitle(QString::fromUtf8("印刷"));
    // The sheet is printed whole: there is no selection, and its pages are not known yet.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The paper chosen in the dialog keeps its size; the margins stay the sheet's.
    printer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        throw questions::Error(sj("印刷を始められません。プリンターの設定を確かめてください"));
    report = PaintSheet(sheet, printer, painter, progress);
    if (!report.finished) printer.abort();
    painter.end();
    return true;
}

}  // namespace platform
