/*
 * Lets the user choose how the open document's questions go on a sheet, then prints it or saves it
 * as a PDF. The checked buttons hold the choices: Options reads them, and both Refresh and
 * MakeSheet work from its answer. ShowNow sets the buttons from the settings before the form
 * appears; a click then goes through ChoiceMade, which stores the choices and refreshes the note.
 * PrintClick and PdfClick each make a new sheet, and close the dialog only when the work was
 * finished.
 */
#include "forms/SheetForm.h"

#include <algorithm>
#include <optional>

#include "platform/Application.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/SheetOutput.h"
#include "questions/Decimal.h"
#include "questions/SafeFile.h"

using platform::Bytes;
using platform::sj;
using questions::DecimalText;
using questions::SheetQuestions;

namespace {
constexpr const char* kQuestionsKey = "sheet/questions";  // 0 all, 1 as a round, 2 the weakest
constexpr const char* kTurnedKey = "sheet/turned";
constexpr const char* kKeyKey = "sheet/key";
constexpr const char* kHintsKey = "sheet/hints";

platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("問題用紙を印刷");
    d.left = 160;
    d.top = 140;
    d.width = 360;
    // The lowest buttons end at 256 + 27 = 283 and the boxes at 8 + 344 = 352, so 291 and the
    // width of 360 leave a margin of 8; moving controls in the header means changing these too.
    d.height = 291;
    d.sizeIsClient = true;
    d.border = platform::BorderStyle::Dialog;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    return d;
}

// "<file name>-問題.pdf" beside the question file: its name without the extension, its bytes
// kept as the file system has them. The added part is UTF-8, as the file system's names are
// here (questions/FilePath.h), not the program's Shift-JIS text.
questions::FilePath suggestedName(const questions::FilePath& file) {
    std::string name = file.Native();
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // The dot counts only after the first character of the last name. "/a/b.txt" has its slash at
    // 2 and its dot at 4, past 3, and is cut to "/a/b"; "/a/.txt" (dot at 3) and "/a.b/c" (dot
    // before the last slash) stay whole.
    if (dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1)) name.erase(dot);
    return questions::FilePath::FromNative(name + "-問題.pdf");
}

void tell(platform::Form& owner, const Bytes& text) {
    platform::MessageBoxRequest r;
    r.caption = platform::Application::Title();
    r.text = text;
    r.icon = platform::MsgIcon::Information;
    r.owner = &owner;
    platform::services().ShowMessage(r);
}
}  // namespace

TSheetForm::TSheetForm(const forms::OpenDocument& document, const forms::QuizRound& round,
                       StudyRecorder& history)
    : platform::Form(design()), document_(document), round_(round), history_(history) {
    SetModal();
    SetClosesOnEscape();
    note_.SetAutoSize(false);
    note_.SetWordWrap(true);
    note_.SetShowAccelChar(false);
    orderNote_.SetShowAccelChar(false);
    orderNote_.font().SetColor(platform::Color::Red);
    saveDialog_.DefaultExt = "pdf";
    saveDialog_.Filter = sj("PDF (*.pdf)|*.pdf|すべて|*.*");
    SetTabOrder({&allRadio_, &roundRadio_, &weakestRadio_, &fileOrderRadio_, &turnedRadio_, &keyCheck_,
                 &hintsCheck_, &printButton_, &pdfButton_, &cancelButton_});
    // One handler serves all the toggles, since ChoiceMade reads every choice again. A new choice
    // must be added here and in Options, ChoiceMade and ShowNow.
    for (platform::Toggle* t :
         std::initializer_list<platform::Toggle*>{&allRadio_, &roundRadio_, &weakestRadio_, &fileOrderRadio_,
                                                  &turnedRadio_, &keyCheck_, &hintsCheck_})
        t->OnClick = [this] { ChoiceMade(); };
    printButton_.OnClick = [this] { PrintClick(); };
    pdfButton_.OnClick = [this] { PdfClick(); };
}

void TSheetForm::ShowNow() {
    // This must come before the stored choice is applied: a stored 2 falls back to all questions
    // when the weakest button is disabled.
    weakestRadio_.SetEnabled(history_.HasFile() && history_.KnownMisses());
    roundRadio_.SetCaption(sj("出題数 ") + DecimalText(round_.QuestionsPerRound) + sj(" 問(&N)"));
    const int chosen = platform::ReadSettingNumber(kQuestionsKey, 0);
    platform::RadioButton& questions = chosen == 1                              ? roundRadio_
                                       : chosen == 2 && weakestRadio_.Enabled() ? weakestRadio_
                                                                                : allRadio_;
    questions.SetChecked(true);
    // Turned unless the user chose otherwise: in the file's order every answer would be ア.
    (platform::ReadSetting(kTurnedKey, true) ? turnedRadio_ : fileOrderRadio_).SetChecked(true);
    keyCheck_.SetChecked(platform::ReadSetting(kKeyKey, true));
    hintsCheck_.SetChecked(platform::ReadSetting(kHintsKey, false));
    Refresh();
    Show();
    questions.SetFocus();
}

