#pragma once
// The history window as the tests open and read it: through its menu item, and its table
// through the accessibility interface, as a screen reader reads it.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <stdexcept>
#include <string>

#include "forms/History.h"
#include "forms/UKipt112.h"
#include "support/Act.h"

namespace quiz {

inline THistoryForm& OpenHistory() {
    Click(kiptestmain->gakushukiroku);
    THistoryForm* w = kiptestmain->HistoryWindow();
    if (!w) throw std::logic_error("the history window did not open");
    // With a screen reader running, Qt tells the table's accessible interface that its rows
    // were filled afresh, and the interface lets go of the cells it had handed out. Qt's
    // offscreen platform runs none, so the test lets go of the interface itself.
    if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w->table_.Widget()))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(table));
    return *w;
}

// The table's cell as a screen reader reads it.
inline std::string CellRead(THistoryForm& w, int row, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.table_.Widget());
    if (!table || !table->tableInterface()) return "<no table interface>";
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name).toStdString() : "<no cell>";
}

}  // namespace quiz
