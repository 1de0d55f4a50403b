#include "forms/Kipedit.h"

#include <algorithm>

#include "forms/FileCommands.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Services.h"
#include "questions/QuestionFile.h"

using platform::sj;
using questions::DecimalText;
using questions::DecimalValue;

namespace {
platform::FormDesign design() {
    platform::FormDesign d;
    d.caption = sj("KipEdit  ");
    d.left = 59;
    d.top = 78;
    d.width = 500;
    d.height = 390;
    d.sizeIsClient = false;
    d.border = platform::BorderStyle::Sizeable;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    return d;
}

void setFont(platform::Control& c, int heightPx, bool bold, bool italic, platform::Color color) {
    c.font().SetName(sj("ＭＳ Ｐゴシック"));
    c.font().SetStyle(heightPx, bold, italic, color);
}

// The question field takes several lines on screen, but a stored line must hold none:
// every break typed there becomes "/", the format's own line break.
platform::Bytes withoutLineBreaks(const platform::Bytes& text) {
    platform::Bytes out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += '/';
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

TForm1::TForm1(forms::OpenDocument& document, const forms::QuizRound& round, StudyRecorder& history,
               std::function<forms::RecentFiles*()> recent)
    : platform::Form(design()),
      document_(document),
      round_(round),
      history_(history),
      recent_(std::move(recent)) {
    using platform::Color;
    setFont(Label1, 19, true, false, Color::Navy);
    setFont(Label2, 19, true, false, Color::Navy);
    setFont(Label3, 15, true, false, Color::Navy);
    setFont(Label11, 13, false, true, Color::Purple);
    for (platform::Label* name : {&Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10})
        setFont(*name, 12, false, false, Color::Teal);
    for (platform::Control* field :
         std::initializer_list<platform::Control*>{&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7})
        setFont(*field, 16, true, false, Color::Black);

    for (const platform::Bytes& face : questions::KnownFaces()) ComboBox1.AddItem(face);
    for (const char* size : {"9", "10", "12", "14", "16", "20", "24"}) ComboBox3.AddItem(size);

    EditFileName.clear();
    EditFontName.clear();
    // SetText runs no change handler, so the header lines are left alone here.
    ComboBox1.SetText(Edit1.font().Name());
    ComboBox3.SetText(DecimalText(Edit1.font().Size()));

    Edit3.SetWordWrap(true);
    Edit3.SetTabLeaves(true);
    // A record is typed field by field and added from the keyboard; the other buttons and
    // the combo boxes are reached with the mouse or their accelerators.
    SetTabOrder({&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &BitBtn6, &BitBtn9});
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &BitBtn5, &BitBtn7, &BitBtn10, &BitBtn1, &BitBtn2, &BitBtn3, &BitBtn8, &BitBtn4, &SpeedButton1,
             &ComboBox1, &ComboBox3})
        c->SetTabStop(false);

    OpenDialog1.DefaultExt = "kqb";
    OpenDialog1.Filter =
        sj("問題ファイル(*.kqb)|*.kqb|問題ファイル(*.dat)|*dat|CSV (*.csv)|*.csv|すべて|*.*");
    SaveDialog1.DefaultExt = "kqb";
    SaveDialog1.Filter =
        sj("問題ファイル (*.kqb)|*.kqb|問題ファイル (*.dat)|*.dat|CSV (*.csv)|*.csv|すべて|*.*");

