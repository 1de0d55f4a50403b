#include "platform/SheetOutput.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "platform/Form.h"
#include "platform/PrintModule.h"
#include "platform/QtText.h"
#include "questions/Errors.h"
#include "questions/RuntimeLibrary.h"

namespace platform {

namespace {
const QMarginsF kMarginsMm(15, 15, 15, 15);

// The print module's dialog function. It is looked for beside the program (the build tree)
// and in the program's library folder (installed: <prefix>/bin/kiptest finds
// <prefix>/lib/<arch>/kiptest/libkiptest-print.so). Once found, the module stays loaded;
// while it is missing, each print looks again.
print::DialogFunction printDialog() {
    static print::DialogFunction function = nullptr;
    if (function) return function;
    const QDir exeDir(QCoreApplication::applicationDirPath());
    for (const QString& dir : {exeDir.path(), exeDir.filePath(QStringLiteral(KIPTEST_MODULE_RELDIR))}) {
        const QByteArray path = QFile::encodeName(QDir(dir).filePath(QStringLiteral("libkiptest-print.so")));
        if (questions::RuntimeLibrary(path.constData()).Find(function, print::kDialogFunction)) break;
    }
    return function;
}
}  // namespace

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
    const print::DialogFunction dialog = printDialog();
    if (!dialog) throw questions::Error(sj("印刷の機能を読み込めません。プログラムを入れ直してください"));
    print::Request request;
    request.owner = owner.Window();
    request.caption = QString::fromUtf8("印刷");
    request.docName = ToQ(sheet.title);
    request.creator = QStringLiteral("KipKip TEST");
    request.marginsMm = kMarginsMm;
    // The sheet is printed whole: there is no selection, and its pages are not known yet.
    const std::unique_ptr<print::Job> job(dialog(request));
    if (!job) return false;
    QPainter painter;
    if (!painter.begin(&job->Device()))
        throw questions::Error(sj("印刷を始められません。プリンターの設定を確かめてください"));
    report = PaintSheet(sheet, job->Device(), painter, progress);
    if (!report.finished) job->Abort();
    painter.end();
    return true;
}

}  // namespace platform
