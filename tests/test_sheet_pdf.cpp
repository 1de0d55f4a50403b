// The question sheet's PDF, made through the real dialog and read back with poppler's tools:
// the questions, choices and key in order, the page size and count, the fonts embedded, the
// title; pages that never split a question and keep every word on the page; the sheet the
// options ask for (a round's draw, turned choices, hints, no key); the same sheet printed
// through the system's print dialog.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>
#include <set>

#include "questions/Random.h"
#include "support/Modal.h"
#include "test_sheet_support.h"

using namespace quiz;
using namespace sheet;

namespace {

// A small science test: Japanese throughout, a question broken in two by "/", hints.
std::vector<std::string> ScienceSet() {
    Header h;
    h.title = S("理科の小テスト");
    h.fontFace = S("ＭＳ 明朝");
    return FileLines(
        h, {
               {S("水素と酸素"), S("水の化学式は？/記号で答えなさい。"), "H2O", "CO2", "NaCl", "O2"},
               {S("いちばん大きい"), S("太陽系で最も大きい惑星は？"), S("木星"), S("土星"), S("地球"),
                S("火星")},
               {S("関東"), S("日本の首都は？"), S("東京"), S("大阪"), S("京都"), S("名古屋")},
           });
}

// The words of a page with their boxes, from pdftotext -bbox, and the page's size.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
    int page;
};
std::vector<Word> Words(const std::string& pdf, double& width, double& height) {
    const QString html =
        QString::fromStdString(RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", Q(pdf), "-"}));
    std::vector<Word> words;
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    int page = 0;
    for (auto m = tag.globalMatch(html); m.hasNext();) {
        const auto g = m.next();
        if (!g.captured(1).isEmpty()) {
            width = g.captured(1).toDouble();
            height = g.captured(2).toDouble();
            ++page;
            continue;
        }
        words.push_back({g.captured(3).toDouble(), g.captured(4).toDouble(), g.captured(5).toDouble(),
                         g.captured(6).toDouble(), g.captured(7).toStdString(), page});
    }
    return words;
}

// The margins of 15 mm, in points, less a little for rounding.
constexpr double kMarginPt = 15 / 25.4 * 72 - 0.5;

TEST_F(SheetTest, WholeFileGivesTitleQuestionsChoicesAndKeyInOrder) {
    LoadLines(ScienceSet());
    TSheetForm& w = OpenSheetDialog();
    ASSERT_TRUE(w.allRadio_.Checked() && w.turnedRadio_.Checked() && w.keyCheck_.Checked() &&
                !w.hintsCheck_.Checked())
        << "the choices on first use";
    EXPECT_FALSE(w.orderNote_.Visible());
    // In the file's order every correct answer is ア, and the dialog says so.
    Click(w.fileOrderRadio_);
    EXPECT_TRUE(w.orderNote_.Visible());
    EXPECT_EQ(w.orderNote_.Caption(), S("（正解はすべて「ア」になります）"));
    // A name as the file system has it, with characters Shift-JIS lacks.
    const std::string dir = TempDir();
    const std::string pdf = dir + "/理科〜テスト😀.pdf";
    SavePdf(w, pdf);
    ASSERT_TRUE(fake().Errors().empty()) << fake().Errors()[0];
    EXPECT_FALSE(w.Visible()) << "the dialog closes once the sheet is saved";
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"理科〜テスト😀.pdf"});

    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u) << "the questions, then the key on a page of its own";
    EXPECT_EQ(InOrder(pages[0], {"理科の小テスト", "氏名", "日付", "得点",                                 //
                                 "1. 水の化学式は？\n記号で答えなさい。\nア H2O\nイ CO2\nウ NaCl\nエ O2",  //
                                 "2. 太陽系で最も大きい惑星は？\nア 木星\nイ 土星\nウ 地球\nエ 火星",      //
                                 "3. 日本の首都は？\nア 東京\nイ 大阪\nウ 京都\nエ 名古屋"}),
              "");
    EXPECT_TRUE(Holds(pages[0], "/ 3")) << "the score out of the questions";
    EXPECT_TRUE(Holds(pages[0], "1 / 2"));
    EXPECT_EQ(pages[0].find("水素と酸素"), std::string::npos) << "no hints unless asked for";
    EXPECT_EQ(InOrder(pages[1], {"解答", "1 ア H2O\n2 ア 木星\n3 ア 東京", "2 / 2"}), "");
    EXPECT_EQ(pages[1].find("大阪"), std::string::npos) << "only the correct answers in the key";

    EXPECT_EQ(PdfInfo(pdf, "Title"), "理科の小テスト");
    EXPECT_EQ(PdfInfo(pdf, "Page size"), "595 x 842 pts (A4)");
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
    // Every font embedded, the questions in the file's face (its metric twin here).
    std::istringstream fonts(RunTool("pdffonts", {Q(pdf)}));
    std::string line;
    std::getline(fonts, line);
    const size_t emb = line.find("emb");
    std::getline(fonts, line);  // the rule under the heading
    std::set<std::string> names;
    while (std::getline(fonts, line)) {
        names.insert(line.substr(0, line.find(' ')));
        EXPECT_EQ(line.substr(emb, 3), "yes") << line;
    }
    EXPECT_EQ(names.count("IPAMincho"), 1u) << "fonts: " << ::testing::PrintToString(names);
}

