#pragma once

#include <QSplitter>

class QPainter;

// A splitter whose 6-unit dividers are drawn as a bevelled grip: a soft gradient, a dark line along
// each long edge and a row of eight dots in the middle.
//
// "Vertical" follows the dividers: a vertical split view stands its parts side by side (a
// horizontal QSplitter) and its dividers are vertical.
class BeveledSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit BeveledSplitView(QWidget *parent = nullptr);
    explicit BeveledSplitView(Qt::Orientation orientation, QWidget *parent = nullptr);

    static constexpr int dividerThicknessValue = 6;
    int dividerThickness() const { return dividerThicknessValue; }
    bool isVertical() const { return orientation() == Qt::Horizontal; }

    // Draws one divider into rect.
    void drawDividerInRect(QPainter *painter, const QRectF &rect) const;

protected:
    QSplitterHandle *createHandle() override;
};
