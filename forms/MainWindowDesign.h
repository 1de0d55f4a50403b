#pragma once
// The main window's controls as designed: where they stand, how they look and which handler
// each calls. Not a window of its own: the main window (UKipt112.h) is the form they stand
// on, and has the handlers.
#include <cstdint>

#include "forms/LogEntry.h"
#include "platform/Form.h"

class MainWindowDesign {
public:
    // The form's own design (caption, place, size, border, font), for the window to be made
    // with before its controls.
    static platform::FormDesign Design();
    // The controls on `form`, which is the window itself: it is made first, and they go
    // before it.
    explicit MainWindowDesign(platform::Form& form);
    virtual ~MainWindowDesign() = default;
    MainWindowDesign(const MainWindowDesign&) = delete;
    MainWindowDesign& operator=(const MainWindowDesign&) = delete;

    // The handlers the controls call, by the names of the window that has them.
    virtual void BitBtn1Click() = 0;
    virtual void BitBtn3Click() = 0;
    virtual void BitBtn4Click() = 0;
    virtual void Btn1Click() = 0;
    virtual void Btn2Click() = 0;
    virtual void Btn3Click() = 0;
    virtual void Btn4Click() = 0;
    virtual void Close1Click() = 0;
    virtual void N101Click() = 0;
    virtual void N201Click() = 0;
    virtual void N301Click() = 0;
    virtual void N401Click() = 0;
    virtual void N501Click() = 0;
    virtual void Timer1Timer() = 0;
    virtual void About1Click() = 0;
    virtual void Help1Click() = 0;
    virtual void All1Click() = 0;
    virtual void N1Click() = 0;
    virtual void N2Click() = 0;
    virtual void N3Click() = 0;
    virtual void Label8Click() = 0;
    virtual void gotokirokuClick() = 0;
    virtual void zenkirokuClick() = 0;
    virtual void gotosaishutsudaiClick() = 0;
    virtual void nigateClick() = 0;
    virtual void kyounofukushuClick() = 0;
    virtual void gakushukirokuClick() = 0;
    virtual void kirokuwonokosuClick() = 0;
    virtual void mondaiyoshiClick() = 0;

    // What the quiz shows, in its controls.
    // The question area and the four answer buttons in the file's weight, size or face.
    void SetQuizBold(bool bold);
    void SetQuizSize(int32_t size);
    void SetQuizFace(const platform::Bytes& face);
    void SetAnswersEnabled(bool enabled);
    // The answer buttons' captions as they are between rounds.
    void ClearAnswers();
    // A log entry of what is on show: the question, the four answers, the answer chosen.
    forms::LogEntry ShownEntry(forms::LogEntry::Verdict verdict, const platform::Bytes& number) const;
    // A file loaded: no answers on offer yet, the hint and Start ready, its title on show.
    void ShowLoaded(const platform::Bytes& title);
    // The round's final score in the question area, with a line when a round of missed
    // records mended them all.
    void ShowFinalScore(int32_t percent, const platform::Bytes& answered, const platform::Bytes& correct,
                        bool allMended);

private:
    platform::Form& form_;

public:
    // Containers and the menu come before what they hold.
    platform::MainMenu MainMenu1{form_};
    platform::MenuItem MFile{MainMenu1, platform::sj("ファイル(&F)")};
    platform::MenuItem Load{MFile, platform::sj("&Load")};
    platform::MenuItem saikin{MFile, platform::sj("最近使ったファイル(&U)"), platform::MenuItem::Submenu{}};
    platform::MenuItem N2{MFile, platform::sj("変換")};
    platform::MenuItem N3{MFile, platform::sj("編 集")};
    platform::MenuItem gotosaishutsudai{MFile, platform::sj("誤答を再出題(&R)")};
    platform::MenuItem nigate{MFile, platform::sj("苦手な問題を出題(&W)")};
    platform::MenuItem kyounofukushu{MFile, platform::sj("今日の復習(&T)")};
    platform::MenuItem gakushukiroku{MFile, platform::sj("学習記録(&H)…")};
    platform::MenuItem kirokuwonokosu{MFile, platform::sj("学習記録を残す")};
    platform::MenuItem mondaiyoshi{MFile, platform::sj("問題用紙を印刷(&P)…")};
    platform::MenuItem Close1{MFile, platform::sj("&Close")};
    platform::MenuItem MondaiSu1{MainMenu1, platform::sj("出題数(&M)")};
    platform::MenuItem N101{MondaiSu1, platform::sj("10")};
    platform::MenuItem N201{MondaiSu1, platform::sj("20")};
    platform::MenuItem N301{MondaiSu1, platform::sj("30")};
    platform::MenuItem N401{MondaiSu1, platform::sj("40")};
    platform::MenuItem N501{MondaiSu1, platform::sj("50")};
    platform::MenuItem All1{MondaiSu1, platform::sj("All")};
    platform::MenuItem H1{MainMenu1, platform::sj("ＨELP(&H)")};
    platform::MenuItem Help1{H1, platform::sj("&Help")};
    platform::MenuItem About1{H1, platform::sj("バージョン情報")};
    platform::MenuItem N4{H1, platform::sj("-")};
    platform::MenuItem N1{H1, platform::sj("記録表示")};
    platform::MenuItem gotokiroku{H1, platform::sj("誤答記録")};
    platform::MenuItem zenkiroku{H1, platform::sj("全問記録")};
    platform::MenuItem K{MainMenu1, platform::sj("KipKipTest"), platform::MenuItem::Plain{}};

