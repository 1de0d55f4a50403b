#pragma once
// The question editor: one six-line group of the shared line list at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include <functional>

#include "forms/OpenDocument.h"
#include "forms/QuizRound.h"
#include "forms/RecentFiles.h"
#include "forms/StudyRecorder.h"
#include "platform/Form.h"
#include "questions/LineList.h"

class TForm1 : public platform::Form {
public:
    // The editor works on the open document's lines, from where the quiz's round stands;
    // the history follows the records it changes; the recent files (when there is a list)
    // hear of the files it opens.
    TForm1(forms::OpenDocument& document, const forms::QuizRound& round, StudyRecorder& history,
           std::function<forms::RecentFiles*()> recent);
    ~TForm1() override;

    void FormCreate();
    void ShowEdit();  // every hidden -> visible showing
    void FormClose();
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn4Click();   // next
    void BitBtn8Click();   // previous
    void BitBtn7Click();   // last
    void BitBtn5Click();   // change
    void BitBtn6Click();   // add
    void BitBtn9Click();   // clear
    void BitBtn10Click();  // move to the end
    void BitBtn2Click();   // open
    void BitBtn3Click();   // save
    void ComboBox1Change();
    void ComboBox3Change();

    platform::Label Label1{*this, 46, 2, 8, 19, platform::Bytes(), platform::Alignment::Right};
    platform::Label Label3{*this, 60, 3, 10, 15, platform::sj("/")};
    platform::Label Label2{*this, 97, 2, 8, 19, platform::Bytes(), platform::Alignment::Right};
    platform::Label Label11{*this, 128, 6, 85, 13, platform::sj("KipEdit Ver1.1 ")};
    platform::ComboBox ComboBox1{*this, 253, 2, 145, 20};
    platform::ComboBox ComboBox3{*this, 413, 2, 57, 20};
    platform::Label Label4{*this, 8, 26, 0, 0, platform::sj("タイトル")};
    platform::Edit Edit1{*this, 56, 26, 422, 24, platform::Bytes()};
    platform::Label Label5{*this, 8, 53, 0, 0, platform::sj("ヒント")};
    platform::Edit Edit2{*this, 56, 53, 422, 24, platform::Bytes()};
    platform::Label Label6{*this, 8, 81, 0, 0, platform::sj("問 題")};
    platform::Memo Edit3{*this, 56, 81, 422, 90};
    platform::Label Label7{*this, 8, 177, 0, 0, platform::sj("正 答")};
    platform::Edit Edit4{*this, 56, 176, 422, 24, platform::Bytes()};
    platform::Label Label8{*this, 8, 206, 0, 0, platform::sj("誤答１")};
    platform::Edit Edit5{*this, 56, 205, 422, 24, platform::Bytes()};
    platform::Label Label9{*this, 8, 236, 0, 0, platform::sj("誤答２")};
    platform::Edit Edit6{*this, 56, 235, 422, 24, platform::Bytes()};
    platform::Label Label10{*this, 8, 267, 0, 0, platform::sj("誤答３")};
    platform::Edit Edit7{*this, 56, 264, 422, 24, platform::Bytes()};
    platform::BitBtn BitBtn5{*this, 60, 297, 75, 27, platform::sj("変更 (&H)")};
    platform::BitBtn BitBtn6{*this, 142, 297, 75, 27, platform::sj("追加 (&T)")};
    platform::BitBtn BitBtn9{*this, 224, 297, 75, 27, platform::sj("クリア (&K)")};
    platform::BitBtn BitBtn7{*this, 306, 297, 75, 27, platform::sj("最後 (&L)")};
    platform::BitBtn BitBtn10{*this, 388, 297, 75, 27, platform::sj("移動 (&M)")};
    platform::BitBtn BitBtn1{*this,  60, 328, 75, 27, platform::sj("閉じる(&C)"), platform::BitBtnKind::Close,
                             "close"};
    platform::BitBtn BitBtn2{*this, 142, 328, 75, 27, platform::sj("開く (&O)"), platform::BitBtnKind::Custom,
                             "open"};
    platform::BitBtn BitBtn3{*this, 224, 328, 75, 27, platform::sj("保存 (&S)"), platform::BitBtnKind::Custom,
                             "save"};
    platform::BitBtn BitBtn8{*this, 306, 328, 75, 27, platform::sj("戻る (&B)"), platform::BitBtnKind::Custom,
                             "back"};
    platform::BitBtn BitBtn4{
        *this, 388, 328, 75, 27, platform::sj("進む (&F)"), platform::BitBtnKind::Custom, "forward"};
    platform::Bevel Bevel1{*this, 8, 296, 42, 59};
    platform::SpeedButton SpeedButton1{*this, 16, 328, 25, 25};
    platform::OpenDialog OpenDialog1{*this};
    platform::SaveDialog SaveDialog1{*this};

    // Whether an edit made here (a change, an addition, a clearing, a move, the header's
    // font and size) is not saved yet. Loading or saving the file settles it.
    bool Modified() const { return modified_; }
    // Before the lines are lost (quitting, loading another file over them; the document asks
    // it as a guard): when they hold unsaved edits, asks whether to save them first. True when the caller may go on (saved,
    // or the user chose not to); false when the user cancelled or the save failed (reported).
    bool SaveChangesFirst();
    // The quiz has loaded a file into `list` (the document tells it): if that is the list edited here, nothing of it
    // is unsaved any more.
    void ListLoaded(const questions::LineList& list);

    // Read access for tests.
    questions::LineList* GetEditBank() const { return EditBank.get(); }
    int32_t GetEditLine() const { return EditLine; }
    const questions::FilePath& GetEditFileName() const { return EditFileName; }
    const platform::Bytes& GetEditFontName() const { return EditFontName; }

private:
    void ShowRecord();
    // Texts of Edit2 .. Edit7 as they go into the lines of a group.
    std::vector<platform::Bytes> GroupTexts() const;
    // Field names for the header (lines 1 to 4) or for a record.
    void ShowFieldNames(bool header);
    void ShowGroupNumbers();
    void EmptyRecordFields();  // Edit2 .. Edit7; the title stays
    int32_t LastRecordLine() const;
    // The save dialog and the writing of 保存; false when the dialog was cancelled.
    bool SaveToChosenFile();

    // Shared with the quiz once taken over: the quiz may make a new list while the editor
    // is on show, and the editor goes on with this one until its next showing.
    std::shared_ptr<questions::LineList> EditBank;
    questions::FilePath EditFileName;
    platform::Bytes EditFontName;
    int32_t EditLine = 0;
    bool modified_ = false;
    forms::OpenDocument& document_;
    const forms::QuizRound& round_;
    StudyRecorder& history_;
    std::function<forms::RecentFiles*()> recent_;
    int guard_ = 0;
    int listener_ = 0;
};

extern TForm1* Form1;
