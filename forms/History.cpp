/*
 * Fills the study history window from the recorder's store and handles its two commands. Refresh
 * reads everything anew: rounds and totals by file name from the store, the ranked questions from
 * the quiz's current lines. Opening the window and clearing the history both go through it, so
 * chart, labels, table and buttons are set together. Store errors are handed to the recorder with
 * Failed and shown by a later TellProblems. Texts kept as UTF-8 are converted to Shift-JIS for
 * display, while the export writes UTF-8.
 */
#include "forms/History.h"

#include <cstdio>
#include <utility>

#include "platform/Services.h"
#include "questions/CsvWriter.h"
#include "questions/Review.h"
#include "questions/SafeFile.h"

using platform::Bytes;
using platform::sj;
using questions::DecimalText;
using questions::utf8ToCp932;

namespace {
// The size is that of the inside of the window, which the control positions in the header rely on:
// the button row ends at 478 + 27 = 505, leaving 8 pixels below it.
platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("学習記録");
    d.left = 140;
    d.top = 120;
    d.width = 720;
    d.height = 513;
    d.sizeIsClient = true;
    d.border = platform::BorderStyle::Dialog;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    return d;
}

// Fixed three decimals, so 2.5 becomes "2.500"; snprintf cuts a longer text to the 31 characters
// that fit.
std::string secondsText(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}
}  // namespace

// The recorder is kept by reference and must outlive the window.
THistoryForm::THistoryForm(StudyRecorder& history, std::function<const questions::LineList*()> lines,
                           std::function<void()> changed)
    : platform::Form(design()), history_(history), lines_(std::move(lines)), changed_(std::move(changed)) {
    SetClosesOnEscape();
    fileLabel_.font().SetBold(true);
    for (platform::Label* l : {&fileLabel_, &summary_, &forecast_, &calibration_}) l->SetAutoSize(false);
    table_.SetName(sj("苦手な順の問題"));
    // Refresh builds its rows in this order, seven cells each. The flags pair with the headings
    // one for one, true for the counts and percentages.
    table_.SetColumns(
        {sj("問題"), sj("解答数"), sj("正解数"), sj("正解率"), sj("最終解答"), sj("次回"), sj("記憶")},
        {false, true, true, true, false, false, true});
    saveDialog_.DefaultExt = "csv";
    saveDialog_.Filter = sj("CSV (*.csv)|*.csv|すべて|*.*");
    SetTabOrder({&table_, &chart_, &exportButton_, &clearButton_, &closeButton_});
    exportButton_.OnClick = [this] { ExportClick(); };
    clearButton_.OnClick = [this] { ClearClick(); };
}

// The figures are filled in before the window appears. Problems are told last, so that a failure
// met by Refresh is reported over the visible window.
void THistoryForm::ShowNow() {
    Refresh();
    Show();
    table_.SetFocus();
    history_.TellProblems(this);
}

