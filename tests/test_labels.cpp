// Labels draw "&" as buttons and menus do: not drawn, underlining the next character, "&&"
// drawing one; the main window's questions-per-round figure draws it as it stands. The
// caption's bytes stay as set. Checked through what the widget draws and what assistive
// technology reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <string>

#include "test_quiz_support.h"

using namespace quiz;

namespace {

class LabelTest : public WindowSetTest {};

// The text the label draws, markup aside.
QString drawn(const platform::Label& l) {
    auto* q = qobject_cast<QLabel*>(l.Widget());
    // A plain label's text is already what it draws. Rich text goes through a document, which
    // drops the tags and turns entities back into characters, so both kinds compare with the same
    // expected string.
    if (q->textFormat() != Qt::RichText) return q->text();
    QTextDocument doc;
    doc.setHtml(q->text());
    return doc.toPlainText();
}

// Returns what lies between the first pair of underline tags, or nothing for plain text or text
// without one. For "A<u>B</u>", from is 1 and the closing tag is at 5, so it takes 5 - 1 - 3 = 1
// character from position 4: "B".
QString underlined(const platform::Label& l) {
    auto* q = qobject_cast<QLabel*>(l.Widget());
    if (q->textFormat() != Qt::RichText) return {};
    const QString t = q->text();
    const auto from = t.indexOf(QLatin1String("<u>"));
    if (from < 0) return {};
    return t.mid(from + 3, t.indexOf(QLatin1String("</u>")) - from - 3);
}

QString accessibleName(const platform::Label& l) {
    return QAccessible::queryAccessibleInterface(l.Widget())->text(QAccessible::Name);
}

struct AmpCase {
    const char* caption;
    const char* drawn;
    const char* underlined;
};

}  // namespace

TEST_F(LabelTest, AmpersandMarksTheMnemonic) {
    // In "&&&x" the first two make one drawn "&" and the third marks x. A trailing "&" has nothing
    // to mark and vanishes. The <b> case needs the caption's own markup drawn literally, and the
    // last one needs double blanks kept.
    const AmpCase cases[] = {
        {"A&B", "AB", "B"},
        {"&1", "1", "1"},
        {"A&&B", "A&B", ""},
        {"A&", "A", ""},
        {"&&&x", "&x", "x"},
        {"a&b&c", "abc", "b"},
        {"x <b>&y</b>", "x <b>y</b>", "y"},
        {"  two  blanks&", "  two  blanks", ""},
    };
    platform::Label& label = kiptestmain->Label1;
    for (const AmpCase& c : cases) {
        SCOPED_TRACE(c.caption);
        label.SetCaption(c.caption);
        EXPECT_EQ(label.Caption(), c.caption) << "the bytes stay as set";
        EXPECT_EQ(drawn(label), QString::fromUtf8(c.drawn));
        EXPECT_EQ(accessibleName(label), QString::fromUtf8(c.drawn));
        EXPECT_EQ(underlined(label), QString::fromUtf8(c.underlined));
    }
}

TEST_F(LabelTest, QuestionsPerRoundFigureDrawsAmpersandAsItStands) {
    for (const char* caption : {"1&2", "&", "a&&b"}) {
        SCOPED_TRACE(caption);
        kiptestmain->Label4.SetCaption(caption);
        EXPECT_EQ(drawn(kiptestmain->Label4), QString::fromUtf8(caption));
        EXPECT_EQ(accessibleName(kiptestmain->Label4), QString::fromUtf8(caption));
    }
}

TEST_F(LabelTest, AnsweredAndCorrectLabelsFollowTheRule) {
    Header h;
    LoadLines(FileLines(h, {{"hint", "q&a", "A&B", "w&1", "w2", "w3"}}));
    Click(kiptestmain->BitBtn3);
    // The answers are spread over the buttons in an order set by the draw, so the right one is
    // found by its caption, which still holds the raw "&". The loop ends at the click, since a
    // click can change the captions.
    for (platform::Button* b : AnswerButtons()) {
        if (b->Caption() != "A&B") continue;
        Click(*b);
        break;
    }
    EXPECT_EQ(kiptestmain->Label1.Caption(), "A&B");
    EXPECT_EQ(drawn(kiptestmain->Label1), QStringLiteral("AB"));
    EXPECT_EQ(underlined(kiptestmain->Label1), QStringLiteral("B"));
    EXPECT_EQ(drawn(kiptestmain->Label7), QStringLiteral("KipKipTEST -->  AB"));
    EXPECT_EQ(accessibleName(kiptestmain->Label7), QStringLiteral("KipKipTEST -->  AB"));
    // Text controls are not labels: the question area keeps every "&".
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(kiptestmain->Memo1.Widget())
                    ->toPlainText()
                    .contains(QStringLiteral("q&a")));
}

TEST_F(LabelTest, WidthFitsTheDrawnText) {
    platform::Label& label = kiptestmain->Label1;
    label.SetCaption("&&&&&&&&&&&&&&&&&&&&");
    // The same label is used twice, so the first width must be read before the next caption
    // replaces it. The bound is one and a half times, which leaves room for any fixed margin.
    const int ten = label.Width();
    label.SetCaption("&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&");
    EXPECT_GT(label.Width(), ten + ten / 2) << "twenty drawn ampersands are twice as wide as ten";
}
