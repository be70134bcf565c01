/*
 * Shows one of several tabs at a time below a strip of segments and relays selection between the
 * visible tab and a host. Installing tabs ends in updateInspector(), which first picks the tab
 * named in the preferences, or else the first one, and then applies the host's initial selection
 * to it. The delegate and the preferences owner are plain pointers: set them before installing
 * tabs, and keep them alive until teardown() drops them.
 */
#include "app/Lists/SegmentedInspectorView.h"

#include "app/Lists/ListsPreferenceKeys.h"

#include "app/Lists/SegmentedInspectorContentView.h"
#include "app/Lists/SegmentedInspectorSelectionView.h"
#include "app/Lists/SegmentedInspectorViewSelectionDelegateProtocol.h"

#include "platform/KeyValueCoding.h"

SegmentedInspectorView::SegmentedInspectorView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // The bar's rectangle below is worked out from width(), so the frame has to be applied first.
    setGeometry(frame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_selectionView = new SegmentedInspectorSelectionView(rectForSegmentedInspectorSelectionView(), this);
}

SegmentedInspectorView::~SegmentedInspectorView()
{
    teardown();
}

// Does its work once: after an explicit call, the second one from the destructor is turned away by
// m_tornDown.
void SegmentedInspectorView::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // Has to come first, since it reads m_selected and m_preferences, which are cleared further
    // down.
    storeSelectedSegmentedInspectorContentView();
    if (m_selectionView)
        m_selectionView->teardown();
    for (const QPointer<SegmentedInspectorContentView> &view : m_contentViews) {
        if (view)
            view->teardown();
    }
    m_contentViews.clear();
    m_selected = nullptr;
    m_preferences = nullptr;
    m_delegate = nullptr;
}

QList<SegmentedInspectorContentView *> SegmentedInspectorView::segmentedInspectorContentViews() const
{
    QList<SegmentedInspectorContentView *> views;
    for (const QPointer<SegmentedInspectorContentView> &view : m_contentViews) {
        if (view)
            views.append(view);
    }
    return views;
}

void SegmentedInspectorView::setSegmentedInspectorContentViews(
    const QList<SegmentedInspectorContentView *> &views)
{
    // The comparison covers order as well: the same tabs in a new order pass through, with none
    // torn down, and the visible tab is chosen again.
    const QList<SegmentedInspectorContentView *> previous = segmentedInspectorContentViews();
    if (views == previous)
        return;
    // Tabs that leave the inspector go with their lists.
    for (SegmentedInspectorContentView *view : previous) {
        if (views.contains(view))
            continue;
        if (view == m_selected) {
            // With m_selected cleared here, the later switch finds no old tab and carries no
            // selection over from the one being removed.
            view->hide();
            m_selected = nullptr;
        }
        view->teardown();
        view->deleteLater();
    }
    m_contentViews.clear();
    for (SegmentedInspectorContentView *view : views) {
        m_contentViews.append(view);
        if (view->parentWidget() != this) {
            view->setParent(this);
            // A child that was never explicitly hidden would be shown along with its parent, on
            // top of the chosen tab.
            view->hide();
        }
    }
    // A separate pass, so a tab that asks the inspector for its tabs from this call already finds
    // the full list.
    for (SegmentedInspectorContentView *view : views)
        view->didAddToSegmentedInspectorView(this);
    emit segmentedInspectorContentViewsChanged();
    updateInspector();
}

void SegmentedInspectorView::updateInspector()
{
    // The tab comes first because setSelectedObjects() acts on the visible one. An answer of
    // nullopt leaves the selection alone, while an empty list is passed on as a selection of
    // nothing.
    restoreSelectedSegmentedInspectorContentView();
    if (m_delegate) {
        if (const std::optional<QVariantList> objects =
                m_delegate->objectsToSelectInitiallyForSegmentedInspectorView(this))
            setSelectedObjects(*objects);
    }
    if (m_selectionView)
        m_selectionView->update();
}

SegmentedInspectorContentView *SegmentedInspectorView::selectedSegmentedInspectorContentView() const
{
    return m_selected;
}

