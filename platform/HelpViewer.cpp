// The help viewer: the help file is an HTML document, shown in a window of its own that
// stays open beside the program (not modal) and is reused by later requests.
#include "platform/HelpViewer.h"

#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include "platform/DataFiles.h"
#include "platform/Form.h"
#include "platform/QtText.h"
#include "platform/Services.h"

namespace platform {

namespace {

QString viewerCaption() { return QStringLiteral("KipKip TEST ヘルプ"); }

QTextBrowser* helpWindow(Form* owner) {
    static QPointer<QTextBrowser> window;
    if (window) return window;
    // A window of its own, stacked independently of the program's windows so that it never
    // hides the quiz; closing it only hides it. It goes with the window that asked for it.
    window = new QTextBrowser;
    window->setObjectName(QStringLiteral("kiptestHelp"));
    window->setWindowTitle(viewerCaption());
    window->resize(640, 520);
    window->setOpenExternalLinks(true);
    // Escape closes it, as it closes any window that only shows something.
    QTextBrowser* shown = window;
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), shown);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, shown, [shown] { shown->close(); });
    if (owner) {
        QTextBrowser* w = window;
        QObject::connect(owner->Window(), &QObject::destroyed, w, [w] { delete w; });
    }
    return window;
}

}  // namespace

void ShowHelpWindow(const Bytes& name, int command, Form* owner) {
    if (!owner) owner = Form::Main();
    const std::string path = FindDataFile(name);
    if (path.empty()) {
        QMessageBox box(QMessageBox::Warning, viewerCaption(),
                        QStringLiteral("ヘルプファイル \"%1\" が見つかりません。").arg(ToQ(name)),
                        QMessageBox::Ok, owner ? owner->Window() : nullptr);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    QTextBrowser* w = helpWindow(owner);
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    // The file is HTML whatever its extension; each request reads it anew.
    if (w->source() == url) w->reload();
    else w->setSource(url, QTextDocument::HtmlResource);
    // The contents are the top of the document.
    if (command == HELP_CONTENTS) w->verticalScrollBar()->setValue(0);
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace platform
