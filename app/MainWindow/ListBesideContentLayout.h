#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class BaseFunctionPaneContainerSubViewController;
class BaseFunctionPaneController;
class FunctionPaneContainerView;
class FunctionPaneContainerViewSplitterView;

// The layout of a pane made of its content on the left and an object list along its right edge, with
// one upright splitter between them (the record editors, the charts of a chosen person). The list is
// 300 points wide at the splitter's offset 0; dragging moves the offset between −200 and 100, so the
// list stays between 199 and 499 points wide. A hidden list is parked just outside the right edge and
// the content takes the whole pane. The pane answers its layout hooks from here.
class ListBesideContentLayout
{
public:
    static constexpr qint64 listStandardWidth = 300;
    static constexpr qint64 listMinimumOffset = -200;
    static constexpr qint64 listMaximumOffset = 100;
    // The key of the offset in the splitter's user information.
    static constexpr char offsetKey[] = "offset";

    ListBesideContentLayout(
        BaseFunctionPaneController *pane, QString contentName, QString listName, QString splitterIdentifier);

    // Panes whose list may not grow as wide (the map's) hold the offset in a range of their own.
    void setOffsetRange(qint64 minimum, qint64 maximum)
    {
        m_minimumOffset = minimum;
        m_maximumOffset = maximum;
    }

    bool isListVisible() const;
    // The offset the splitter keeps; 0 without one.
    static qint64 splitterOffset(const FunctionPaneContainerViewSplitterView *splitter);
    // The list's left edge.
    qint64 listSplitterPosition(const QRectF &bounds) const;

    QRectF rectOfSubViewController(
        BaseFunctionPaneContainerSubViewController *controller, const QRectF &bounds) const;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) const;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, const QRectF &bounds) const;
    void splitterHasBeenDraggedByDelta(FunctionPaneContainerViewSplitterView *splitter, qint64 delta) const;

private:
    FunctionPaneContainerView *containerView() const;

    BaseFunctionPaneController *m_pane;
    QString m_contentName;
    QString m_listName;
    QString m_splitterIdentifier;
    qint64 m_minimumOffset = listMinimumOffset;
    qint64 m_maximumOffset = listMaximumOffset;
};