// The selection moves along: with two persons selected in the old tab, the new one is asked to
// select the same two, and an empty selection is carried too. A null view just hides the old tab.
void SegmentedInspectorView::setSelectedSegmentedInspectorContentView(SegmentedInspectorContentView *view)
{
    if (view == m_selected)
        return;
    QPointer<SegmentedInspectorContentView> old = m_selected;
    QVariantList carried;
    if (old) {
        old->willDisappear();
        carried = old->selectedObjects();
        old->hide();
        old->didDisappear();
    }
    m_selected = view;
    if (view) {
        // Resizing reaches the visible tab alone, so a tab that was hidden may hold an outdated
        // size and is fitted before it appears.
        view->setGeometry(rectForSegmentedInspectorContentView());
        view->willAppear();
        view->show();
        view->didAppear();
        if (old)
            view->selectObjects(carried);
    }
    emit selectedSegmentedInspectorContentViewChanged();
}

QVariantList SegmentedInspectorView::selectedObjects() const
{
    return m_selected ? m_selected->selectedObjects() : QVariantList();
}

void SegmentedInspectorView::setSelectedObjects(const QVariantList &objects)
{
    if (m_selected)
        m_selected->selectObjects(objects);
}

void SegmentedInspectorView::segmentedInspectorContentViewDidSelectObjects(
    SegmentedInspectorContentView *, const QVariantList &objects)
{
    if (m_delegate)
        m_delegate->segmentedInspectorViewDidSelectObjects(this, objects);
}

void SegmentedInspectorView::segmentedInspectorContentViewDidDoubleClickObject(
    SegmentedInspectorContentView *, KeyValueCoding *object)
{
    if (m_delegate)
        m_delegate->segmentedInspectorViewDidDoubleClickObject(this, object);
}

bool SegmentedInspectorView::segmentedInspectorContentViewShouldAllowMultiSelection(
    SegmentedInspectorContentView *)
{
    return m_delegate && m_delegate->segmentedInspectorViewShouldAllowMultiSelection(this);
}

bool SegmentedInspectorView::segmentedInspectorContentViewShouldAllowEmptySelection(
    SegmentedInspectorContentView *)
{
    return m_delegate && m_delegate->segmentedInspectorViewShouldAllowEmptySelection(this);
}

QRect SegmentedInspectorView::rectForSegmentedInspectorSelectionView() const
{
    return QRect(0, 0, width(), segmentedInspectorSelectionViewHeight);
}

// At 100 by 100 the bar takes y 0 to 27 and the tab gets 72 pixels from y 28. Below a height of 28
// the result is 0 instead of negative.
QRect SegmentedInspectorView::rectForSegmentedInspectorContentView() const
{
    return QRect(0, segmentedInspectorSelectionViewHeight, width(),
        std::max(0, height() - segmentedInspectorSelectionViewHeight));
}

void SegmentedInspectorView::layoutSegmentedInspectorViewSubViews()
{
    if (m_selectionView)
        m_selectionView->setGeometry(rectForSegmentedInspectorSelectionView());
    if (m_selected)
        m_selected->setGeometry(rectForSegmentedInspectorContentView());
}

void SegmentedInspectorView::restoreSelectedSegmentedInspectorContentView()
{
    const QList<SegmentedInspectorContentView *> views = segmentedInspectorContentViews();
    if (views.isEmpty())
        return;
    // The first tab is the fallback for a missing owner, an empty stored value or an identifier
    // that matches no tab. When two tabs share an identifier, the earlier one wins.
    SegmentedInspectorContentView *chosen = views.first();
    if (m_preferences) {
        const QString stored = m_preferences
                                   ->valueForKey(QString::fromLatin1(
                                       ListsKeys::SegmentedInspectorView_SelectedContentViewIdentifier))
                                   .toString();
        for (SegmentedInspectorContentView *view : views) {
            if (!stored.isEmpty() && view->identifier() == stored) {
                chosen = view;
                break;
            }
        }
    }
    setSelectedSegmentedInspectorContentView(chosen);
}

void SegmentedInspectorView::storeSelectedSegmentedInspectorContentView()
{
    if (m_preferences && m_selected) {
        m_preferences->setValueForKey(m_selected->identifier(),
            QString::fromLatin1(ListsKeys::SegmentedInspectorView_SelectedContentViewIdentifier));
    }
}

void SegmentedInspectorView::resizeEvent(QResizeEvent *)
{
    layoutSegmentedInspectorViewSubViews();
}
