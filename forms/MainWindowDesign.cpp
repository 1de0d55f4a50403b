/*
 * Sets the look of the controls the header builds, joins their events to the virtual handlers, and
 * writes the quiz's state into them. Design comes first, since the form has to exist before the
 * constructor can put controls on it. The constructor then styles the controls and stores
 * callbacks that reach the derived window's handlers when an event comes. From then on the
 * controls themselves hold what is shown: the Set and Show methods write to them, and ShownEntry
 * reads the question and answers back out of them.
 */
#include "forms/MainWindowDesign.h"

#include "questions/Decimal.h"

using platform::sj;

platform::FormDesign MainWindowDesign::Design() {
    platform::FormDesign d;
    d.caption = sj("楓舎フリーウェア");
    d.left = 92;
    d.top = 101;
    // The positions in the header are laid out for this size: Bevel1, the control reaching
    // furthest right, ends at 417 + 84 = 501 and at 1 + 309 = 310 down, just inside 502 by 312.
    d.width = 502;
    d.height = 312;
    d.sizeIsClient = true;
    d.border = platform::BorderStyle::Single;
    d.fontName = sj("ＭＳ Ｐゴシック");
    d.fontHeightPx = 12;
    d.fontColor = platform::Color::Navy;
    return d;
}

namespace {
// SetStyle takes the italic flag along with the rest, so the font's present one is read and handed
// back to keep it.
void setFont(platform::Control& c, int heightPx, bool bold, platform::Color color) {
    c.font().SetStyle(heightPx, bold, c.font().Italic(), color);
}
}  // namespace

