#pragma once
// The result window: the two logs, the round's figures and score lines.
#include "forms/LogEntry.h"
#include "forms/QuizRound.h"
#include "platform/Form.h"

class TForm2 : public platform::Form {
public:
    // Shows the figures of `round` and, in its score lines, the round's title.
    explicit TForm2(const forms::QuizRound& round);

    void FormCreate();  // creation, and every hidden -> visible showing
    void BtnInsertClick();
    void BtnWriteClick();
    void BitBtn2Click();
    // A judged question into the two logs: the answer log's verdict and hint, the question
    // log's question and choices.
    void AppendEntry(const forms::LogEntry& entry);

    platform::Memo Memo1{*this, 8, 8, 242, 240};
    platform::Memo Memo2{*this, 261, 8, 314, 241};
    platform::BitBtn BitBtn1{*this,  3, 256, 75, 25, platform::sj("閉じる(&C)"), platform::BitBtnKind::Close,
                             "close"};
    platform::Label Label2{*this, 96, 262, 9, 13, platform::sj("%"), platform::Alignment::Right};
    platform::Label Label5{*this, 113, 264, 6, 12, platform::sj("%")};
    platform::Label Label3{*this, 129, 262, 43, 13, platform::sj("問題数"), platform::Alignment::Center};
    platform::Label Label4{*this, 176, 262, 31, 13, platform::sj("Date")};
    platform::Edit Edit1{*this, 267, 259, 105, 20, platform::sj("NAME")};
    platform::Button BtnInsert{*this, 376, 256, 65, 25, platform::sj("書込み")};
    platform::Button BtnWrite{*this, 444, 256, 65, 25, platform::sj("解答保存")};
    platform::BitBtn BitBtn2{*this, 512, 256, 65, 25, platform::sj("問題保存")};
    platform::SaveDialog SaveDialog1{*this};

private:
    void SaveLog(const platform::Memo& log, const char* defaultName);

    const forms::QuizRound& round_;
};

extern TForm2* Form2;