void THistoryForm::Refresh() {
    StudyRecorder& history = history_;
    const std::string& file = history.File();
    SetCaption(sj("学習記録") + (file.empty() ? Bytes() : " - " + utf8ToCp932(history.Title())));
    fileLabel_.SetCaption(file.empty() ? sj("問題ファイルが読み込まれていません。")
                                       : questions::FilePath::FromNative(file).Shown());

    // Declared outside the try: when the store fails, the rest of Refresh still runs with whatever
    // was read by then.
    std::vector<questions::RoundFigures> rounds;
    questions::FileSummary sum;
    // Stays null without a file; the buttons at the end depend on it too.
    questions::HistoryStore* store = file.empty() ? nullptr : history.Store();
    try {
        if (store) {
            rounds = store->Rounds(file);
            sum = store->Summary(file);
        }
    } catch (const questions::HistoryError& e) {
        history.Failed(e);
    }

    // The chart and the same figures in words.
    std::vector<int> percents;
    Bytes words;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const auto& r = rounds[i];
        const int p = questions::RatePercent(r.correct, r.questions);
        percents.push_back(p);
        // One entry reads like "3回目", the day, then "80 % (8/10)"; the separator is left out after
        // the last round.
        words += DecimalText(static_cast<int64_t>(i + 1)) + sj("回目 ") + questions::LocalDay(r.startedAt) +
                 " " + DecimalText(p) + " % (" + DecimalText(r.correct) + "/" + DecimalText(r.questions) +
                 ")" + (i + 1 < rounds.size() ? sj("、") : Bytes());
    }
    chart_.SetValues(percents, sj("回ごとの正解率 (古い順)"),
                     rounds.empty() ? sj("記録はありません。") : words);

    // With neither answers nor rounds there is no first or last day to show.
    summary_.SetCaption(sum.answers == 0 && sum.rounds == 0
                            ? sj("記録はありません。")
                            : sj("回数 ") + DecimalText(sum.rounds) + sj(" 回　解答 ") +
                                  DecimalText(sum.answers) + sj(" 問　最初 ") +
                                  questions::LocalDay(sum.first) + sj("　最後 ") +
                                  questions::LocalDay(sum.last));

    // The questions weakest first, each with its next review and its chance of recall today;
    // how many fall due in the coming days, from the same rows.
    std::vector<std::vector<Bytes>> rows;
    questions::Forecast forecast;
    const questions::LineList* lines = lines_();
    // Taken once, so the due counts and the recall chances of all rows refer to the same day.
    const int64_t today = history.Today();
    if (!file.empty() && lines) {
        for (const questions::RankedQuestion& q : history.Ranked(*lines)) {
            const bool seen = q.stats.answers > 0;
            const questions::Schedule& s = q.stats.schedule;
            forecast.Add(s, today);
            // "-" keeps "no answers yet" apart from a real zero: 0 correct of 4 shows "0 %", 0
            // answers shows "-".
            rows.push_back(
                {utf8ToCp932(q.key.question), DecimalText(q.stats.answers), DecimalText(q.stats.correct),
                 seen ? DecimalText(questions::RatePercent(q.stats.correct, q.stats.answers)) + " %"
                      : Bytes("-"),
                 seen ? questions::LocalMinute(q.stats.lastAnswered) : Bytes(),
                 s.known ? questions::DisplayDayText(s.due) : Bytes("-"),
                 s.known ? DecimalText(questions::PercentDown(questions::RetrievabilityOn(s, today))) + " %"
                         : Bytes("-")});
        }
    }
    // Runs even when no rows were built, so an earlier file's questions don't stay in the table.
    table_.SetRows(rows);
    forecast_.SetCaption(sj("復習予定　今日 ") + DecimalText(forecast.today) + sj("問　明日 ") +
                         DecimalText(forecast.tomorrow) + sj("問　7日以内 ") + DecimalText(forecast.week) +
                         sj("問"));
    // The model's predictions beside what the answers then were.
    const questions::Calibration& c = sum.reviews;
    calibration_.SetCaption(c.reviews == 0 ? sj("復習の記録はまだありません")
                                           : sj("予測 ") + DecimalText(c.PredictedPercent()) +
                                                 sj("% / 実際 ") + DecimalText(c.ActualPercent()) +
                                                 sj("%（復習 ") + DecimalText(c.reviews) + sj("回）"));
    exportButton_.SetEnabled(store && sum.answers > 0);
    // A read-only store can still be exported but not cleared. Rounds without answers are enough
    // for clearing, whereas the export needs answers.
    clearButton_.SetEnabled(store && !store->ReadOnly() && (sum.answers > 0 || sum.rounds > 0));
}

// The whole CSV is built in memory before the dialog opens, so a store that fails midway leaves no
// partial file.
void THistoryForm::ExportClick() {
    StudyRecorder& history = history_;
    questions::HistoryStore* store = history.Store();
    if (!store || history.File().empty()) return;
    // UTF-8 with a byte-order mark, which spreadsheets take as the sign of UTF-8.
    std::string csv = "\xEF\xBB\xBF";
    // The cells appended for each answer below must keep this order of eight columns.
    questions::AppendCsvRow(
        csv, {"round", "answered_at", "file", "question", "correct", "chosen", "verdict", "seconds"});
    try {
        store->ForEachAnswer(history.File(), [&](const questions::StoredAnswer& s) {
            const auto& a = s.answer;
            // Texts go in without the Shift-JIS conversion the table uses, matching the mark at
            // the start. An answer with no choice gets an empty "chosen" cell.
            questions::AppendCsvRow(
                csv, {std::to_string(s.round), a.answeredAt, a.file, a.key.question, a.key.correct,
                      a.chosen.value_or(""), questions::VerdictName(a.verdict), secondsText(a.seconds)});
        });
    } catch (const questions::HistoryError& e) {
        history.Failed(e);
        history.TellProblems(this);
        return;
    }
    // Set on each export, so the dialog starts from this name and not from the one picked last
    // time.
    saveDialog_.FileName = "history.csv";
    if (!saveDialog_.Execute()) return;
    questions::SaveBytesToFile(saveDialog_.FileName, csv);
}

// Nothing is touched until the user answers Yes. Afterwards the quiz is told through changed_, and
// the window is filled again from the store.
void THistoryForm::ClearClick() {
    StudyRecorder& history = history_;
    questions::HistoryStore* store = history.Store();
    if (!store || history.File().empty()) return;
    platform::MessageBoxRequest r;
    r.caption = sj("学習記録");
    r.text = sj("この問題ファイルの学習記録をすべて消します。よろしいですか？") + "\r\n" +
             questions::FilePath::FromNative(history.File()).Shown();
    r.icon = platform::MsgIcon::Question;
    r.owner = this;
    if (!platform::services().AskYesNo(r)) return;
    try {
        store->ClearFile(history.File());
    } catch (const questions::HistoryError& e) {
        // No return here: after a failed clear, Refresh shows what the store still holds.
        history.Failed(e);
    }
    if (const questions::LineList* lines = lines_()) history.HasMisses(*lines);
    changed_();
    history.TellProblems(this);
    Refresh();
}