TEST_F(SheetTest, LongQuestionEmptyAnswerAndOneQuestionStayOnThePage) {
    // One question far longer than a page, its correct answer empty.
    std::string question;
    for (int i = 0; i < 400; ++i) question += S("とても長い問題文がつづきます") + std::to_string(i) + " ";
    question += S("おわり");
    Header h;
    h.title = S("長い問題");
    LoadLines(FileLines(h, {{"", question, "", S("二"), S("三"), S("四")}}));
    const std::string pdf = TempDir() + "/long.pdf";
    SavePdf(OpenSheetDialog(), pdf);
    ASSERT_TRUE(fake().Errors().empty()) << fake().Errors()[0];

    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 4u) << "the question goes on over pages, then the key";
    std::string all;
    for (const std::string& p : pages) all += p;
    EXPECT_EQ(InOrder(all, {"1. とても長い問題文がつづきます0", "つづきます399", "おわり", "ア", "イ 二",
                            "ウ 三", "エ 四", "解答", "1 ア"}),
              "");
    EXPECT_TRUE(Holds(pages.back(), "1 ア")) << "the key on a page of its own";
    EXPECT_EQ(pages.back().find("おわり"), std::string::npos);

    double width = 0, height = 0;
    const std::vector<Word> words = Words(pdf, width, height);
    ASSERT_FALSE(words.empty());
    for (const Word& wd : words)
        EXPECT_TRUE(wd.xMin >= kMarginPt && wd.yMin >= kMarginPt && wd.xMax <= width - kMarginPt &&
                    wd.yMax <= height - kMarginPt)
            << "\"" << wd.text << "\" on page " << wd.page << " at " << wd.xMin << "," << wd.yMin << "-"
            << wd.xMax << "," << wd.yMax << " leaves the page's printable area";
}

TEST_F(SheetTest, NoQuestionIsSplitAcrossPagesAndEveryPageIsNumbered) {
    // Questions of one to six lines, so that page ends fall at every point of a question.
    std::vector<Record> records;
    for (int k = 1; k <= 60; ++k) {
        Record r = Numbered(k);
        for (int extra = 0; extra < k % 6; ++extra) r.question += "/line" + std::to_string(extra);
        records.push_back(r);
    }
    LoadLines(FileLines(Header{}, records));
    const std::string pdf = TempDir() + "/many.pdf";
    TSheetForm& w = OpenSheetDialog();
    Click(w.fileOrderRadio_);
    SavePdf(w, pdf);
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 3u);
    const std::string count = std::to_string(pages.size());
    for (size_t p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(Holds(pages[p], std::to_string(p + 1) + " / " + count)) << "page " << p + 1;
    size_t page = 0;
    for (int k = 1; k <= 60; ++k) {
        const std::string n = std::to_string(k);
        const std::string start = "\n" + n + ". q" + n + "\n";
        std::string whole = start;
        for (int extra = 0; extra < k % 6; ++extra) whole += "line" + std::to_string(extra) + "\n";
        whole += "ア c" + n + "\nイ w" + n + "a\nウ w" + n + "b\nエ w" + n + "c\n";
        while (page < pages.size() && !Holds("\n" + pages[page], start)) ++page;
        ASSERT_LT(page, pages.size()) << "question " << k << " is on no page after the one before";
        EXPECT_TRUE(Holds("\n" + pages[page], whole))
            << "question " << k << " is not whole on page " << page + 1 << ":\n"
            << pages[page];
    }
    // The key in two columns, read down the first, then down the second.
    std::vector<std::string> key = {"解答"};
    for (int k = 1; k <= 60; ++k) key.push_back(std::to_string(k) + " ア c" + std::to_string(k) + "\n");
    EXPECT_EQ(InOrder(pages.back(), key), "");
}