questions::SheetOptions TSheetForm::Options() const {
    questions::SheetOptions o;
    o.questions = weakestRadio_.Checked() ? SheetQuestions::Weakest
                  : roundRadio_.Checked() ? SheetQuestions::Round
                                          : SheetQuestions::All;
    o.choices = turnedRadio_.Checked() ? questions::SheetChoices::Turned : questions::SheetChoices::AsInFile;
    o.withKey = keyCheck_.Checked();
    o.withHints = hintsCheck_.Checked();
    return o;
}

void TSheetForm::ChoiceMade() {
    const questions::SheetOptions o = Options();
    // The enum's own number is stored, and ShowNow reads 1 as the round and 2 as the weakest, so
    // the order of SheetQuestions must keep to that.
    platform::WriteSettingNumber(kQuestionsKey, static_cast<int>(o.questions));
    platform::WriteSetting(kTurnedKey, o.choices == questions::SheetChoices::Turned);
    platform::WriteSetting(kKeyKey, o.withKey);
    platform::WriteSetting(kHintsKey, o.withHints);
    Refresh();
}

// Works out only how many questions the choices give, without making a sheet, so a click on a
// choice draws nothing from the program's generator.
void TSheetForm::Refresh() {
    const questions::SheetOptions o = Options();
    const int32_t records = questions::RecordCount(document_.Lines()->Count());
    // The weakest are counted only when they are what the sheet holds: ranking a big file's
    // questions asks the history about every one of them.
    const int32_t perRound = round_.QuestionsPerRound;
    const int32_t asked =
        o.questions == SheetQuestions::Weakest
            ? static_cast<int32_t>(history_.WeakestRecords(*document_.Lines(), perRound).size())
            : questions::SheetSize(o.questions, std::max(records, 0), perRound);
    Bytes text;
    if (asked == 0) {
        text = sj("用紙に載せる問題がありません。");
    } else if (asked <= questions::kSheetLimit) {
        text = sj("用紙に載せる問題: ") + DecimalText(asked) + sj(" 問");
    } else {
        // Too many questions change only the note: the buttons ask just for a count above zero.
        text = sj("問題は ") + DecimalText(asked) + sj(" 問ありますが、1 枚の問題用紙に載せるのは") +
               (o.questions == SheetQuestions::Round ? sj("引いた ") : sj("初めから ")) +
               DecimalText(questions::kSheetLimit) + sj(" 問までです。");
    }
    note_.SetCaption(text);
    orderNote_.SetVisible(o.choices == questions::SheetChoices::AsInFile);
    printButton_.SetEnabled(asked > 0);
    pdfButton_.SetEnabled(asked > 0);
}

questions::QuestionSheet TSheetForm::MakeSheet() {
    const questions::SheetOptions o = Options();
    const questions::LineList& bank = *document_.Lines();
    const int32_t perRound = round_.QuestionsPerRound;
    std::vector<questions::SheetRecord> records = o.questions == SheetQuestions::Weakest
                                                      ? history_.WeakestRecords(bank, perRound)
                                                      : questions::SheetRecords(bank);
    // The ranking above may have met a fault of the history. It is told before the sheet is made,
    // and the records in hand are used all the same.
    history_.TellProblems(this);
    return questions::MakeQuestionSheet(bank, records, o, perRound, questions::ProgramRandom());
}

// The sheet comes first, so an empty one is reported before a file name is asked for. The PDF is
// built in memory and reaches the disk only when complete.
void TSheetForm::PdfClick() {
    const questions::QuestionSheet sheet = MakeSheet();
    if (sheet.questions.empty()) return tell(*this, sj("用紙に載せる問題がありません。"));
    saveDialog_.FileName = suggestedName(document_.File());
    if (!saveDialog_.Execute()) return;
    std::string pdf;
    platform::SheetReport report;
    {
        // The window is made at the first report, when the total is known. The braces end its life
        // before the file is written and the dialog closes.
        std::optional<platform::Progress> progress;
        report = platform::SheetPdf(
            sheet,
            [&](int64_t done, int64_t total) {
                if (!progress) progress.emplace(*this, Caption(), sj("問題用紙を作っています…"), total);
                return progress->Step(done);
            },
            pdf);
    }
    // Stopped: nothing is written, and a file already at that name stays as it was.
    if (!report.finished) return;
    questions::SaveBytesToFile(saveDialog_.FileName, pdf);
    Close();
}

void TSheetForm::PrintClick() {
    const questions::QuestionSheet sheet = MakeSheet();
    if (sheet.questions.empty()) return tell(*this, sj("用紙に載せる問題がありません。"));
    platform::SheetReport report;
    bool printed = false;
    {
        std::optional<platform::Progress> progress;
        printed = platform::PrintSheet(
            sheet, *this,
            [&](int64_t done, int64_t total) {
                if (!progress) progress.emplace(*this, Caption(), sj("問題用紙を印刷しています…"), total);
                return progress->Step(done);
            },
            report);
    }
    // After a print that was refused or stopped the dialog stays open, with its choices, for
    // another try.
    if (printed && report.finished) Close();
}
