#include "platform/QtText.h"

#include <QApplication>
#include <QPalette>

namespace platform {

QString ToQ(const Bytes& bytes) {
    QString s = QString::fromUtf8(questions::cp932ToUtf8(bytes));
    if (s.contains(QChar('\r'))) {
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QChar('\r'), QChar('\n'));
    }
    return s;
}

Bytes FromQ(const QString& text) {
    QString s = text;
    // QPlainTextEdit hands back U+2029 between paragraphs in some paths.
    s.replace(QChar(0x2029), QChar('\n'));
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QByteArray utf8 = s.toUtf8();
    return questions::utf8ToCp932(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QColor ToQColor(Color c) {
    switch (c) {
    case Color::Black:
        return QColor(0, 0, 0);
    case Color::Navy:
        return QColor(0, 0, 0x80);
    case Color::Red:
        return QColor(0xFF, 0, 0);
    case Color::Green:
        return QColor(0, 0x80, 0);
    case Color::Teal:
        return QColor(0, 0x80, 0x80);
    case Color::Purple:
        return QColor(0x80, 0, 0x80);
    case Color::Blue:
        return QColor(0, 0, 0xFF);
    case Color::Aqua:
        return QColor(0, 0xFF, 0xFF);
    case Color::BtnFace:
        return QApplication::palette().color(QPalette::Button);
    case Color::WindowText:
        return QApplication::palette().color(QPalette::WindowText);
    case Color::Window:
        return QApplication::palette().color(QPalette::Window);
    }
    return QColor(0, 0, 0);
}

QStringList QtFamilies(const QString& face) {
    static const struct {
        QString face;
        QString twin;
    } map[] = {
        {QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QString::fromUtf8("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QString::fromUtf8("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QString::fromUtf8("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
    };
    // One family only: a second one makes Qt work out the fallback fonts of every script at
    // once (a tenth of start-up), where it otherwise does so only for a glyph the face lacks;
    // fontconfig still finds another Japanese font when the IPA fonts are missing.
    for (const auto& m : map)
        if (m.face == face) return {m.twin};
    return {face};
}

QFont ToQFont(const Font& f) {
    // The families are named directly rather than through Qt's substitution table: a first
    // family that no font provides makes Qt work out a fallback list for it through
    // fontconfig, a millisecond or more for each face and style.
    QFont q;
    q.setFamilies(QtFamilies(ToQ(f.Name())));
    // Height 0 asks for the default size, as a font of size 0 does on the desktop this
    // program comes from; a default-constructed QFont already has it.
    if (f.Height() > 0) q.setPixelSize(f.Height());
    q.setBold(f.Bold());
    q.setItalic(f.Italic());
    q.setStyleStrategy(kTextStrategy);
    return q;
}

}  // namespace platform