    platform::Bevel Bevel1{form_, 417, 1, 84, 309};
    platform::Panel Panel1{form_, 5, 0, 409, 113, platform::BevelCut::Raised, platform::BevelCut::Lowered};
    platform::Memo Memo1{Panel1, 7, 5, 395, 103};
    platform::Button Btn1{form_, 5, 117, 408, 39, platform::sj("&1")};
    platform::Button Btn2{form_, 5, 158, 408, 39, platform::sj("&2")};
    platform::Button Btn3{form_, 5, 199, 408, 39, platform::sj("&3")};
    platform::Button Btn4{form_, 5, 240, 408, 39, platform::sj("&4")};
    platform::Label Label2{form_, 459, 10, 24, 13, platform::sj("/   "), platform::Alignment::Right};
    platform::Label Label4{form_, 440, 30, 43, 13, platform::sj("出題数"), platform::Alignment::Right};
    platform::Label Label6{form_, 440, 51, 43, 13, platform::sj("問題数"), platform::Alignment::Right};
    platform::Label Label3{form_, 440, 71, 43, 13, platform::sj("正解率"), platform::Alignment::Right};
    platform::Label Label8{form_, 446, 100, 37, 16, platform::sj("Time"), platform::Alignment::Right};
    platform::Label Label5{form_, 421, 128, 35, 16, platform::sj("判定")};
    platform::BitBtn BitBtn3{form_,  421, 157, 77, 29, platform::sj("&Start"), platform::BitBtnKind::Custom,
                             "start"};
    platform::BitBtn BitBtn4{form_, 421, 188, 77, 29, platform::sj("Hint"), platform::BitBtnKind::Custom,
                             "hint"};
    platform::BitBtn BitBtn1{form_, 421, 219, 77, 29, platform::sj("&Load"), platform::BitBtnKind::Custom,
                             "load"};
    platform::BitBtn BitBtn2{form_,  421, 250, 77, 29, platform::sj("&Close"), platform::BitBtnKind::Close,
                             "close"};
    platform::Label Label1{form_, 423, 290, 72, 12, platform::sj("************")};
    platform::Label Label7{form_, 14, 289, 73, 13, platform::sj("KipKipTEST ")};
    platform::Timer Timer1{form_, 1000};
    platform::OpenDialog OpenDialog1{form_};
};
