#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace app {

namespace {
// The usage error status of command-line tools (and of the shell's own built-ins).
constexpr int kUsageError = 2;

[[noreturn]] void usageError(const QCommandLineParser& parser, const QString& message) {
    std::fprintf(stderr, "kiptest: %s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    std::exit(kUsageError);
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
}  // namespace

void AnswerInformationOptions(int argc, char** argv) {
    // Before the application object exists, so that --help and --version work without a
    // display (in a terminal, over ssh). Qt's own options are still in the list here, so a
    // parse error is not reported yet: ParseCommandLine does that once Qt has taken them out.
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describe(parser);
    parser.parse(args);
    const bool help = parser.isSet(QStringLiteral("help"));
    if (!help && !parser.isSet(QStringLiteral("version"))) return;
    // A core application object needs no display; it names the executable in the usage.
    QCoreApplication core(argc, argv);
    if (help) parser.showHelp(0);
    parser.showVersion();
}

questions::FilePath ParseCommandLine(int argc, char** argv) {
    QCommandLineParser parser;
    describe(parser);
    // parse() rather than process(): process() ends a usage error with status 1.
    // --help and --version were answered before the application object was made.
    if (!parser.parse(QCoreApplication::arguments())) usageError(parser, parser.errorText());
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        usageError(parser, QStringLiteral("one question file at most, not %1").arg(files.size()));
    if (files.isEmpty()) return {};
    // Qt's strings replace bytes that are not UTF-8 (a Latin-1 or Shift-JIS name from an old
    // archive) with U+FFFD, which names no file; the argument itself still has them.
    std::string native = QFile::encodeName(files.first()).toStdString();
    for (int i = argc - 1; i > 0; --i) {
        if (QFile::decodeName(argv[i]) == files.first()) {
            native = argv[i];
            break;
        }
    }
    // Named relative to where the program was started; the caption shows the whole path.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(native, error);
    if (!error) native = absolute.lexically_normal().native();
    return questions::FilePath::FromNative(native);
}

}  // namespace app
