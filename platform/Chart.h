#pragma once
// A small line chart of percentages (0 to 100), oldest on the left, painted by the widget
// itself. A screen reader cannot see a painting, so the chart carries the same figures as
// its accessible description, and takes the keyboard focus so that one can reach it.
#include <vector>

#include "platform/Control.h"

namespace platform {

class ChartWidget;

class Chart : public ControlOf<ChartWidget> {
public:
    Chart(Container& parent, int left, int top, int width, int height);
    ~Chart() override;
    // The points, and the figures in words for assistive tools.
    void SetValues(const std::vector<int>& percents, const Bytes& name, const Bytes& description);
    const std::vector<int>& Values() const { return values_; }

private:
    std::vector<int> values_;
};

}  // namespace platform
