// Any question file laid out as a question sheet in a PDF held in memory, through the real
// page layout on Qt's offscreen platform. Whatever the lines, nothing crashes, the sheet holds
// every question the options ask for, and every one of them, every row of its key and every
// line of text is placed whole within the page.
//
// The first input byte chooses the options (the questions, the order of the choices, the key,
// the hints), the second the questions a round sets and the generator's seed; the rest is the
// file. Qt keeps caches across inputs, so run it with libFuzzer's -detect_leaks=0
// (scripts/fuzz.sh does).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <QApplication>
#include <QString>
#include <QtGlobal>

#include "platform/Application.h"
#include "platform/SheetOutput.h"
#include "questions/LineList.h"
#include "questions/QuestionSheet.h"

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg) abort();
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quietHandler);
    static int argc = 1;
    static char arg0[] = "fuzz_sheet";
    static char* argv[] = {arg0, nullptr};
    platform::Application::Initialize(argc, argv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    setUp();
    questions::SheetOptions o;
    o.questions = data[0] & 1 ? questions::SheetQuestions::Round : questions::SheetQuestions::All;
    o.choices = data[0] & 2 ? questions::SheetChoices::Turned : questions::SheetChoices::AsInFile;
    o.withKey = (data[0] & 4) == 0;
    o.withHints = (data[0] & 8) != 0;
    const int32_t perRound = data[1] % 64;
    questions::LineList list;
    list.SetText(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

    questions::Random random;
    random.Seed(data[1]);
    const auto records = questions::SheetRecords(list);
    const questions::QuestionSheet sheet = questions::MakeQuestionSheet(list, records, o, perRound, random);
    const size_t n = o.questions == questions::SheetQuestions::Round
                         ? std::min<size_t>(records.size(), static_cast<size_t>(perRound))
                         : records.size();
    if (sheet.questions.size() != n) abort();

    std::string pdf;
    const platform::SheetReport report = platform::SheetPdf(
        sheet, [](int64_t, int64_t) { return true; }, pdf);
    if (!report.finished || report.pages < 1) abort();
    if (static_cast<size_t>(report.questionsPlaced) != n) abort();
    if (static_cast<size_t>(report.keyRowsPlaced) != (o.withKey ? n : 0)) abort();
    if (report.linesOutside != 0) abort();
    if (pdf.compare(0, 5, "%PDF-") != 0 || pdf.find("%%EOF") == std::string::npos) abort();
    return 0;
}
