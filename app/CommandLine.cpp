#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>

namespace app {

namespace {
// The usage error status of command-line tools (and of the shell's own built-ins).
constexpr int kUsageError = 2;

// The usage names the executable as it was started, which Qt reads from its application
// object. Parsing needs none, so one is made only on the way out with a usage: making it
// (and its event dispatcher) costs a millisecond of every start-up for nothing.
[[noreturn]] void usageError(const QCommandLineParser& parser, const QString& message, int argc,
                             char** argv) {
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    std::fprintf(stderr, "kiptest: %s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    std::exit(kUsageError);
}

[[noreturn]] void showHelp(QCommandLineParser& parser, int argc, char** argv) {
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    parser.showHelp(0);
}

void describe(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(QStringLiteral("kiptest"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIPTEST_VERSION));
    parser.setApplicationDescription(
        QStringLiteral("KipKip TEST: a timed four-choice quiz with result logs and a question file editor."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Question file (.kqb) to open."),
                                 QStringLiteral("[FILE]"));
}

bool isOneOf(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

// The arguments without the options that Qt's application object takes for itself
// (-platform offscreen, -style=fusion, --reverse, ...), which it would take out later:
// everything else is ours to judge before any display is opened.
QStringList withoutQtOptions(int argc, char** argv, QString& error) {
    QStringList args;
    if (argc > 0) args << QString::fromLocal8Bit(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--")) {  // the rest are files, whatever they look like
            for (; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
            break;
        }
        QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : arg.mid(1);
        if (!arg.startsWith(QLatin1Char('-')) || name.isEmpty()) {
            args << arg;
            continue;
        }
        const bool inlineValue = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        if (isOneOf(name, {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                           "qwindowicon", "qwindowtitle", "session", "display", "geometry", "title", "name",
                           "style", "stylesheet", "visual"})) {
            if (inlineValue) continue;
            if (i + 1 == argc) error = QStringLiteral("Missing value after '%1'.").arg(arg);
            ++i;  // the value that follows is Qt's too
            continue;
        }
        if (isOneOf(name,
                    {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability", "qmljsdebugger"}))
            continue;
        args << arg;
    }
    return args;
}

// The argument's own bytes: Qt's strings replace bytes that are not UTF-8 (a Latin-1 or
// Shift-JIS name from an old archive) with U+FFFD, which names no file.
std::string nativeArgument(const QString& file, int argc, char** argv) {
    for (int i = argc - 1; i > 0; --i)
        if (QString::fromLocal8Bit(argv[i]) == file) return argv[i];
    return QFile::encodeName(file).toStdString();
}
}  // namespace

questions::FilePath ReadCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    describe(parser);
    // parse() rather than process(): process() ends a usage error with status 1.
    QString qtError;
    if (!parser.parse(withoutQtOptions(argc, argv, qtError)))
        usageError(parser, parser.errorText(), argc, argv);
    if (!qtError.isEmpty()) usageError(parser, qtError, argc, argv);
    if (parser.isSet(QStringLiteral("help"))) showHelp(parser, argc, argv);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        usageError(parser, QStringLiteral("one question file at most, not %1").arg(files.size()), argc, argv);
    if (files.isEmpty()) return {};
    std::string native = nativeArgument(files.first(), argc, argv);
    // Named relative to where the program was started; the caption shows the whole path.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(native, error);
    if (!error) native = absolute.lexically_normal().native();
    return questions::FilePath::FromNative(native);
}

}  // namespace app
