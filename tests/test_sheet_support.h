#pragma once
// The question sheet dialog as a user reaches it, and its PDF read back with poppler's tools
// (pdftotext, pdfinfo, pdffonts), run with an argument list (no shell ever sees a path) and a
// bounded wait.
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/SheetForm.h"
#include "test_quiz_support.h"

namespace sheet {

// Runs a tool to its end and gives what it wrote; a tool that does not start, does not end
// within a minute or fails is a test failure saying so.
inline std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " never started (is poppler-utils installed?)";
        return {};
    }
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " never finished within 60 s";
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

inline QString Q(const std::string& path) { return QString::fromStdString(path); }

// The text of the PDF (UTF-8), pages parted by form feeds, as a user copying it gets it.
inline std::string PdfText(const std::string& pdf) {
    return RunTool("pdftotext", {"-enc", "UTF-8", Q(pdf), "-"});
}

// The text of each page.
inline std::vector<std::string> PdfPages(const std::string& pdf) {
    std::vector<std::string> pages;
    std::string text = PdfText(pdf);
    size_t start = 0;
    for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

// A line of pdfinfo's, such as "Pages" or "Page size", without its name.
inline std::string PdfInfo(const std::string& pdf, const std::string& field) {
    const QStringList lines =
        QString::fromStdString(RunTool("pdfinfo", {"-enc", "UTF-8", Q(pdf)})).split('\n');
    for (const QString& line : lines)
        if (line.startsWith(QString::fromStdString(field) + ':'))
            return line.mid(static_cast<qsizetype>(field.size()) + 1).trimmed().toStdString();
    return "<no " + field + ">";
}

// The text without its spaces: pdftotext infers a space from the gap between two pieces of
// text (a choice's letter and its text, the page number's parts), and a proportional face
// makes some of those gaps narrower than it looks for.
inline std::string NoSpaces(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Empty when every piece is found in `text`, each after the one before, spaces aside;
// otherwise which was not.
inline std::string InOrder(const std::string& text, const std::vector<std::string>& pieces) {
    const std::string t = NoSpaces(text);
    size_t at = 0;
    for (const std::string& p : pieces) {
        const size_t found = t.find(NoSpaces(p), at);
        if (found == std::string::npos)
            return "\"" + p + "\" not found after offset " + std::to_string(at) + " in:\n" + text;
        at = found + NoSpaces(p).size();
    }
    return {};
}

// Whether `piece` is in `text`, spaces aside.
inline bool Holds(const std::string& text, const std::string& piece) {
    return NoSpaces(text).find(NoSpaces(piece)) != std::string::npos;
}

// Lets the event loop run until `done` holds (a mnemonic presses its button a moment after
// the key, as on screen); a failure saying what never came when it does not within `ms`.
inline bool WaitUntil(const std::function<bool()>& done, const std::string& what, int ms = 10000) {
    for (QDeadlineTimer bound(ms); !done(); QTest::qWait(10)) {
        if (bound.hasExpired()) {
            ADD_FAILURE() << what << " never came within " << ms << " ms";
            return false;
        }
    }
    return true;
}

// Opens the dialog through the menu item, as a user chooses it.
inline TSheetForm& OpenSheetDialog() {
    Click(kiptestmain->mondaiyoshi);
    TSheetForm* w = kiptestmain->SheetWindow();
    if (!w || !w->Visible()) throw std::logic_error("the question sheet dialog did not open");
    return *w;
}

// Presses PDFに保存…, the save dialog answering with `path`.
inline void SavePdf(TSheetForm& w, const std::string& path) {
    fake().dialogAnswers.push_back(DialogPath(path));
    Click(w.pdfButton_);
}

class SheetTest : public quiz::QuizTest {};

}  // namespace sheet
