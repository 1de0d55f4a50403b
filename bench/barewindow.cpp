// An empty Qt window and nothing else: what start-up and memory cost before the program
// adds anything of its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(502, 312);
    window.show();
    return app.exec();
}
