#pragma once
// Answers a modal window (a file dialog, a message box) that a press is about to open. The
// press returns only once that window has closed, so the answer comes from inside the
// window's own event loop: a timer looks every 10 ms for a visible window of the type asked
// for, waits until it has settled (a file dialog that has listed its folder and made the
// program's own selection; anything acted on earlier may be undone by it), and acts once.
//
// Every wait is bounded. When no settled window comes in time, or the window is still open
// that long after the answer, the test fails saying which, and from then on every modal
// window is rejected, so the press returns and the test ends instead of hanging. Keep the
// object alive until the press has returned.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/Act.h"

class ModalAnswer {
public:
    static constexpr int kBoundMs = 30000;

    ModalAnswer(std::string what, std::function<QWidget*()> find, std::function<bool(QWidget&)> settled,
                std::function<void(QWidget&)> act)
        : what_(std::move(what)), find_(std::move(find)), settled_(std::move(settled)), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    ~ModalAnswer() {
        timer_.stop();
        if (!acted_ && !gaveUp_) ADD_FAILURE() << what_ << " never opened";
    }

    bool Answered() const { return acted_; }

private:
    void poll() {
        if (gaveUp_) return rejectModals();
        if (!acted_) {
            QWidget* w = find_();
            if (w && settled_(*w)) {
                acted_ = true;
                target_ = w;
                deadline_ = QDeadlineTimer(kBoundMs);
                act_(*w);
                return;
            }
            if (!deadline_.hasExpired()) return;
            ADD_FAILURE() << what_ << (w ? " opened but never settled" : " never opened") << " within "
                          << kBoundMs / 1000 << " s";
            return giveUp();
        }
        if (target_ && target_->isVisible() && deadline_.hasExpired()) {
            ADD_FAILURE() << what_ << " was still open " << kBoundMs / 1000 << " s after it was answered";
            giveUp();
        }
    }
    void giveUp() {
        gaveUp_ = true;
        rejectModals();
    }
    static void rejectModals() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
            else if (w->isModal()) w->close();
        }
    }

    std::string what_;
    std::function<QWidget*()> find_;
    std::function<bool(QWidget&)> settled_;
    std::function<void(QWidget&)> act_;
    QTimer timer_;
    QDeadlineTimer deadline_{kBoundMs};
    QPointer<QWidget> target_;
    bool acted_ = false;
    bool gaveUp_ = false;
};

// The first visible top-level window of type W, or null.
template <class W>
W* VisibleWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// Answers the next visible W once settled(W&) holds (at once when no test is given).
template <class W>
auto WhenOpen(
    std::string what, std::function<void(W&)> act,
    std::function<bool(W&)> settled = [](W&) { return true; }) {
    return std::make_unique<ModalAnswer>(
        std::move(what), [] { return static_cast<QWidget*>(VisibleWindow<W>()); },
        [settled](QWidget& w) { return settled(static_cast<W&>(w)); },
        [act](QWidget& w) { act(static_cast<W&>(w)); });
}

// A file dialog has settled once its view lists the folder it shows (the folders the tests
// use are never empty), when it was opened on an existing file that file is selected (the
// dialog makes its own selection only when the listing arrives, and a selection in the view
// wins over a name typed before it), and the file name field has the keyboard focus, where
// the user types.
inline bool FileDialogSettled(QFileDialog& d) {
    auto* view = d.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = d.findChild<QFileSystemModel*>();
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!view || !model || !name || !view->selectionModel() || !name->hasFocus()) return false;
    const QString folder = d.directory().absolutePath();
    const QModelIndex root = view->rootIndex();
    if (model->filePath(root) != folder || model->rowCount(root) == 0) return false;
    const QString named = folder + QLatin1Char('/') + name->text();
    if (name->text().isEmpty() || !QFileInfo(named).isFile()) return true;
    return view->selectionModel()->isSelected(model->index(named));
}

// What a user does in a settled file dialog: selects the file name field's text, types the
// name (or a whole path) over it and presses Return.
inline void TypeFileName(const std::string& utf8) {
    TypeAtFocus(utf8);
    PressKey(Qt::Key_Return);
}

// Answers the next file dialog once it has settled.
inline auto WhenFileDialogOpens(std::function<void(QFileDialog&)> act) {
    return WhenOpen<QFileDialog>("the file dialog", std::move(act), FileDialogSettled);
}
