/*
 * Shows texts in a read-only QTableWidget. SetColumns comes first, since it fixes the column count
 * and the alignment that SetRows uses to build the items. SetRows replaces all rows and keeps its
 * own copy of the texts, from which RowCount and Cell answer without asking the widget.
 */
#include "platform/Grid.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/QtText.h"

namespace platform {

Grid::Grid(Container& parent, int left, int top, int width, int height)
    : ControlOf<QTableWidget>(parent, left, top, width, height) {
    QTableWidget* t = widget();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setTabKeyNavigation(false);
    t->setWordWrap(false);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
}

Grid::~Grid() = default;

void Grid::SetName(const Bytes& name) { widget()->setAccessibleName(ToQ(name)); }

void Grid::SetColumns(const std::vector<Bytes>& headers, const std::vector<bool>& rightAligned) {
    QStringList labels;
    for (const Bytes& h : headers) labels << ToQ(h);
    right_ = rightAligned;
    // Missing flags become false, so SetRows can index right_ by any column.
    right_.resize(headers.size());
    widget()->setColumnCount(static_cast<int>(headers.size()));
    widget()->setHorizontalHeaderLabels(labels);
}

void Grid::SetRows(const std::vector<std::vector<Bytes>>& rows) {
    rows_ = rows;
    QTableWidget* t = widget();
    t->setUpdatesEnabled(false);
    t->clearContents();
    t->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        // A short row leaves its last cells empty; texts beyond the last column are not shown,
        // though Cell still returns them.
        for (int c = 0; c < t->columnCount() && c < static_cast<int>(row.size()); ++c) {
            auto* item = new QTableWidgetItem(ToQ(row[static_cast<size_t>(c)]));
            if (right_[static_cast<size_t>(c)]) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, item);
        }
    }
    // The first column (the question) takes the room the figures leave.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all columns, which would override it, and needs column 0 to exist.
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (!rows.empty()) t->setCurrentCell(0, 0);
    t->setUpdatesEnabled(true);
}

int Grid::RowCount() const { return static_cast<int>(rows_.size()); }

// An index outside the stored rows throws std::out_of_range.
const Bytes& Grid::Cell(int row, int column) const {
    return rows_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

}  // namespace platform
