/*
 * Wraps Qt actions as menu items, keeping caption, hint, check and enabled state in members that
 * the setters write together with the action. Each constructor adds its action to the bar or to
 * the parent's drop-down, so bar and parent must exist first. A choice by the user travels from
 * QAction::triggered to Click, which runs OnClick; separators and items that open a drop-down are
 * not connected.
 */
#include "platform/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/Errors.h"
#include "platform/QtText.h"

namespace platform {

MainMenu::MainMenu(OwnerWindow& window) : bar_(new QMenuBar) { window.AttachMenuBar(bar_); }

namespace {
void connectTrigger(QAction* action, MenuItem* item) {
    // The action is also the connection's context, so deleting it in the destructor ends calls
    // into the captured item.
    QObject::connect(action, &QAction::triggered, action, [item] { item->Click(); });
}
}  // namespace

MenuItem::MenuItem(MainMenu& menu, const Bytes& caption) : caption_(caption) {
    menu_ = new QMenu(ToQ(caption), menu.Bar());
    action_ = menu.Bar()->addMenu(menu_);
}

MenuItem::MenuItem(MainMenu& menu, const Bytes& caption, Plain) : caption_(caption) {
    action_ = menu.Bar()->addAction(ToQ(caption));
    connectTrigger(action_, this);
}

MenuItem::MenuItem(MenuItem& parent, const Bytes& caption) : caption_(caption) {
    if (!parent.menu_) parent.menu_ = new QMenu;  // not expected: top-level items have one
    if (caption == "-") {
        action_ = parent.menu_->addSeparator();
    } else {
        action_ = parent.menu_->addAction(ToQ(caption));
        connectTrigger(action_, this);
    }
}

MenuItem::MenuItem(MenuItem& parent, const Bytes& caption, Submenu) : caption_(caption) {
    if (!parent.menu_) parent.menu_ = new QMenu;
    menu_ = new QMenu(ToQ(caption), parent.menu_);
    menu_->setToolTipsVisible(true);
    action_ = parent.menu_->addMenu(menu_);
}

MenuItem::~MenuItem() {
    delete action_;
    delete menu_;
}

void MenuItem::SetCaption(const Bytes& caption) {
    caption_ = caption;
    if (menu_) menu_->setTitle(ToQ(caption));
    action_->setText(ToQ(caption));
}

void MenuItem::SetChecked(bool on) {
    checked_ = on;
    // Qt ignores setChecked on an action that is not checkable, so this comes first. A later false
    // clears the mark but leaves the action checkable.
    if (on) action_->setCheckable(true);
    action_->setChecked(on);
}

void MenuItem::SetEnabled(bool on) {
    enabled_ = on;
    action_->setEnabled(on);
}

bool MenuItem::Visible() const { return action_->isVisible(); }
void MenuItem::SetVisible(bool on) { action_->setVisible(on); }

void MenuItem::SetHint(const Bytes& hint) {
    hint_ = hint;
    action_->setToolTip(ToQ(hint));
}

void MenuItem::SetFileCaption(const Bytes& prefix, const std::string& name, const std::string& path) {
    const auto shown = [](const std::string& native) {
        return QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size()))
            .replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    };
    const QString doubled = shown(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
    caption_ = prefix + FromQ(doubled);
    hint_ = FromQ(shown(path));
    // Built from the QString, not from caption_, whose Shift-JIS form can lose characters. Prefix
    // "&1 " and name "a&b" give "&1 a&&b": the prefix keeps its mnemonic.
    action_->setText(ToQ(prefix) + doubled);
    action_->setToolTip(shown(path));
}

void MenuItem::Click() {
    // Qt toggles a checkable action by itself; the check mark is the handler's business.
    if (action_->isCheckable()) action_->setChecked(checked_);
    // Code can call Click directly, past Qt's own block on disabled actions, hence the test here.
    if (enabled_ && OnClick) Guarded(OnClick);
}

}  // namespace platform