    OnShow = [this] { ShowEdit(); };
    OnClose = [this] { FormClose(); };
    SpeedButton1.OnClick = [this] { SpeedButton1Click(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };  // the close kind closes by itself
    BitBtn4.OnClick = [this] { BitBtn4Click(); };
    BitBtn8.OnClick = [this] { BitBtn8Click(); };
    BitBtn7.OnClick = [this] { BitBtn7Click(); };
    BitBtn5.OnClick = [this] { BitBtn5Click(); };
    BitBtn6.OnClick = [this] { BitBtn6Click(); };
    BitBtn9.OnClick = [this] { BitBtn9Click(); };
    BitBtn10.OnClick = [this] { BitBtn10Click(); };
    BitBtn2.OnClick = [this] { BitBtn2Click(); };
    BitBtn3.OnClick = [this] { BitBtn3Click(); };
    ComboBox1.OnChange = [this] { ComboBox1Change(); };
    ComboBox3.OnChange = [this] { ComboBox3Change(); };
    guard_ = document_.AddGuard([this] { return SaveChangesFirst(); });
    listener_ = document_.Listen([this](const questions::LineList& lines, forms::OpenDocument::Reader by) {
        if (by == forms::OpenDocument::Reader::Quiz) ListLoaded(lines);
    });
}

TForm1::~TForm1() {
    document_.Remove(guard_);
    document_.Remove(listener_);
}

void TForm1::FormCreate() {
    EditBank = std::make_shared<questions::LineList>();
    EditFileName.clear();
    questions::PadToHeader(*EditBank);
    EditLine = 1;
    ShowRecord();
    Label1.SetCaption("***");
    Label2.SetCaption("***");
}

void TForm1::ShowEdit() {
    // The quiz's own list, not a copy: edits here are what the quiz draws from.
    std::shared_ptr<questions::LineList> bank = document_.Share();
    if (bank) {
        EditBank = std::move(bank);
        // Where the quiz stands: a record's first line, or before any round the header's
        // (the quiz's line is 0 then, which would put every header field a line too high).
        EditLine = std::max(round_.CurrentLine, int32_t{1});
        EditFileName = document_.File();
    }
    ShowRecord();
}

void TForm1::FormClose() {}

void TForm1::SpeedButton1Click() {}

void TForm1::BitBtn1Click() { Close(); }

// ---- display -------------------------------------------------------------------------------

int32_t TForm1::LastRecordLine() const { return questions::LastRecordLine(EditBank->Count()); }

void TForm1::ShowGroupNumbers() {
    // The header is group 0, record k group k + 1.
    Label1.SetCaption(DecimalText((EditLine - 1) / questions::kRecordLineCount));
    Label2.SetCaption(DecimalText(questions::EditorRecordCount(EditBank->Count())));
}

void TForm1::ShowFieldNames(bool header) {
    if (header) {
        Label5.SetCaption(questions::kHeaderFieldNames[0]);
        Label6.SetCaption(questions::kHeaderFieldNames[1]);
        Label7.SetCaption(questions::kHeaderFieldNames[2]);
        Label8.SetCaption(questions::kHeaderFieldNames[3]);
    } else {
        Label5.SetCaption(sj("ヒント"));
        Label6.SetCaption(sj("問 題"));
        Label7.SetCaption(sj("正 答"));
        Label8.SetCaption(sj("誤答1"));
    }
}

void TForm1::ShowRecord() {
    // Each field is filled as its line is read, so a read past the end leaves the fields
    // before it updated and everything after it as it was.
    if (EditBank->Count() >= questions::kHeaderLineCount) {
        Edit1.SetText(EditBank->Get(questions::kTitleLine));
        Edit2.SetText(EditBank->Get(EditLine));
        Edit3.SetText(EditBank->Get(EditLine + 1));  // shown as stored, "/" included
        Edit4.SetText(EditBank->Get(EditLine + 2));
        Edit5.SetText(EditBank->Get(EditLine + 3));
        Edit6.SetText(EditBank->Get(EditLine + 4));
        Edit7.SetText(EditBank->Get(EditLine + 5));
    }
    ShowGroupNumbers();
    ShowFieldNames(EditLine < 6);
    const bool bold = questions::IsBold(EditBank->Get(questions::kWeightLine));
    Label1.font().SetBold(bold);
    for (platform::Control* field :
         std::initializer_list<platform::Control*>{&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7})
        field->font().SetBold(bold);
}

std::vector<platform::Bytes> TForm1::GroupTexts() const {
    return {Edit2.Text(), withoutLineBreaks(Edit3.Text()), Edit4.Text(), Edit5.Text(), Edit6.Text(),
            Edit7.Text()};
}

// ---- navigation ----------------------------------------------------------------------------

void TForm1::BitBtn4Click() {
    if (LastRecordLine() < EditLine + 6) EditLine = 1;
    else EditLine += 6;
    ShowRecord();
}

void TForm1::BitBtn8Click() {
    if (EditLine > 1) EditLine -= 6;
    else EditLine = LastRecordLine();
    ShowRecord();
}

void TForm1::BitBtn7Click() {
    EditLine = LastRecordLine();
    ShowRecord();
}

// ---- changing the lines --------------------------------------------------------------------

void TForm1::BitBtn5Click() {
    if (EditLine < EditBank->Count()) {
        // A record whose question line or correct answer changes takes its study history along.
        const bool record = EditLine >= questions::kFirstRecordLine &&
                            EditLine + questions::kCorrectOffset < EditBank->Count();
        const std::string oldQuestion = record ? EditBank->Get(EditLine + questions::kQuestionOffset) : "";
        const std::string oldCorrect = record ? EditBank->Get(EditLine + questions::kCorrectOffset) : "";
        EditBank->Put(questions::kTitleLine, Edit1.Text());
        const auto texts = GroupTexts();
        for (int32_t i = 0; i < 6; ++i) EditBank->Put(EditLine + i, texts[static_cast<size_t>(i)]);
        modified_ = true;
        if (record) {
            history_.RecordChanged(EditFileName, oldQuestion, oldCorrect,
                                   EditBank->Get(EditLine + questions::kQuestionOffset),
                                   EditBank->Get(EditLine + questions::kCorrectOffset));
            history_.TellProblems(this);
        }
    }
    ShowRecord();
}

void TForm1::BitBtn6Click() {
    EditLine += 6;
    const auto texts = GroupTexts();
    if (EditLine < EditBank->Count()) {
        for (int32_t i = 0; i < 6; ++i) EditBank->Insert(EditLine + i, texts[static_cast<size_t>(i)]);
    } else {
        for (const auto& t : texts) EditBank->Add(t);
    }
    modified_ = true;
    ShowGroupNumbers();
    // Emptied for the next record, which is typed from its first field at once; Add after
    // Add inserts behind the one just added.
    EmptyRecordFields();
    if (Visible()) Edit2.SetFocus();
}

void TForm1::EmptyRecordFields() {
    Edit2.SetText(platform::Bytes());
    Edit3.SetText(platform::Bytes());
    Edit4.SetText(platform::Bytes());
    Edit5.SetText(platform::Bytes());
    Edit6.SetText(platform::Bytes());
    Edit7.SetText(platform::Bytes());
}

void TForm1::BitBtn9Click() {
    EmptyRecordFields();
    modified_ = true;
    ShowFieldNames(EditLine <= 0);
}

void TForm1::BitBtn10Click() {
    if (EditBank->Count() < 8) return;
    // The record keeps its order and the next one moves up; the header never moves.
    if (EditLine > 6) {
        questions::MoveRecordToEnd(*EditBank, EditLine);
        modified_ = true;
    }
    ShowRecord();
}

// ---- files ---------------------------------------------------------------------------------

void TForm1::BitBtn2Click() {
    // The quiz's own lines are replaced only when nothing holds them (this editor's unsaved
    // edits among others); a list of the editor's own, only when its edits allow.
    const bool shared = EditBank == document_.Share();
    if (!(shared ? document_.MayReplace() : SaveChangesFirst())) return;
    forms::RecentFiles* recent = recent_ ? recent_() : nullptr;
    if (recent) OpenDialog1.InitialDir = recent->LastFolder();
    if (!OpenDialog1.Execute()) return;
    EditFileName = OpenDialog1.FileName;
    const platform::Bytes notice = forms::ReadQuestionFile(*EditBank, EditFileName, *this, recent);
    modified_ = false;
    // The quiz's lines now come from this file.
    if (shared) document_.Loaded(*EditBank, EditFileName, forms::OpenDocument::Reader::Editor);
    SetCaption(sj("KipEdit ") + EditFileName.Shown());

    if (EditBank->Count() < questions::kHeaderLineCount) {
        questions::PadToHeader(*EditBank);
        EditLine = 1;
    } else {
        Edit1.SetText(EditBank->Get(0));
        Edit2.SetText(EditBank->Get(1));
        Edit3.SetText(EditBank->Get(2));
        Edit4.SetText(EditBank->Get(3));
        Edit5.SetText(EditBank->Get(4));
        Edit6.SetText(EditBank->Get(5));
        Edit7.SetText(EditBank->Get(6));
        EditLine = 1;
        Label2.SetCaption(DecimalText(questions::EditorRecordCount(EditBank->Count())));
    }

    const std::initializer_list<platform::Control*> shown{&Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    const int32_t size = DecimalValue(EditBank->Get(questions::kFontSizeLine));
    if (questions::IsAppliedFontSize(size))
        for (platform::Control* c : shown) c->font().SetSize(size);
    EditFontName = EditBank->Get(questions::kFontFaceLine);
    if (questions::IsKnownFace(EditFontName))
        for (platform::Control* c : shown) c->font().SetName(EditFontName);

    ComboBox1.SetText(Edit3.font().Name());
    ComboBox3.SetText(DecimalText(Edit3.font().Size()));
    ShowFieldNames(true);
    ShowRecord();
    forms::TellAfterwards(notice, *this);
}

void TForm1::BitBtn3Click() { SaveToChosenFile(); }

bool TForm1::SaveToChosenFile() {
    SaveDialog1.FileName = EditFileName;
    if (!SaveDialog1.Execute()) return false;
    EditFileName = SaveDialog1.FileName;
    // A name ending in ".csv" is written as a spreadsheet's CSV, any other as a question file.
    const platform::Bytes notice = forms::WriteQuestionFile(*EditBank, EditFileName);
    modified_ = false;
    forms::TellAfterwards(notice, *this);
    return true;
}

// ---- unsaved edits -------------------------------------------------------------------------

bool TForm1::SaveChangesFirst() {
    if (!modified_) return true;
    platform::MessageBoxRequest r;
    r.caption = platform::Application::Title();
    r.text = sj("変更を保存しますか？");
    r.icon = platform::MsgIcon::Question;
    r.owner = Visible() ? static_cast<platform::Form*>(this) : platform::Form::Main();
    switch (platform::services().AskSaveChanges(r)) {
    case platform::SaveChoice::Save: {
        // A save that fails is reported here, and what was to follow does not happen.
        bool saved = false;
        platform::Guarded([&] { saved = SaveToChosenFile(); });
        return saved;
    }
    case platform::SaveChoice::Discard:
        return true;
    case platform::SaveChoice::Cancel:
        break;
    }
    return false;
}

void TForm1::ListLoaded(const questions::LineList& list) {
    if (EditBank.get() == &list) modified_ = false;
}

// ---- display font --------------------------------------------------------------------------

void TForm1::ComboBox1Change() {
    const platform::Bytes face = ComboBox1.Text();
    for (platform::Control* c :
         std::initializer_list<platform::Control*>{&Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7})
        c->font().SetName(face);
    if (EditLine == 1) Edit3.SetText(face);
    EditBank->Put(questions::kFontFaceLine, face);
    modified_ = true;
}

void TForm1::ComboBox3Change() {
    const platform::Bytes text = ComboBox3.Text();
    const int32_t size = DecimalValue(text);
    for (platform::Control* c :
         std::initializer_list<platform::Control*>{&Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7})
        c->font().SetSize(size);
    if (EditLine == 1) Edit2.SetText(text);
    EditBank->Put(questions::kFontSizeLine, text);
    modified_ = true;
}
