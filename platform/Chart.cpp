/*
 * Paints percentages as a line over a labelled grid. SetValues stores the points twice, in the
 * Chart for its callers and in the widget for painting, then asks for a repaint. Qt delivers the
 * paint event later, and each one works out the layout again from the current font and size, so a
 * resize needs no extra step.
 */
#include "platform/Chart.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

#include "platform/QtText.h"

namespace platform {

class ChartWidget : public QWidget {
public:
    ChartWidget() {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(false);
    }
    std::vector<int> values;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const QFontMetrics fm(font());
        const int left = fm.horizontalAdvance(QStringLiteral("100%")) + 8;
        // Half a text line is kept free at both ends for the outer figures: a font 16 high in a
        // widget 100 high gives top 10 and bottom 88, so 50 % lies at 49.
        const int top = fm.height() / 2 + 2, bottom = height() - fm.height() / 2 - 4;
        const int right = width() - 8;
        if (right <= left || bottom <= top) return;
        const auto yOf = [&](int percent) {
            // Values outside the range are drawn on the nearest edge, 130 at the 100 % line.
            return bottom - (bottom - top) * std::clamp(percent, 0, 100) / 100.0;
        };

        // Grid lines at 0, 50 and 100 %, with their figures.
        for (int g : {0, 50, 100}) {
            const qreal y = yOf(g);
            p.setPen(QPen(QColor(200, 200, 200), 1));
            p.drawLine(QPointF(left, y), QPointF(right, y));
            p.setPen(Qt::darkGray);
            p.drawText(QRectF(0, y - fm.height() / 2.0, left - 4, fm.height()),
                       Qt::AlignRight | Qt::AlignVCenter, QString::number(g) + QLatin1Char('%'));
        }
        // Drawn before the return for an empty list, so a chart without values still shows the
        // focus.
        if (hasFocus()) {
            p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (values.empty()) return;

        const auto xOf = [&](size_t i) {
            // A single value sits in the middle, as the spacing formula would divide by zero.
            return values.size() == 1 ? (left + right) / 2.0
                                      : left + (right - left) * static_cast<double>(i) / (values.size() - 1);
        };
        QPainterPath line;
        for (size_t i = 0; i < values.size(); ++i) {
            const QPointF pt(xOf(i), yOf(values[i]));
            if (i == 0) line.moveTo(pt);
            else line.lineTo(pt);
        }
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.drawPath(line);
        // Dots while there is room for them.
        if (values.size() <= static_cast<size_t>((right - left) / 6)) {
            // A plot 200 pixels wide has dots for up to 33 values.
            p.setBrush(QColor(0, 0, 128));
            for (size_t i = 0; i < values.size(); ++i) p.drawEllipse(QPointF(xOf(i), yOf(values[i])), 3, 3);
        }
    }
};

Chart::Chart(Container& parent, int left, int top, int width, int height)
    : ControlOf<ChartWidget>(parent, left, top, width, height) {}

Chart::~Chart() = default;

void Chart::SetValues(const std::vector<int>& percents, const Bytes& name, const Bytes& description) {
    values_ = percents;
    widget()->values = percents;
    widget()->setAccessibleName(ToQ(name));
    widget()->setAccessibleDescription(ToQ(description));
    widget()->setToolTip(ToQ(description).left(2000));
    widget()->update();
}

}  // namespace platform
