// The main window: its controls at creation, the simple commands and the quiz settings.
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include "questions/Random.h"
#include "test_quiz_support.h"

using platform::Color;
using namespace quiz;

namespace {

TEST_F(MainWindowTest, ControlsStartAsDesigned) {
    Tkiptestmain& m = *kiptestmain;
    // Heights here are in pixels, while the font size in a question file is checked through
    // Size().
    struct FontCase {
        const char* name;
        platform::Control& control;
        int heightPx;
        bool bold;
        Color color;
    };
    const FontCase fonts[] = {
        {"Memo1", m.Memo1, 24, true, Color::Red},       {"Btn1", m.Btn1, 15, true, Color::Black},
        {"Btn2", m.Btn2, 15, true, Color::Black},       {"Btn3", m.Btn3, 15, true, Color::Black},
        {"Btn4", m.Btn4, 15, true, Color::Black},       {"Label2", m.Label2, 13, true, Color::Navy},
        {"Label4", m.Label4, 13, true, Color::Navy},    {"Label6", m.Label6, 13, true, Color::Navy},
        {"Label3", m.Label3, 13, true, Color::Navy},    {"Label8", m.Label8, 16, true, Color::Red},
        {"Label5", m.Label5, 16, true, Color::Navy},    {"BitBtn3", m.BitBtn3, 13, false, Color::Navy},
        {"BitBtn4", m.BitBtn4, 13, false, Color::Navy}, {"BitBtn1", m.BitBtn1, 13, false, Color::Navy},
        {"BitBtn2", m.BitBtn2, 13, false, Color::Navy}, {"Label1", m.Label1, 12, false, Color::Teal},
        {"Label7", m.Label7, 13, false, Color::Green},
    };
    for (const FontCase& f : fonts) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.control.font().Height(), f.heightPx);
        EXPECT_EQ(f.control.font().Bold(), f.bold);
        EXPECT_EQ(f.control.font().GetColor(), f.color);
        EXPECT_EQ(f.control.font().Name(), S("ＭＳ Ｐゴシック"));
    }

    const std::pair<platform::Control*, const char*> hints[] = {
        {&m.Label2, "正解数／回答数"},
        {&m.Label4, "問題出題数"},
        {&m.Label6, "問題数"},
        {&m.Label3, "正解率"},
        {&m.Label8, "クリック タイマー一時停止／再開"},
        {&m.BitBtn3, "次の問題に進みます。"},
        {&m.BitBtn1, "問題ﾌｧｲﾙを読み込みます。"},
        {&m.BitBtn2, "終了します。"},
        {&m.BitBtn4, ""},
        {&m.Btn1, ""},
        {&m.Label5, ""},
        {&m.Memo1, ""},
    };
    for (const auto& [control, hint] : hints) EXPECT_EQ(control->Hint(), S(hint)) << hint;

    // A braced list needs a single element type, so each button pointer is cast to the common
    // base.
    for (platform::Control* c :
         {static_cast<platform::Control*>(&m.Btn1), static_cast<platform::Control*>(&m.Btn2),
          static_cast<platform::Control*>(&m.Btn3), static_cast<platform::Control*>(&m.Btn4),
          static_cast<platform::Control*>(&m.BitBtn1), static_cast<platform::Control*>(&m.BitBtn2),
          static_cast<platform::Control*>(&m.BitBtn3), static_cast<platform::Control*>(&m.BitBtn4)})
        EXPECT_EQ(c->Cursor(), platform::crHandPoint);
    EXPECT_EQ(m.Label8.Cursor(), platform::crDefault);

    EXPECT_FALSE(m.Memo1.TabStop());
    EXPECT_FALSE(m.BitBtn1.TabStop());
    EXPECT_FALSE(m.BitBtn2.TabStop());
    // Tab goes to the next widget in the focus chain that takes the focus by Tab.
    const auto nextTabStop = [](QWidget* w) {
        // Steps before it tests, so the starting widget is not its own answer unless the whole
        // ring holds no other. It looks at the focus policy only, not at whether the widget is
        // enabled, which matters because the answer buttons start disabled. The focus chain is a
        // ring, so the search from the last button comes round to the first.
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    };
    // Btn1 stands at both ends, so the last of the six pairs checks that Tab wraps from BitBtn4
    // back to it.
    const platform::Control* chain[] = {&m.Btn1, &m.Btn2, &m.Btn3, &m.Btn4, &m.BitBtn3, &m.BitBtn4, &m.Btn1};
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        EXPECT_TRUE(chain[i]->TabStop());
        EXPECT_EQ(nextTabStop(chain[i]->Widget()), chain[i + 1]->Widget()) << i;
    }

    EXPECT_EQ(m.Memo1.Text(), "\r\n" + S("      きぷきぷＴＥＳＴ ver 1.3") + "\r\n");
    EXPECT_EQ(m.Caption(), S("楓舎フリーウェア"));
    EXPECT_EQ(m.Label2.Caption(), "/   ");
    EXPECT_EQ(m.Label4.Caption(), S("出題数"));
    EXPECT_EQ(m.Label8.Caption(), "Time");
    // Without a question file there is nothing to answer, start or hint at, so of these buttons
    // only the one that loads a file is enabled.
    for (platform::Button* b : AnswerButtons()) EXPECT_FALSE(b->Enabled());
    EXPECT_FALSE(m.BitBtn3.Enabled());
    EXPECT_FALSE(m.BitBtn4.Enabled());
    EXPECT_TRUE(m.BitBtn1.Enabled());
    EXPECT_EQ(m.BitBtn2.Kind(), platform::BitBtnKind::Close);
    EXPECT_FALSE(m.Bevel1.Visible());
    EXPECT_FALSE(m.Timer1.Enabled());
    EXPECT_EQ(m.Timer1.Interval(), 1000);
    EXPECT_TRUE(m.gotokiroku.Checked());
    EXPECT_FALSE(m.zenkiroku.Checked());
    // 0 goes with gotokiroku checked and 1 with zenkiroku checked.
    EXPECT_EQ(m.GetRecordAll(), 0);

    // Stops the test here on a null bank, because the next checks go through the pointer.
    ASSERT_NE(m.GetBank(), nullptr);
    EXPECT_EQ(m.GetBank()->Text(), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");  // seven empty lines
    EXPECT_EQ(m.GetCurrentLine(), 0);
    EXPECT_TRUE(m.GetBankFileName().empty());
}

