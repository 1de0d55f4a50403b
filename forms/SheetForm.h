#pragma once
// The question sheet dialog (ファイル → 問題用紙を印刷): which questions go on the sheet and in
// which order their choices stand, whether the answer key and the hints go with them; then
// the sheet printed, or saved as a PDF file. The choices are kept for the next time.
#include "forms/OpenDocument.h"
#include "forms/QuizRound.h"
#include "forms/StudyRecorder.h"
#include "platform/Form.h"
#include "questions/QuestionSheet.h"

class TSheetForm : public platform::Form {
public:
    // The sheet is made of the open document's lines, as many as the round sets, or the
    // weakest of them by the history.
    TSheetForm(const forms::OpenDocument& document, const forms::QuizRound& round, StudyRecorder& history);

    // Shows the dialog for the file open now.
    void ShowNow();
    void PrintClick();
    void PdfClick();

    platform::GroupBox questionsBox_{*this, 8, 8, 344, 84, platform::sj("出題")};
    platform::RadioButton allRadio_{questionsBox_, 12, 18, 320, 20, platform::sj("すべて(&A)")};
    platform::RadioButton roundRadio_{questionsBox_, 12, 38, 320, 20, platform::sj("出題数(&N)")};
    platform::RadioButton weakestRadio_{questionsBox_, 12, 58, 320, 20, platform::sj("苦手な問題(&W)")};
    platform::GroupBox choicesBox_{*this, 8, 98, 344, 64, platform::sj("選択肢")};
    platform::RadioButton fileOrderRadio_{choicesBox_, 12, 18, 120, 20, platform::sj("ファイルの順(&F)")};
    // Shown beside the file's order: the correct answer is every record's first choice.
    platform::Label orderNote_{choicesBox_, 136, 21,
                               200,         16,  platform::sj("（正解はすべて「ア」になります）")};
    platform::RadioButton turnedRadio_{choicesBox_, 12, 38, 320, 20, platform::sj("並べ替える(&R)")};
    platform::CheckBox keyCheck_{*this, 16, 170, 330, 20, platform::sj("解答を付ける(&K)")};
    platform::CheckBox hintsCheck_{*this, 16, 192, 330, 20, platform::sj("ヒントを付ける(&H)")};
    platform::Label note_{*this, 16, 218, 330, 30, platform::Bytes()};
    platform::Button printButton_{*this, 8, 256, 110, 27, platform::sj("印刷(&P)…")};
    platform::Button pdfButton_{*this, 124, 256, 120, 27, platform::sj("PDFに保存(&S)…")};
    platform::BitBtn cancelButton_{
        *this, 250, 256, 102, 27, platform::sj("キャンセル"), platform::BitBtnKind::Close};
    platform::SaveDialog saveDialog_{*this};

private:
    questions::SheetOptions Options() const;
    // The sheet of the choices made, drawn now (a round's draw takes the program's generator
    // on, as a round does).
    questions::QuestionSheet MakeSheet();
    // The choices kept; the note of how many questions the sheet holds.
    void ChoiceMade();
    void Refresh();

    const forms::OpenDocument& document_;
    const forms::QuizRound& round_;
    StudyRecorder& history_;
};
