#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

class BaseFunctionPaneContainerSubViewController;
class BaseFunctionPaneController;

// A line between two parts of a pane that the user drags. The pane makes its splitters, places them
// (position along the drag axis and the two rays along the line) and keeps what a drag changes in the
// splitter's userInfo, which is stored at once under "SplitterUserInfo_<pane class>_<identifier>"
// and read back by the next splitter of that pane class and identifier.
//
// Orientation 1 is a vertical line dragged left and right; any other value a horizontal line dragged
// up and down. A splitter drawn along a part's edge follows that part's frame instead.
class FunctionPaneContainerViewSplitterView : public QWidget
{
    Q_OBJECT
public:
    enum Orientation : int {
        Horizontal = 0,
        Vertical = 1,
    };
    // Edges of the attached part: 0 minimum x, 1 minimum y, 2 maximum x, 3 maximum y.
    enum AttachedEdge : quint64 {
        MinXEdge = 0,
        MinYEdge = 1,
        MaxXEdge = 2,
        MaxYEdge = 3,
    };

    FunctionPaneContainerViewSplitterView(
        const QString &identifier, int orientation, BaseFunctionPaneController *functionPaneController);
    ~FunctionPaneContainerViewSplitterView() override;

    QString identifier() const { return m_identifier; }
    int orientation() const { return m_orientation; }
    qint64 position() const { return m_position; }
    void setPosition(qint64 position) { m_position = position; }
    qint64 minimumRay() const { return m_minimumRay; }
    void setMinimumRay(qint64 ray) { m_minimumRay = ray; }
    qint64 maximumRay() const { return m_maximumRay; }
    void setMaximumRay(qint64 ray) { m_maximumRay = ray; }
    BaseFunctionPaneController *functionPaneController() const;
    BaseFunctionPaneContainerSubViewController *attachedSubViewControllerForVisualization() const;
    void setAttachedSubViewControllerForVisualization(BaseFunctionPaneContainerSubViewController *controller);
    quint64 attachedSubViewControllerRectEdgeForVisualization() const { return m_attachedEdge; }
    void setAttachedSubViewControllerRectEdgeForVisualization(quint64 edge) { m_attachedEdge = edge; }

    QVariant userInfo() const { return m_userInfo; }
    // Keeps the value and writes it to the settings at once (none removes the entry).
    void setUserInfo(const QVariant &userInfo);
    QString keyForUserInfoInUserDefaults() const;

    // The strip 2t + 1 wide along the line (or along the attached part's edge).
    QRect rectOfSplitterWithThreshold(int threshold) const;

    void pushCursorForSplitter();
    void popCursorForSplitter();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_identifier;
    int m_orientation = Horizontal;
    qint64 m_position = 0;
    qint64 m_minimumRay = 0;
    qint64 m_maximumRay = 0;
    QPointer<BaseFunctionPaneController> m_functionPaneController;
    QPointer<QObject> m_attachedController;
    BaseFunctionPaneContainerSubViewController *m_attachedControllerRaw = nullptr;
    quint64 m_attachedEdge = MinXEdge;
    QVariant m_userInfo;
    QString m_paneClassName;
    int m_pushedCursors = 0;
};