// The pictures are compiled into the program as pixels: each one the windows show is the
// PNG file it was made from, pixel for pixel, the hand cursor's too.
TEST_F(MainWindowTest, PicturesAreThePngFilesTheyWereMadeFrom) {
    const QString resources = QStringLiteral(KIPTEST_TEST_DATA "/../../resources/");
    // Reads the reference picture from the resources folder, found relative to the test data. It
    // is converted to the same pixel format as the picture on show, as images in different formats
    // do not compare equal. With premultiplied alpha, a colour hidden under a fully transparent
    // pixel makes no difference.
    const auto png = [&](const char* file) {
        const QImage image(resources + QString::fromLatin1(file), "PNG");
        EXPECT_FALSE(image.isNull()) << file;
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto shown = [](const QPixmap& p) {
        return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // The cast is unchecked, so this may be given only controls whose widget is a Qt button.
    const auto glyph = [&](platform::Control& c) {
        return shown(static_cast<QAbstractButton*>(c.Widget())->icon().pixmap(16, 16));
    };
    // The pictures are taken while the table is being built, so every window named in it must
    // exist by then. The loop below only compares.
    struct Case {
        const char* what;
        QImage drawn;
        const char* file;
    } cases[] = {
        {"main window icon", shown(kiptestmain->Window()->windowIcon().pixmap(32, 32)), "icons/kiptest.png"},
        {"editor icon", shown(Form1->Window()->windowIcon().pixmap(32, 32)), "icons/kiptest.png"},
        {"Start", glyph(kiptestmain->BitBtn3), "glyphs/start.png"},
        {"Hint", glyph(kiptestmain->BitBtn4), "glyphs/hint.png"},
        {"Load", glyph(kiptestmain->BitBtn1), "glyphs/load.png"},
        {"Close", glyph(kiptestmain->BitBtn2), "glyphs/close.png"},
        {"open", glyph(Form1->BitBtn2), "glyphs/open.png"},
        {"save", glyph(Form1->BitBtn3), "glyphs/save.png"},
        {"back", glyph(Form1->BitBtn8), "glyphs/back.png"},
        {"forward", glyph(Form1->BitBtn4), "glyphs/forward.png"},
        {"version window", shown(static_cast<QLabel*>(AboutBox->ProgramIcon.Widget())->pixmap()),
         "icons/kiptest.png"},
        {"hand cursor", shown(AboutBox->URLLabel1.Widget()->cursor().pixmap()), "cursors/HANDPOINT.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage expected = png(c.file);
        // Two null images compare equal, so a picture missing on both sides would otherwise pass
        // the comparison.
        ASSERT_FALSE(c.drawn.isNull());
        EXPECT_EQ(c.drawn.size(), expected.size());
        EXPECT_TRUE(c.drawn == expected) << "the picture differs from " << c.file;
    }
}

TEST_F(MainWindowTest, CreationSeedsTheGeneratorWithTheClockTruncatedTo32Bits) {
    // The starting clock value fits in 32 bits, so it arrives unchanged. The second seed does not:
    // 2^32 + 12345 loses its high part and leaves 12345.
    EXPECT_EQ(questions::ProgramRandom().State(), 1700000000u);
    // The 1 has to be 64 bits wide before the shift, since shifting a 32-bit int by 32 is
    // undefined.
    Reseed((int64_t{1} << 32) + 12345);
    EXPECT_EQ(questions::ProgramRandom().State(), 12345u);
}

TEST_F(MainWindowTest, MenuCommandsShowTheOtherWindowsAndAskForHelp) {
    Click(kiptestmain->N1);
    EXPECT_TRUE(Form2->Visible());
    Click(kiptestmain->N3);
    EXPECT_TRUE(Form1->Visible());
    Click(kiptestmain->About1);
    EXPECT_TRUE(AboutBox->Visible());

    Click(kiptestmain->Help1);
    // Must hold before the first request is indexed below.
    ASSERT_EQ(fake().helpRequests.size(), 1u);
    EXPECT_EQ(fake().helpRequests[0].first, "kiptest.hlp");
    EXPECT_EQ(fake().helpRequests[0].second, platform::HELP_CONTENTS);

    Click(kiptestmain->K);  // the title item has no action
    EXPECT_TRUE(fake().messages.empty());
    EXPECT_TRUE(kiptestmain->Visible());
}

TEST_F(MainWindowTest, CloseCommandAndCloseButtonCloseTheWindow) {
    Click(kiptestmain->Close1);
    EXPECT_FALSE(kiptestmain->Visible());
    // Closing leaves the window object alive and merely not visible, so it can be shown again for
    // the second way of closing it.
    kiptestmain->Show();
    Click(kiptestmain->BitBtn2);
    EXPECT_FALSE(kiptestmain->Visible());
    EXPECT_TRUE(fake().messages.empty());
}

TEST_F(MainWindowTest, DestroyHandlerMayRunTwice) {
    kiptestmain->FormClose();
    // The second call therefore starts with no bank and has to cope with that.
    EXPECT_EQ(kiptestmain->GetBank(), nullptr);
    kiptestmain->FormClose();  // and once more from the destructor at tear-down
}

// ---- the quiz settings --------------------------------------------------------------------

TEST_F(MainWindowTest, QuestionsPerRoundNeedEnoughLines) {
    struct Case {
        int lines;
        // A pointer to member names the menu item without a window, and is applied to kiptestmain
        // when the case runs.
        platform::MenuItem Tkiptestmain::*item;
        int expected;  // a load sets 10
    };
    // A file has seven header lines and six lines a record, so 127 lines hold exactly 20 records.
    // The choice of 20 is still refused there and taken from 128 on; 30, 40 and 50 follow the same
    // step at 188, 248 and 308. All1 sets the number of whole records: (19 - 7) / 6 = 2 and (31 -
    // 7) / 6 = 4. With 5 or 6 lines the division rounds towards zero and gives 0, while 4 lines
    // leave the 10.
    const Case cases[] = {
        {127, &Tkiptestmain::N201, 10}, {128, &Tkiptestmain::N201, 20}, {187, &Tkiptestmain::N301, 10},
        {188, &Tkiptestmain::N301, 30}, {247, &Tkiptestmain::N401, 10}, {248, &Tkiptestmain::N401, 40},
        {307, &Tkiptestmain::N501, 10}, {308, &Tkiptestmain::N501, 50}, {4, &Tkiptestmain::All1, 10},
        {5, &Tkiptestmain::All1, 0},    {6, &Tkiptestmain::All1, 0},    {7, &Tkiptestmain::All1, 0},
        {19, &Tkiptestmain::All1, 2},   {31, &Tkiptestmain::All1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Loading anew for each case puts the setting back to 10, so a 10 afterwards means that
        // the click was refused. The contents do not matter here, only the number of lines.
        LoadLines(std::vector<std::string>(c.lines, "x"));  // 4 lines fail at the header but stay
        ASSERT_EQ(kiptestmain->GetBank()->Count(), c.lines);
        Click(kiptestmain->*c.item);
        EXPECT_EQ(kiptestmain->GetQuestionsPerRound(), c.expected);
        EXPECT_EQ(kiptestmain->Label4.Caption(), std::to_string(c.expected));
        // The brackets are needed because a member call binds tighter than the pointer-to-member
        // operator. The item carries no check mark whether the choice was taken or refused.
        EXPECT_FALSE((kiptestmain->*c.item).Checked());
    }

    // "10" asks for nothing.
    LoadLines(std::vector<std::string>(5, "x"));
    // A load already sets 10, which would hide whether the next click did anything. Going to 0
    // first makes the change visible.
    Click(kiptestmain->All1);
    ASSERT_EQ(kiptestmain->GetQuestionsPerRound(), 0);
    Click(kiptestmain->N101);
    EXPECT_EQ(kiptestmain->GetQuestionsPerRound(), 10);
    EXPECT_EQ(kiptestmain->Label4.Caption(), "10");
}

TEST_F(MainWindowTest, RecordModeFollowsTheMenuAndSurvivesALoad) {
    Click(kiptestmain->zenkiroku);
    EXPECT_EQ(kiptestmain->GetRecordAll(), 1);
    EXPECT_TRUE(kiptestmain->zenkiroku.Checked());
    EXPECT_FALSE(kiptestmain->gotokiroku.Checked());

    // A load resets the round and the questions per round, but the record mode has to outlive it,
    // both in the value and in the menu's check marks.
    LoadLines(NumberedSet(2));
    EXPECT_EQ(kiptestmain->GetRecordAll(), 1);
    EXPECT_TRUE(kiptestmain->zenkiroku.Checked());

    Click(kiptestmain->gotokiroku);
    EXPECT_EQ(kiptestmain->GetRecordAll(), 0);
    EXPECT_TRUE(kiptestmain->gotokiroku.Checked());
    EXPECT_FALSE(kiptestmain->zenkiroku.Checked());
}

}  // namespace
