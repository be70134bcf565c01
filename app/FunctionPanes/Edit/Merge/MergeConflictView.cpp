/*
 * Shows one merge conflict as a full-page child view and lends that view's buttons to the
 * surrounding wizard. The child is built in the constructor and follows every resize. After
 * teardown it is gone, so the button list comes back empty and resizing does nothing.
 */
#include "app/FunctionPanes/Edit/Merge/MergeConflictView.h"

#include "app/MainWindow/ConflictResolutionControllerMacUserInterfaceConflictView.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(
    MergeConflictView, MergeContentView, QRect, ConflictResolutionControllerConflict *, MergeController *)

MergeConflictView::MergeConflictView(
    const QRect &frame, ConflictResolutionControllerConflict *conflict, MergeController *controller)
    : MergeContentView(frame, controller)
    , m_conflict(conflict)
{
    setObjectName(QStringLiteral("MergeConflictView"));
    setupSubviews();
}

MergeConflictView::~MergeConflictView()
{
    MergeConflictView::teardown();
}

void MergeConflictView::setupSubviews()
{
    // No presenting sheet and no Cancel of its own: the wizard's bar holds the buttons and Cancel.
    m_conflictView = new ConflictResolutionControllerMacUserInterfaceConflictView(
        rect(), m_conflict, nullptr, false, true, this);
    m_conflictView->show();
    layoutSubviews();
}

void MergeConflictView::layoutSubviews()
{
    // The view is placed by hand, outside the base page's layout, so that layout's margins don't
    // inset it.
    if (m_conflictView)
        m_conflictView->setGeometry(rect());
}

void MergeConflictView::resizeEvent(QResizeEvent *event)
{
    MergeContentView::resizeEvent(event);
    layoutSubviews();
}

QList<QAbstractButton *> MergeConflictView::rightAlignedBottomButtons() const
{
    return m_conflictView ? m_conflictView->conflictResolutionButtons() : QList<QAbstractButton *>();
}

void MergeConflictView::teardown()
{
    // The null check lets the destructor repeat an earlier teardown. Deletion is deferred to the
    // event loop, so a signal handler still running inside the view can return first.
    if (m_conflictView) {
        m_conflictView->teardown();
        m_conflictView->hide();
        m_conflictView->deleteLater();
        m_conflictView = nullptr;
    }
    m_conflict = nullptr;
    MergeContentView::teardown();
}
