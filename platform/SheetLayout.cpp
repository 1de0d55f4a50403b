#include "platform/SheetLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/QtText.h"

namespace platform {

namespace {

// A character with marks over it is one cluster, which a line never breaks. A long run of
// marks (a question of nothing but ﾞ, say) would make a cluster wider than the column: such a
// run is broken, by a zero-width space, into clusters a line can hold.
QString Breakable(const QString& text) {
    constexpr qsizetype kLongest = 32;  // longer than any emoji sequence
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    QString out;
    qsizetype from = 0;
    for (qsizetype to = clusters.toNextBoundary(); to != -1; to = clusters.toNextBoundary()) {
        for (qsizetype at = from; at < to;) {
            qsizetype end = std::min(at + kLongest, to);
            if (end < to && text[end].isLowSurrogate()) ++end;  // a character stays whole
            if (at > from) out += QChar(0x200B);
            out += QStringView(text).mid(at, end - at);
            at = end;
        }
        from = to;
    }
    return out;
}

// Sizes in points: the question a little over a book's body text, the rest around it.
constexpr qreal kTitlePt = 16;
constexpr qreal kQuestionPt = 11;
constexpr qreal kChoicePt = 10.5;
constexpr qreal kHintPt = 8.5;
constexpr qreal kSmallPt = 9;
constexpr qreal kKeyPt = 10;
constexpr int kKeyColumns = 2;

// One line of text on the page, or a piece drawn of its own (the pupil's line), with the
// room it takes and the space above it (dropped at the top of a page or column).
struct Row {
    const QTextLayout* layout = nullptr;
    int line = 0;
    qreal x = 0;
    qreal height = 0;
    qreal spaceBefore = 0;
    // Drawn left of the row's text, on its baseline: a question's number, a choice's letter.
    QString label;
    const QFont* labelFont = nullptr;
    qreal labelX = 0;
    std::function<void(QPainter&, QPointF)> draw;  // a piece drawn of its own
};

// A block of rows kept together: a question, a row of the key, the head of the sheet.
struct Block {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<Row> rows;
};

class Sheet {
public:
    Sheet(const questions::QuestionSheet& sheet, QPagedPaintDevice& device) : sheet_(sheet), device_(device) {
        // The device's own size is its printable area: the page within its margins.
        res_ = device.logicalDpiY();
        const QStringList families = QtFamilies(ToQ(sheet.face));
        const auto font = [&](qreal pt) {
            QFont f;
            f.setFamilies(families);
            f.setPointSizeF(pt);
            return QFont(f, &device);
        };
        title_ = font(kTitlePt);
        question_ = font(kQuestionPt);
        choice_ = font(kChoicePt);
        hint_ = font(kHintPt);
        small_ = font(kSmallPt);
        key_ = font(kKeyPt);
        width_ = device.width();
        footer_ = QFontMetricsF(small_, &device).lineSpacing() + mm(4);
        height_ = std::max<qreal>(device.height() - footer_, 1);
        // Numbers stand right-aligned a little before what they number, letters a little
        // before their choice: close enough that a text extractor reads them as one line with
        // it rather than as a column of their own.
        const QString widest = QString::number(std::max<size_t>(sheet.questions.size(), 1));
        const QFontMetricsF q(question_, &device), c(choice_, &device), k(key_, &device);
        const QString letter = ToQ(questions::ChoiceLetter(0));
        numberGap_ = q.height() * 0.4;
        numberWidth_ = q.horizontalAdvance(widest + QChar('.')) + numberGap_;
        letterWidth_ = c.horizontalAdvance(letter) + c.height() * 0.4;
        keyGap_ = k.height() * 0.4;
        keyNumberWidth_ = k.horizontalAdvance(widest) + keyGap_;
        keyLetterWidth_ = k.horizontalAdvance(letter) + keyGap_;
    }

    // Lays the sheet out; paints it too when `painter` is given. Gives the pages.
    int32_t Run(QPainter* painter, int32_t pages, const SheetProgress& progress, int64_t stepsBefore,
                int64_t steps, SheetReport& report) {
        painter_ = painter;
        pages_ = pages;
        page_ = 1;
        columns_ = 1;
        column_ = 0;
        top_ = y_ = 0;
        int64_t done = stepsBefore;
        place(head());
        for (size_t i = 0; i < sheet_.questions.size(); ++i) {
            if (!progress(++done, steps)) return 0;
            if (place(question(i)) && painter_) ++report.questionsPlaced;
        }
        if (sheet_.withKey && !sheet_.questions.empty()) {
            nextPage();
            place(keyHead());
            columns_ = kKeyColumns;
            top_ = y_;
            for (size_t i = 0; i < sheet_.questions.size(); ++i) {
                if (!progress(++done, steps)) return 0;
                if (place(keyRow(i)) && painter_) ++report.keyRowsPlaced;
            }
        }
        foot();
        return page_;
    }

