/*
 * Divides a pane between a content part and a list at its right, with a draggable line between
 * them. The only state a drag leaves is an offset from the list's standard width, kept in the
 * splitter's userInfo. splitterHasBeenDraggedByDelta() writes it, and the position and rectangle
 * methods read it back. While the list is hidden there is no splitter and the content takes the
 * whole bounds.
 */
#include "app/MainWindow/ListBesideContentLayout.h"

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"

#include <algorithm>

ListBesideContentLayout::ListBesideContentLayout(
    BaseFunctionPaneController *pane, QString contentName, QString listName, QString splitterIdentifier)
    : m_pane(pane)
    , m_contentName(std::move(contentName))
    , m_listName(std::move(listName))
    , m_splitterIdentifier(std::move(splitterIdentifier))
{
}

FunctionPaneContainerView *ListBesideContentLayout::containerView() const
{
    return qobject_cast<FunctionPaneContainerView *>(m_pane->contentView());
}

// A pane whose content view is missing or of another class counts as having no visible list.
bool ListBesideContentLayout::isListVisible() const
{
    FunctionPaneContainerView *container = containerView();
    return container && !container->isSubViewControllerHidden(m_listName);
}

// No splitter or no stored entry gives 0, which means the standard width.
qint64 ListBesideContentLayout::splitterOffset(const FunctionPaneContainerViewSplitterView *splitter)
{
    return splitter ? splitter->userInfo().toMap().value(QString::fromLatin1(offsetKey)).toLongLong() : 0;
}

// Example: for bounds 1000 wide, a standard width of 250 and an offset of -30, the position is
// 720. The list then gets 1000 - 720 - 1 = 279, the 1 being the line. A negative offset widens the
// list.
qint64 ListBesideContentLayout::listSplitterPosition(const QRectF &bounds) const
{
    FunctionPaneContainerView *container = containerView();
    const FunctionPaneContainerViewSplitterView *splitter =
        container ? container->splitterForIdentifier(m_splitterIdentifier) : nullptr;
    return qint64(bounds.width() - listStandardWidth + splitterOffset(splitter));
}

QRectF ListBesideContentLayout::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &bounds) const
{
    if (!controller)
        return QRectF();
    // The class name must match exactly, so a subclass with its own Q_OBJECT is a different part
    // and gets an empty rectangle.
    const QString name = QString::fromLatin1(controller->metaObject()->className());
    const bool listVisible = isListVisible();
    if (name == m_contentName)
        return listVisible ? QRectF(bounds.x(), bounds.y(), listSplitterPosition(bounds), bounds.height())
                           : bounds;
    if (name == m_listName) {
        if (listVisible) {
            const qint64 left = listSplitterPosition(bounds);
            return QRectF(left + 1, bounds.y(), bounds.width() - left - 1, bounds.height());
        }
        // A hidden list waits just beyond the right edge and keeps its present width.
        QWidget *view = controller->contentView();
        return QRectF(bounds.x() + bounds.width(), bounds.y(), view ? view->width() : 0, bounds.height());
    }
    return QRectF();
}

QList<FunctionPaneContainerViewSplitterView *> ListBesideContentLayout::subViewControllerSplittersForBounds(
    const QRectF &) const
{
    if (!isListVisible())
        return {};
    auto *splitter = new FunctionPaneContainerViewSplitterView(
        m_splitterIdentifier, FunctionPaneContainerViewSplitterView::Vertical, m_pane);
    if (FunctionPaneContainerView *container = containerView())
        if (BaseFunctionPaneContainerSubViewController *list =
                container->functionPaneSubViewControllerWithName(m_listName))
            splitter->setAttachedSubViewControllerForVisualization(list);
    // The list's left edge is the dividing line, so the splitter is drawn there even while the
    // list's frame moves.
    splitter->setAttachedSubViewControllerRectEdgeForVisualization(
        FunctionPaneContainerViewSplitterView::MinXEdge);
    return {splitter};
}

// Reads the offset from the given splitter, so the container need not know it yet. The formula
// must stay the same as in listSplitterPosition(), or the line and the parts would separate. Other
// splitters get -1.
qint64 ListBesideContentLayout::positionOfSplitter(
    FunctionPaneContainerViewSplitterView *splitter, const QRectF &bounds) const
{
    if (splitter && splitter->identifier() == m_splitterIdentifier)
        return qint64(bounds.width() - listStandardWidth + splitterOffset(splitter));
    return -1;
}

void ListBesideContentLayout::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta) const
{
    if (!splitter || splitter->identifier() != m_splitterIdentifier)
        return;
    // The delta adds to the stored offset. With limits -100 and 50, an offset of 40 dragged by 30
    // ends at 50.
    const qint64 offset = std::clamp(splitterOffset(splitter) + delta, m_minimumOffset, m_maximumOffset);
    splitter->setUserInfo(QVariantMap {{QString::fromLatin1(offsetKey), offset}});
}
