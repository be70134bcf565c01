#pragma once

#include <QPointer>
#include <QWidget>

class SegmentedInspectorView;

// The segment bar of a segmented inspector: one segment per tab, the visible one highlighted; a
// click (released over a segment) brings its tab forward.
class SegmentedInspectorSelectionView : public QWidget
{
    Q_OBJECT
public:
    SegmentedInspectorSelectionView(const QRect &frame, SegmentedInspectorView *inspector);
    ~SegmentedInspectorSelectionView() override;
    void teardown();

    // Segment i of n in a bar of this width: floor(W / n) wide, the last taking the rest.
    static QRect rectOfSegment(int index, int count, const QRect &bounds);
    int indexOfSegmentAtPoint(const QPoint &point) const;
    int mouseDownIndex() const { return m_mouseDownIndex; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointer<SegmentedInspectorView> m_inspector;
    int m_mouseDownIndex = -1;
};
