#pragma once
// The study history window: the loaded file's rounds as a chart, its totals, today's review
// (how many questions fall due in the coming days, and how well the memory model's
// predictions have matched the answers), and its questions weakest first with their next
// review and their chance of recall today; the file's answers exported as CSV, or cleared.
//
// It works on what it is handed (the history, the quiz's lines, what to do after a clear),
// not on the main window, which makes it.
#include <functional>

#include "forms/StudyRecorder.h"
#include "platform/Chart.h"
#include "platform/Form.h"
#include "platform/Grid.h"
#include "questions/LineList.h"

class THistoryForm : public platform::Form {
public:
    // `lines`: the loaded file's lines as the quiz holds them now (nullptr before a load);
    // `changed`: the history has changed under the quiz (the clear), which offers its rounds
    // again.
    THistoryForm(StudyRecorder& history, std::function<const questions::LineList*()> lines,
                 std::function<void()> changed);

    // Shows the window with the figures of the file the quiz holds now.
    void ShowNow();
    void Refresh();
    void ExportClick();
    void ClearClick();

    platform::Label fileLabel_{*this, 8, 6, 700, 16, platform::Bytes()};
    platform::Chart chart_{*this, 8, 26, 704, 150};
    platform::Label summary_{*this, 8, 182, 700, 16, platform::Bytes()};
    platform::Label forecast_{*this, 8, 200, 700, 16, platform::Bytes()};
    platform::Label calibration_{*this, 8, 218, 700, 16, platform::Bytes()};
    platform::Grid table_{*this, 8, 240, 704, 230};
    platform::Button exportButton_{*this, 8, 478, 150, 27, platform::sj("CSVに書き出す(&E)")};
    platform::Button clearButton_{*this, 166, 478, 200, 27, platform::sj("この記録を消す(&D)")};
    platform::BitBtn closeButton_{
        *this, 612, 478, 100, 27, platform::sj("閉じる(&C)"), platform::BitBtnKind::Close, "close"};
    platform::SaveDialog saveDialog_{*this};

private:
    StudyRecorder& history_;
    std::function<const questions::LineList*()> lines_;
    std::function<void()> changed_;
};
