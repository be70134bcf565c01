#pragma once

#include "app/Controls/AquaSelectionDoubleAction.h"

#include <QPointer>
#include <QTableView>

// A table in the program's look: the selected rows filled with the window's tint (lighter while the
// table does not have the focus), tinted stripes that go on past the last row, and Return running
// the double action (as a double click does). Fast with any number of rows: it only draws what is
// visible and keeps no widget per row.
//
// Set up as the program's lists are: whole rows selected, no grid, no row header, stripes on
// (alternatingRowColors()) and every row one height, 19 unless changed; below the last row the
// stripes are as high as that default row.
class AquaSelectionTableView : public QTableView, public AquaSelectionDoubleAction
{
    Q_OBJECT
public:
    explicit AquaSelectionTableView(QWidget *parent = nullptr);

    bool useAlternateColorIfNotFirstResponder() const { return m_useAlternateColorIfNotFirstResponder; }
    void setUseAlternateColorIfNotFirstResponder(bool use);
    QColor alternateBackgroundColor() const;

    // Whether row is drawn selected.
    bool isRowDrawnSelected(int row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // The white ground, the stripes and the selection, under the cells.
    virtual void drawBackgroundInClipRect(QPainter *painter, const QRect &clip);
    // Drawn over the cells (the empty-list text of the subclasses).
    virtual void drawOverlayInClipRect(QPainter *, const QRect &) { }
    // The rows that meet the band [top, bottom) of the viewport; -1, -1 for none.
    std::pair<int, int> visibleRows(int top, int bottom) const;

private:
    bool m_useAlternateColorIfNotFirstResponder = true;
};
