// A second start-up baseline: the bare window with one line of Japanese in it. What this
// costs beyond the bare window is what any program pays to draw Japanese text at all: the
// font configuration, the font database, the face and its shaping tables.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("text window"));
    window.resize(502, 312);
    QLabel label(QString::fromUtf8("きぷきぷＴＥＳＴ ver 1.3"), &window);
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic")});
    font.setPixelSize(24);
    font.setBold(true);
    label.setFont(font);
    label.adjustSize();
    window.show();
    return app.exec();
}