MainWindowDesign::MainWindowDesign(platform::Form& form) : form_(form) {
    using platform::Color;

    // Red is for the title at start-up only; ShowLoaded turns the area green and ShowFinalScore
    // blue, and neither puts the former colour back.
    setFont(Memo1, 24, true, Color::Red);
    Memo1.SetBorder(false);
    Memo1.SetBackground(Color::BtnFace);
    Memo1.SetTabStop(false);
    Memo1.SetReadOnly(false);
    Memo1.SetWordWrap(true);
    Memo1.SetScrollBars(false);
    // Two lines, each ending in CR LF: an empty one and the title.
    Memo1.SetText("\r\n" + sj("      きぷきぷＴＥＳＴ ver 1.3") + "\r\n");

    // Disabled from the start, as there is no question to answer yet; SetAnswersEnabled switches
    // all four together.
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) {
        setFont(*b, 15, true, Color::Black);
        b->SetEnabled(false);
        b->SetCursor(platform::crHandPoint);
    }

    for (platform::Label* l : {&Label2, &Label4, &Label6, &Label3}) setFont(*l, 13, true, Color::Navy);
    Label2.SetHint(sj("正解数／回答数"));
    Label4.SetHint(sj("問題出題数"));
    Label4.SetShowAccelChar(false);  // the one label that draws "&" as it stands
    Label6.SetHint(sj("問題数"));
    Label3.SetHint(sj("正解率"));
    setFont(Label8, 16, true, Color::Red);
    Label8.SetHint(sj("クリック タイマー一時停止／再開"));
    setFont(Label5, 16, true, Color::Navy);
    setFont(Label1, 12, false, Color::Teal);
    setFont(Label7, 13, false, Color::Green);

    for (platform::BitBtn* b : {&BitBtn3, &BitBtn4, &BitBtn1, &BitBtn2}) {
        setFont(*b, 13, false, Color::Navy);
        b->SetCursor(platform::crHandPoint);
    }
    BitBtn3.SetHint(sj("次の問題に進みます。"));
    // There is no hint to ask for until a file is loaded; ShowLoaded enables the button.
    BitBtn4.SetEnabled(false);
    BitBtn1.SetHint(sj("問題ﾌｧｲﾙを読み込みます。"));
    BitBtn1.SetTabStop(false);
    BitBtn2.SetHint(sj("終了します。"));
    BitBtn2.SetTabStop(false);

    Bevel1.SetVisible(false);
    // A tick calls Timer1Timer, so the timer stays off until something enables it.
    Timer1.SetEnabled(false);

    OpenDialog1.DefaultExt = "kqb";
    OpenDialog1.Filter = sj("問題ﾌｧｲﾙ (*.kqb)|*.kqb|問題ﾌｧｲﾙ (*.dat)|*.dat|CSV (*.csv)|*.csv|すべて|*.*");
    // Checked before the handlers are attached below, so this cannot run gotokirokuClick.
    gotokiroku.SetChecked(true);

    form_.SetTabOrder({&Btn1, &Btn2, &Btn3, &Btn4, &BitBtn3, &BitBtn4});
    // The keys 1 to 4 answer with the buttons they number, as Alt with them does; H asks for
    // the hint as the Hint button does.
    Btn1.AddPlainKey('1');
    Btn2.AddPlainKey('2');
    Btn3.AddPlainKey('3');
    Btn4.AddPlainKey('4');
    BitBtn4.AddPlainKey('h');

    // BitBtn2 is the close kind: it closes the window itself and has no handler.
    using Handler = void (MainWindowDesign::*)();
    // These point to pure virtual methods, and a call through them picks the derived window's
    // override. That works only once the derived part is being constructed, so none of these
    // events may be raised from within this constructor.
    const std::pair<platform::Button*, Handler> buttons[] = {
        {&BitBtn1, &MainWindowDesign::BitBtn1Click}, {&BitBtn3, &MainWindowDesign::BitBtn3Click},
        {&BitBtn4, &MainWindowDesign::BitBtn4Click}, {&Btn1, &MainWindowDesign::Btn1Click},
        {&Btn2, &MainWindowDesign::Btn2Click},       {&Btn3, &MainWindowDesign::Btn3Click},
        {&Btn4, &MainWindowDesign::Btn4Click}};
    // The method pointer is copied into the callback, because the table is a local that is gone
    // when the button is clicked.
    for (const auto& [button, handler] : buttons) button->OnClick = [this, h = handler] { (this->*h)(); };
    const std::pair<platform::MenuItem*, Handler> items[] = {
        {&Load, &MainWindowDesign::BitBtn1Click},
        {&N2, &MainWindowDesign::N2Click},
        {&N3, &MainWindowDesign::N3Click},
        {&Close1, &MainWindowDesign::Close1Click},
        {&N101, &MainWindowDesign::N101Click},
        {&N201, &MainWindowDesign::N201Click},
        {&N301, &MainWindowDesign::N301Click},
        {&N401, &MainWindowDesign::N401Click},
        {&N501, &MainWindowDesign::N501Click},
        {&All1, &MainWindowDesign::All1Click},
        {&Help1, &MainWindowDesign::Help1Click},
        {&About1, &MainWindowDesign::About1Click},
        {&N1, &MainWindowDesign::N1Click},
        {&gotokiroku, &MainWindowDesign::gotokirokuClick},
        {&zenkiroku, &MainWindowDesign::zenkirokuClick},
        {&gotosaishutsudai, &MainWindowDesign::gotosaishutsudaiClick},
        {&nigate, &MainWindowDesign::nigateClick},
        {&kyounofukushu, &MainWindowDesign::kyounofukushuClick},
        {&gakushukiroku, &MainWindowDesign::gakushukirokuClick},
        {&kirokuwonokosu, &MainWindowDesign::kirokuwonokosuClick},
        {&mondaiyoshi, &MainWindowDesign::mondaiyoshiClick}};
    // Load runs the same handler as BitBtn1, so the menu and the button cannot drift apart.
    for (const auto& [item, handler] : items) item->OnClick = [this, h = handler] { (this->*h)(); };
    Label8.OnClick = [this] { Label8Click(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

// This and the next two setters cover the same five controls, so that question and answers keep
// one look; a control added to one belongs in all three.
void MainWindowDesign::SetQuizBold(bool bold) {
    Memo1.font().SetBold(bold);
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->font().SetBold(bold);
}

void MainWindowDesign::SetQuizSize(int32_t size) {
    Memo1.font().SetSize(size);
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->font().SetSize(size);
}

void MainWindowDesign::SetQuizFace(const platform::Bytes& face) {
    Memo1.font().SetName(face);
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->font().SetName(face);
}

void MainWindowDesign::SetAnswersEnabled(bool enabled) {
    for (platform::Button* b : {&Btn1, &Btn2, &Btn3, &Btn4}) b->SetEnabled(enabled);
}

void MainWindowDesign::ClearAnswers() {
    Btn1.SetCaption("Btn1");
    Btn2.SetCaption("Btn2");
    Btn3.SetCaption("Btn3");
    Btn4.SetCaption("Btn4");
}

// Call this while the judged question is still on show, before the controls are rewritten. The
// correct answer and the hint stay empty, for the caller to fill in, and chosen is whatever Label1
// holds, whatever the verdict.
forms::LogEntry MainWindowDesign::ShownEntry(forms::LogEntry::Verdict verdict,
                                             const platform::Bytes& number) const {
    forms::LogEntry entry;
    entry.verdict = verdict;
    entry.number = number;
    entry.question = Memo1.Text();
    entry.choices = {Btn1.Caption(), Btn2.Caption(), Btn3.Caption(), Btn4.Caption()};
    entry.chosen = Label1.Caption();
    return entry;
}

void MainWindowDesign::ShowLoaded(const platform::Bytes& title) {
    ClearAnswers();
    SetAnswersEnabled(false);
    BitBtn4.SetEnabled(true);
    BitBtn3.SetCaption("START");
    Label5.SetCaption(sj("判定"));
    Memo1.font().SetColor(platform::Color::Green);
    Memo1.SetText(title);
}

void MainWindowDesign::ShowFinalScore(int32_t percent, const platform::Bytes& answered,
                                      const platform::Bytes& correct, bool allMended) {
    // The mended line stands between the two score lines, in place of the blank line: the
    // question area has room for four lines, and a fifth would scroll the percentage out of
    // sight.
    Memo1.font().SetColor(platform::Color::Blue);
    // The lines below are appended, so the old text has to go first. With 10 answered, 7 correct
    // and allMended false they are an empty line, the 70 % line, another empty line and the 10 and
    // 7 counts.
    Memo1.Clear();
    Memo1.AppendLine("");
    Memo1.AppendLine(sj("     終了しました。正解率：") + questions::DecimalText(percent) + " %");
    Memo1.AppendLine(allMended ? sj("     誤答はすべて正解しました。") : "");
    Memo1.AppendLine("            " + answered + sj("問中  ") + correct + sj("問正解"));
}