    int32_t linesOutside = 0;

private:
    qreal mm(qreal v) const { return v * res_ / 25.4; }
    qreal columnWidth() const { return (width_ - mm(8) * (columns_ - 1)) / columns_; }
    qreal columnX() const { return column_ * (columnWidth() + mm(8)); }

    // Adds a paragraph of `text` at `x` (its lines wrapped to the column), labelled on its
    // first line.
    void paragraph(Block& b, const QString& text, const QFont& font, qreal x, qreal width, qreal spaceBefore,
                   const QString& label = QString(), const QFont* labelFont = nullptr,
                   qreal labelX = 0) const {
        auto layout = std::make_unique<QTextLayout>(Breakable(text), font, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        qreal y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            Row r;
            r.layout = layout.get();
            r.line = i;
            r.x = x;
            r.height = layout->lineAt(i).height();
            if (i == 0) {
                r.spaceBefore = spaceBefore;
                r.label = label;
                r.labelFont = labelFont;
                r.labelX = labelX;
            }
            b.rows.push_back(std::move(r));
        }
        b.layouts.push_back(std::move(layout));
    }

    Block head() {
        Block b;
        if (!sheet_.title.empty()) paragraph(b, ToQ(sheet_.title), title_, 0, width_, 0);
        // 氏名 ____  日付 ____  得点 ____ / N, the blanks shortened to fit a narrow page.
        const QFontMetricsF m(small_, &device_);
        const QString name = QString::fromUtf8("氏名"), date = QString::fromUtf8("日付"),
                      score = QString::fromUtf8("得点"),
                      outOf = QStringLiteral("/ ") + QString::number(sheet_.questions.size());
        const qreal gap = mm(2), sep = mm(6);
        const qreal words = m.horizontalAdvance(name) + m.horizontalAdvance(date) +
                            m.horizontalAdvance(score) + m.horizontalAdvance(outOf) + 4 * gap + 2 * sep;
        const qreal scale = std::clamp((width_ - words) / mm(55 + 35 + 18), 0.2, 1.0);
        Row r;
        r.height = m.lineSpacing() + mm(2);
        r.spaceBefore = mm(3);
        r.draw = [=, this](QPainter& p, QPointF at) {
            p.setFont(small_);
            const qreal base = at.y() + m.ascent() + mm(1);
            qreal x = at.x();
            const std::pair<QString, qreal> parts[] = {{name, 55}, {date, 35}, {score, 18}};
            for (const auto& [word, blank] : parts) {
                p.drawText(QPointF(x, base), word);
                x += m.horizontalAdvance(word) + gap;
                p.drawLine(QPointF(x, base + m.descent()),
                           QPointF(x + mm(blank) * scale, base + m.descent()));
                x += mm(blank) * scale + (word == score ? gap : sep);
            }
            p.drawText(QPointF(x, base), outOf);
        };
        b.rows.push_back(std::move(r));
        return b;
    }

    Block question(size_t i) {
        const questions::SheetQuestion& q = sheet_.questions[i];
        Block b;
        const qreal textWidth = width_ - numberWidth_;
        bool first = true;
        const QString number = QString::number(i + 1) + QChar('.');
        const qreal numberX =
            numberWidth_ - numberGap_ - QFontMetricsF(question_, &device_).horizontalAdvance(number);
        for (const std::string& line : q.lines) {
            paragraph(b, ToQ(line), question_, numberWidth_, textWidth, first ? mm(6) : 0,
                      first ? number : QString(), &question_, numberX);
            first = false;
        }
        const qreal choiceX = numberWidth_ + letterWidth_;
        for (int k = 0; k < 4; ++k)
            paragraph(b, ToQ(q.choices[static_cast<size_t>(k)]), choice_, choiceX, width_ - choiceX,
                      k == 0 ? mm(1.5) : mm(0.5), ToQ(questions::ChoiceLetter(k)), &choice_, numberWidth_);
        if (sheet_.withHints && !q.hint.empty())
            paragraph(b, QString::fromUtf8("ヒント：") + ToQ(q.hint), hint_, numberWidth_, textWidth, mm(1));
        return b;
    }

    Block keyHead() {
        Block b;
        QString text = QString::fromUtf8("解答");
        if (!sheet_.title.empty()) text += QString::fromUtf8("　") + ToQ(sheet_.title);
        paragraph(b, text, title_, 0, width_, 0);
        b.rows.back().height += mm(4);
        return b;
    }

