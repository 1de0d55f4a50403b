// A third start-up baseline: the one-line window with every font the main window draws its
// text in (IPAPGothic at the sizes and weights of its menu, question area, labels and
// status line), one line each. Against the one-line window it shows what those fonts cost on
// their own: a font engine each, matched through fontconfig and measured glyph by glyph.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("font window"));
    window.resize(502, 312);
    const struct {
        int pixels;
        bool bold;
        const char* text;
    } lines[] = {
        {24, true, "きぷきぷＴＥＳＴ ver 1.3"},  // the question area
        {12, false, "ファイル(F) 出題数(M)"},    // the menu bar and the buttons
        {13, true, "出題数 問題数 正解率"},      // the counters
        {16, true, "Time 判定"},                 // the countdown and the verdict
        {13, false, "KipKipTEST"},               // the status line
    };
    int y = 0;
    for (const auto& line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line.text), &window);
        QFont font;
        font.setFamilies({QStringLiteral("IPAPGothic")});
        font.setPixelSize(line.pixels);
        font.setBold(line.bold);
        label->setFont(font);
        label->adjustSize();
        label->move(8, y);
        y += line.pixels + 12;
    }
    window.show();
    return app.exec();
}
