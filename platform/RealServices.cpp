#include "platform/RealServices.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <ctime>
#include <iterator>
#include <optional>

#include "platform/Form.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "platform/Sound.h"

namespace platform {

namespace {
// "desc|pattern|desc|pattern" -> Qt's "desc (pattern)" entries. "*.*" means every file
// here as it does on Windows, so it becomes "*".
QStringList nameFilters(const Bytes& filter) {
    const QStringList parts = ToQ(filter).split(QChar('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& given = parts[i + 1];
        QStringList patterns = given.split(QChar(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        const QString joined = patterns.join(QChar(' '));
        // A description that already names its pattern ("問題ﾌｧｲﾙ (*.kqb)") would show it
        // twice. Qt reads the patterns from the last parentheses, so where they are written
        // differently here ("*.*") the description's own are replaced by the working ones.
        QString desc = parts[i];
        const QString named = QChar('(') + given + QChar(')');
        if (desc.endsWith(named)) {
            if (given == joined) {
                out << desc;
                continue;
            }
            desc = desc.left(desc.size() - named.size()).trimmed();
        }
        out << desc + QStringLiteral(" (") + joined + QChar(')');
    }
    return out;
}

// The extension of a name filter that stands for exactly one ("CSV (*.csv)" -> "csv").
std::optional<QString> singleExtension(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QChar('('));
    const qsizetype close = filter.lastIndexOf(QChar(')'));
    if (open < 0 || close < open) return std::nullopt;
    const QString pattern = filter.mid(open + 1, close - open - 1).trimmed();
    if (!pattern.startsWith(QStringLiteral("*.")) || pattern.size() < 3) return std::nullopt;
    const QString ext = pattern.mid(2);
    for (const QChar c : ext)
        if (!c.isLetterOrNumber()) return std::nullopt;
    return ext;
}

// The detailed view's columns as wide as their headings and what they show (a size, a
// date in the user's format), whichever language the dialog speaks: Qt's own widths cut
// the Japanese headings and dates short. Wider columns a user chose stay as they are.
void fitDetailColumns(QFileDialog& dlg) {
    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) return;
    QHeaderView* header = tree->header();
    const QFontMetrics metrics(tree->font());
    const QLocale locale = QLocale::system();
    const QString samples[] = {
        QString(),  // the name takes what is left
        locale.formattedDataSize(1023LL * 1024 * 1024 - 1),
        QString(),  // the type: its heading, and what is left over
        locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
    };
    // Room for the cell's margins and the sort arrow, as the header draws them.
    const int margin = 2 * tree->style()->pixelMetric(QStyle::PM_HeaderMargin) + metrics.averageCharWidth();
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
        int width = header->sectionSizeHint(i);
        if (i < int(std::size(samples)) && !samples[i].isEmpty())
            width = std::max(width, metrics.horizontalAdvance(samples[i]) + margin);
        if (i > 0 && header->sectionSize(i) < width) header->resizeSection(i, width);
        total += std::max(width, header->sectionSize(i));
    }
    // The name column keeps a useful width beside them.
    const int wanted = total + metrics.averageCharWidth() * 24 + dlg.width() - tree->viewport()->width();
    if (dlg.width() < wanted) dlg.resize(wanted, dlg.height());
}

// The window a message box stands over: the request's owner, else the main window.
QWidget* ownerWindow(const MessageBoxRequest& r) {
    return r.owner ? r.owner->Window() : (Form::Main() ? Form::Main()->Window() : nullptr);
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A message box's caption, plain text and icon; modal to its owner, or to the application.
void prepare(QMessageBox& box, const MessageBoxRequest& r, QMessageBox::Icon icon) {
    box.setWindowTitle(ToQ(r.caption));
    box.setText(ToQ(r.text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(icon);
    box.setWindowModality(r.owner ? Qt::WindowModal : Qt::ApplicationModal);
}

class RealServices : public Services {
public:
    bool RunFileDialog(const FileDialogRequest& r, QString& path) override {
        QWidget* parent = r.owner ? r.owner->Window() : nullptr;
        QFileDialog dlg(parent);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A typed name of a file that does not exist passes; loading it then fails.
        dlg.setFileMode(QFileDialog::AnyFile);
        if (r.save) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!r.title.empty()) dlg.setWindowTitle(ToQ(r.title));
        const QStringList filters = nameFilters(r.filter);
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            dlg.selectNameFilter(filters.first());
        }
        if (!r.defaultExt.empty()) {
            dlg.setDefaultSuffix(ToQ(r.defaultExt));
            // A file type of one extension chosen in the dialog ("CSV (*.csv)") gives a typed
            // name that extension, as the user expects; other types keep the default.
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, &r](const QString& chosen) {
                dlg.setDefaultSuffix(singleExtension(chosen).value_or(ToQ(r.defaultExt)));
            });
        }
        if (!r.initialDir.empty() && QFileInfo(PathToQt(r.initialDir)).isDir())
            dlg.setDirectory(PathToQt(r.initialDir));
        if (!r.fileName.empty()) {
            const QFileInfo fi(PathToQt(r.fileName));
            if (fi.isAbsolute()) dlg.setDirectory(fi.absolutePath());
            dlg.selectFile(fi.fileName());
        }
        fitDetailColumns(dlg);
        if (dlg.exec() != QDialog::Accepted) return false;
        const QStringList files = dlg.selectedFiles();
        if (files.isEmpty()) return false;
        path = files.first();
        return true;
    }

    void ShowMessage(const MessageBoxRequest& r) override {
        QMessageBox box(ownerWindow(r));
        prepare(box, r, qtIcon(r.icon));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    bool AskYesNo(const MessageBoxRequest& r) override {
        QMessageBox box(ownerWindow(r));
        prepare(box, r, QMessageBox::Question);
        // The buttons' own words, as a Japanese desktop shows them; Escape and the close box
        // answer No.
        QPushButton* yes = box.addButton(QString::fromUtf8("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QString::fromUtf8("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }

    SaveChoice AskSaveChanges(const MessageBoxRequest& r) override {
        QMessageBox box(ownerWindow(r));
        prepare(box, r, QMessageBox::Warning);
        // Escape and the close box cancel, which loses nothing.
        QPushButton* save = box.addButton(QString::fromUtf8("保存"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(QString::fromUtf8("保存しない"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QString::fromUtf8("キャンセル"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save) return SaveChoice::Save;
        if (box.clickedButton() == discard) return SaveChoice::Discard;
        return SaveChoice::Cancel;
    }

    void PlaySound(const Bytes& fileName) override { PlayWaveSync(fileName); }

    void ShowHelp(const Bytes& fileName, int command, Form* owner) override {
        ShowHelpWindow(fileName, command, owner);
    }

    void ShellExecute(const Bytes& verb, const Bytes& target) override {
        if (verb != "OPEN" && verb != "open") return;
        // The address goes to the desktop's URL handler as one argument; no shell command
        // line is ever built from it.
        QDesktopServices::openUrl(QUrl::fromUserInput(ToQ(target)));
    }

    int64_t Now() override { return static_cast<int64_t>(std::time(nullptr)); }

    Bytes ShortDate() override {
        return FromQ(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    }
};
}  // namespace

std::unique_ptr<Services> MakeRealServices() { return std::make_unique<RealServices>(); }

}  // namespace platform