    Block keyRow(size_t i) {
        const questions::SheetQuestion& q = sheet_.questions[i];
        Block b;
        const qreal textX = keyNumberWidth_ + keyLetterWidth_;
        paragraph(b, ToQ(q.choices[static_cast<size_t>(q.correct)]), key_, textX, columnWidth() - textX,
                  mm(1), ToQ(questions::ChoiceLetter(q.correct)), &key_, keyNumberWidth_);
        // The number right-aligned before the letter, drawn with the row's first line.
        const QString number = QString::number(i + 1);
        Row& r = b.rows.front();
        const qreal numberX =
            keyNumberWidth_ - keyGap_ - QFontMetricsF(key_, &device_).horizontalAdvance(number);
        const QFont* font = &key_;
        const qreal ascent = r.layout->lineAt(0).ascent();
        r.draw = [=](QPainter& p, QPointF at) {
            p.setFont(*font);
            p.drawText(QPointF(at.x() + numberX, at.y() + ascent), number);
        };
        return b;
    }

    // Moves on to the next column, or to the top of the next page.
    void advance() {
        if (column_ + 1 < columns_) {
            ++column_;
        } else {
            nextPage();
            top_ = 0;
        }
        y_ = top_;
    }

    void nextPage() {
        foot();
        if (painter_) device_.newPage();
        ++page_;
        column_ = 0;
        y_ = top_ = 0;
    }

    void foot() {
        if (!painter_) return;
        painter_->setFont(small_);
        const QString text = QString::number(page_) + QStringLiteral(" / ") + QString::number(pages_);
        const QFontMetricsF m(small_, &device_);
        painter_->drawText(QPointF((width_ - m.horizontalAdvance(text)) / 2, height_ + footer_ - m.descent()),
                           text);
    }

    // Places a block: whole where it fits, else at the top of the next column or page; one
    // taller than a column begins where it is and goes on over the next ones row by row.
    // True once every row is painted.
    bool place(const Block& b) {
        if (b.rows.empty()) return true;
        qreal total = 0;
        for (const Row& r : b.rows) total += r.height + (&r == &b.rows.front() ? 0 : r.spaceBefore);
        // A block taller than a fresh column goes on from where it is: it is split anyway.
        if (y_ > top_ && y_ + b.rows.front().spaceBefore + total > height_ && total <= height_) advance();
        size_t painted = 0;
        for (const Row& r : b.rows) {
            qreal space = y_ > top_ ? r.spaceBefore : 0;
            if (y_ > top_ && y_ + space + r.height > height_) {
                advance();
                space = 0;
            }
            y_ += space;
            if (painter_) {
                const bool tooWide =
                    r.layout && r.x + r.layout->lineAt(r.line).naturalTextWidth() > columnWidth() + 0.5;
                if (y_ + r.height > height_ + 0.5 || tooWide) ++linesOutside;
                paint(r);
                ++painted;
            }
            y_ += r.height;
        }
        return painted == b.rows.size();
    }

    void paint(const Row& r) {
        const QPointF at(columnX(), y_);
        if (r.layout) {
            const QTextLine line = r.layout->lineAt(r.line);
            line.draw(painter_, QPointF(at.x() + r.x, y_ - line.y()));
            if (!r.label.isEmpty()) {
                painter_->setFont(*r.labelFont);
                painter_->drawText(QPointF(at.x() + r.labelX, y_ + line.ascent()), r.label);
            }
        }
        if (r.draw) r.draw(*painter_, at);
    }

    const questions::QuestionSheet& sheet_;
    QPagedPaintDevice& device_;
    QPainter* painter_ = nullptr;
    int res_ = 72;
    QFont title_, question_, choice_, hint_, small_, key_;
    qreal width_ = 0, height_ = 0, footer_ = 0;
    qreal numberWidth_ = 0, numberGap_ = 0, letterWidth_ = 0, keyNumberWidth_ = 0, keyGap_ = 0,
          keyLetterWidth_ = 0;
    int32_t page_ = 1, pages_ = 1;
    int columns_ = 1, column_ = 0;
    qreal top_ = 0, y_ = 0;
};

}  // namespace

SheetReport PaintSheet(const questions::QuestionSheet& sheet, QPagedPaintDevice& device, QPainter& painter,
                       const SheetProgress& progress) {
    SheetReport report;
    const int64_t n = static_cast<int64_t>(sheet.questions.size());
    const int64_t steps = 2 * (n + (sheet.withKey ? n : 0));
    Sheet layout(sheet, device);
    const int32_t pages = layout.Run(nullptr, 0, progress, 0, steps, report);
    if (pages == 0) return report;
    report.pages = layout.Run(&painter, pages, progress, steps / 2, steps, report);
    if (report.pages == 0) return report;
    report.linesOutside = layout.linesOutside;
    report.finished = true;
    return report;
}

}  // namespace platform