TEST_F(SheetTest, ARoundsSheetIsTheRoundTheQuizThenPlays) {
    LoadLines(NumberedSet(14));
    // A round first: after a load the quiz holds its first question back for one round, and
    // the sheet is meant to be the rounds after it.
    Click(kiptestmain->BitBtn3);
    while (kiptestmain->GetRoundOver() == 0) AnswerShown(true);

    questions::ProgramRandom().Seed(4242);
    TSheetForm& w = OpenSheetDialog();
    Click(w.roundRadio_);
    Click(w.turnedRadio_);
    EXPECT_EQ(w.note_.Caption(), S("用紙に載せる問題: 10 問"));
    const std::string pdf = TempDir() + "/round.pdf";
    SavePdf(w, pdf);
    const std::string text = PdfText(pdf);

    // The same draw from the same generator: the round the quiz plays now.
    questions::ProgramRandom().Seed(4242);
    Click(kiptestmain->BitBtn3);
    std::vector<std::string> expected;
    std::vector<std::string> key;
    for (int i = 1; i <= 10; ++i) {
        const int k = Shown();
        std::string q = std::to_string(i) + ". q" + std::to_string(k);
        const std::vector<std::string> captions = Captions();
        for (size_t b = 0; b < 4; ++b) {
            q += "\n" + questions::cp932ToUtf8(questions::ChoiceLetter(static_cast<int32_t>(b))) + " " +
                 captions[b];
            if (captions[b] == "c" + std::to_string(k))
                key.push_back(std::to_string(i) + " " +
                              questions::cp932ToUtf8(questions::ChoiceLetter(static_cast<int32_t>(b))) + " " +
                              captions[b]);
        }
        expected.push_back(q);
        AnswerShown(true);
    }
    expected.insert(expected.end(), key.begin(), key.end());
    EXPECT_EQ(InOrder(text, expected), "");
}

TEST_F(SheetTest, HintsWithoutTheKey) {
    LoadLines(ScienceSet());
    TSheetForm& w = OpenSheetDialog();
    Click(w.fileOrderRadio_);
    Click(w.hintsCheck_);
    Click(w.keyCheck_);
    const std::string pdf = TempDir() + "/hints.pdf";
    SavePdf(w, pdf);
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u) << "no key page";
    EXPECT_EQ(InOrder(pages[0],
                      {"1. 水の化学式は？", "エ O2", "ヒント：水素と酸素", "2. 太陽系", "エ 火星",
                       "ヒント：いちばん大きい", "3. 日本の首都は？", "エ 名古屋", "ヒント：関東", "1 / 1"}),
              "");
    EXPECT_EQ(pages[0].find("解答"), std::string::npos);
}

TEST_F(SheetTest, PrintedThroughTheSystemsPrintDialog) {
    LoadLines(ScienceSet());
    TSheetForm& w = OpenSheetDialog();
    Click(w.fileOrderRadio_);
    const std::string printed = TempDir() + "/printed.pdf";
    // The print dialog as a user fills it in: the printer this machine has (printing to a
    // file), the file's name typed into its field, Return.
    const auto isPrintDialog = [](QDialog& d) { return d.inherits("QPrintDialog"); };
    {
        auto answer = WhenOpen<QDialog>(
            "the print dialog",
            [&](QDialog& d) {
                auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
                if (!name) return d.reject();
                Activate(&d);
                QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, name->rect().center());
                TypeFileName(printed);
            },
            isPrintDialog);
        Click(w.printButton_);
        EXPECT_TRUE(answer->Answered());
    }
    ASSERT_TRUE(fake().Errors().empty()) << fake().Errors()[0];
    EXPECT_FALSE(w.Visible()) << "the dialog closes once the sheet is printed";
    const std::vector<std::string> pages = PdfPages(printed);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(InOrder(pages[0], {"理科の小テスト", "1. 水の化学式は？", "エ 名古屋", "1 / 2"}), "");
    EXPECT_EQ(InOrder(pages[1], {"解答", "3 ア 東京", "2 / 2"}), "");

    // Cancelled, the print dialog prints nothing and the sheet dialog stays.
    TSheetForm& again = OpenSheetDialog();
    {
        auto answer = WhenOpen<QDialog>(
            "the print dialog", [](QDialog& d) { d.reject(); }, isPrintDialog);
        Click(again.printButton_);
    }
    EXPECT_TRUE(again.Visible());
    EXPECT_TRUE(fake().Errors().empty());
}

}  // namespace
