/*
 * Puts the status view into a floating widget and keeps the two at the same size. The constructor
 * gives the controller its window for error sheets, installs the view as content and then attaches
 * delegate and controller, in that order. From then on each size the view reports goes to
 * resizeToSize.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"

#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(
    FamilySearchPersonStatusViewWidget, BaseFloatingWidget, FamilySearchPersonStatusController *, QWidget *)

FamilySearchPersonStatusViewWidget::FamilySearchPersonStatusViewWidget(
    FamilySearchPersonStatusController *controller, QWidget *windowForSheets, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_controller(controller)
    , m_windowForSheets(windowForSheets)
{
    setObjectName(QStringLiteral("FamilySearchPersonStatusViewWidget"));
    // A null controller is accepted: this call is skipped and the view simply gets null below.
    if (controller)
        controller->setWindowForFamilySearchErrorSheets(windowForSheets);
    // 750 by 300 is just the starting size; it lasts until a sub-view brings its own.
    m_statusView = new FamilySearchPersonStatusView(windowForSheets, QRect(0, 0, 750, 300));
    setContentViewSpacing(0);
    setContentView(m_statusView);
    // The view follows the controller once it is the content, so the first size reaches the popover.
    m_statusView->setFamilySearchPersonStatusViewDelegate(this);
    m_statusView->setFamilySearchPersonStatusController(controller);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchPersonStatusViewWidget"));
}

FamilySearchPersonStatusViewWidget::~FamilySearchPersonStatusViewWidget()
{
    if (m_statusView) {
        // The delegate goes first, so that detaching the controller can't call back into this
        // half-destroyed object.
        m_statusView->setFamilySearchPersonStatusViewDelegate(nullptr);
        m_statusView->setFamilySearchPersonStatusController(nullptr);
    }
}

void FamilySearchPersonStatusViewWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    if (m_statusView)
        resizeToSize(m_statusView->size());
}

void FamilySearchPersonStatusViewWidget::familySearchPersonStatusViewDidChangeSizeTo(
    FamilySearchPersonStatusView *, const QSize &size)
{
    // The container lays the view out in its middle at that size.
    resizeToSize(size);
}
