#pragma once
// The study history window: the loaded file's rounds as a chart, its totals, and its
// questions weakest first; the file's answers exported as CSV, or cleared.
#include "platform/Chart.h"
#include "platform/Form.h"
#include "platform/Grid.h"

class Tkiptestmain;

class THistoryForm : public platform::Form {
public:
    THistoryForm();

    // Shows the window with the figures of the file the quiz holds now.
    void ShowFor(Tkiptestmain& quiz);
    void Refresh();
    void ExportClick();
    void ClearClick();

    platform::Label fileLabel_{*this, 8, 6, 620, 16, platform::Bytes()};
    platform::Chart chart_{*this, 8, 26, 624, 150};
    platform::Label summary_{*this, 8, 182, 620, 16, platform::Bytes()};
    platform::Grid table_{*this, 8, 204, 624, 230};
    platform::Button exportButton_{*this, 8, 442, 150, 27, platform::sj("CSVに書き出す(&E)")};
    platform::Button clearButton_{*this, 166, 442, 200, 27, platform::sj("この記録を消す(&D)")};
    platform::BitBtn closeButton_{
        *this, 532, 442, 100, 27, platform::sj("閉じる(&C)"), platform::BitBtnKind::Close, "close"};
    platform::SaveDialog saveDialog_{*this};

private:
    Tkiptestmain* quiz_ = nullptr;
};
