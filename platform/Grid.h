#pragma once
// A table of texts to read, not to edit: a row selected at a time, its cells reachable with
// the arrow keys and through the accessibility interface as any table's. Tab leaves it.
#include <vector>

#include "platform/Control.h"

class QTableWidget;

namespace platform {

class Grid : public ControlOf<QTableWidget> {
public:
    Grid(Container& parent, int left, int top, int width, int height);
    ~Grid() override;
    void SetColumns(const std::vector<Bytes>& headers, const std::vector<bool>& rightAligned);
    void SetRows(const std::vector<std::vector<Bytes>>& rows);
    void SetName(const Bytes& name);
    int RowCount() const;
    const Bytes& Cell(int row, int column) const;

private:
    std::vector<std::vector<Bytes>> rows_;
    std::vector<bool> right_;
};

}  // namespace platform
