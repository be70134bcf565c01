/*
 * Connects a report with the list whose chosen object is its subject. Questions about geometry go
 * on to m_layout and questions about the subject to m_selection, so little is decided here. A
 * choice in the list enters through the selection callback, passes to m_selection and can come
 * back as a scroll request and a rebuild. The sub views are found by name in the content view, so
 * their accessors can return null until the container exists and holds them.
 */
#include "app/FunctionPanes/Reports/BaseSubjectSelectReportFunctionPaneController.h"

#include "app/FunctionPanes/Reports/PersonSelectReportFunctionPaneControllerDiagram.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"

#include "KinweaveCore/Reports/ReportController.h"

#include "platform/Localization.h"

namespace K = ReportPaneKeys;

// The layout gets the names of both sub views, and they must be the ones that
// subViewControllerClassNames returns. Both read kind.listName, which keeps them in step.
BaseSubjectSelectReportFunctionPaneController::BaseSubjectSelectReportFunctionPaneController(
    const FunctionPaneDescription &description, const ListSubjectSelection::Kind &kind,
    const QString &splitterIdentifier, QList<ListSubjectSelection::Fallback> fallbacks)
    : BaseReportFunctionPaneController(description)
    , m_layout(this, QString::fromLatin1(K::ReportSubViewControllerName), kind.listName, splitterIdentifier)
    , m_selection(this, kind, std::move(fallbacks))
{
}

// teardown() uses m_selection, which is already destroyed when the base destructor runs, so it has
// to be called here. During destruction the call reaches this class's version, not an override in
// a derived pane.
BaseSubjectSelectReportFunctionPaneController::~BaseSubjectSelectReportFunctionPaneController()
{
    teardown();
}

// A null row gives an empty title. With the title "Descendants" and the subject "Anna" the result
// is "Descendants Anna"; without a subject it is the title alone.
QString BaseSubjectSelectReportFunctionPaneController::displayNameOfRow(
    const ReportPaneRow *row, const QString &subjectName)
{
    const QString title = row ? L(row->titleTable, row->titleKey) : QString();
    return subjectName.isEmpty() ? title
                                 : Localization::format(QStringLiteral("%@ %@"), {title, subjectName});
}

// MARK: content and layout

bool BaseSubjectSelectReportFunctionPaneController::manuallyCreateContentView()
{
    // reportSubViewController casts the content view to this type, so another kind of view here
    // would make the report unreachable.
    auto *view = new FunctionPaneContainerView;
    view->resize(300, 300);
    view->setFunctionPaneController(this);
    setContentView(view);
    return true;
}

QStringList BaseSubjectSelectReportFunctionPaneController::subViewControllerClassNames() const
{
    return {QString::fromLatin1(K::ReportSubViewControllerName), m_selection.kind().listName};
}

QString BaseSubjectSelectReportFunctionPaneController::subViewControllerNameToAttachBottomButtonBarTo() const
{
    // The report's bar runs under the report, not under the list.
    return QString::fromLatin1(K::ReportSubViewControllerName);
}

// Null if there is no content view yet, if it is not a container, or if the container has no sub
// view of that name and type.
PersonSelectReportFunctionPaneControllerDiagram *
BaseSubjectSelectReportFunctionPaneController::reportSubViewController() const
{
    auto *container = qobject_cast<FunctionPaneContainerView *>(contentView());
    return container ? qobject_cast<PersonSelectReportFunctionPaneControllerDiagram *>(
               container->functionPaneSubViewControllerWithName(
                   QString::fromLatin1(K::ReportSubViewControllerName)))
                     : nullptr;
}

// The base class's commands reach the report through this hook and treat null as a report with
// nothing in it.
ReportView *BaseSubjectSelectReportFunctionPaneController::reportView() const
{
    PersonSelectReportFunctionPaneControllerDiagram *report = reportSubViewController();
    return report ? report->reportView() : nullptr;
}

SectionedListSubViewController *
BaseSubjectSelectReportFunctionPaneController::sectionedListSubViewController() const
{
    return m_selection.listSubViewController();
}

QRectF BaseSubjectSelectReportFunctionPaneController::rectOfSubViewController(
    BaseFunctionPaneContainerSubViewController *controller, const QRectF &forBounds,
    FunctionPaneContainerView *)
{
    return m_layout.rectOfSubViewController(controller, forBounds);
}

QList<FunctionPaneContainerViewSplitterView *>
BaseSubjectSelectReportFunctionPaneController::subViewControllerSplittersForBounds(const QRectF &bounds)
{
    return m_layout.subViewControllerSplittersForBounds(bounds);
}

// The two limit pointers are ignored, so their targets keep the values that the caller gave them.
qint64 BaseSubjectSelectReportFunctionPaneController::positionOfSplitter(
    FunctionPaneContainerViewSplitterView *splitter, qint64 *, qint64 *, const QRectF &inBounds,
    FunctionPaneContainerView *)
{
    return m_layout.positionOfSplitter(splitter, inBounds);
}

void BaseSubjectSelectReportFunctionPaneController::splitterHasBeenDraggedByDelta(
    FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &)
{
    m_layout.splitterHasBeenDraggedByDelta(splitter, delta);
}

// MARK: the chosen subject

void BaseSubjectSelectReportFunctionPaneController::segmentedInspectorViewDidSelectObjects(
    SegmentedInspectorView *, const QVariantList &objects)
{
    ReportView *view = reportView();
    // Tells m_selection whether there is a report on screen already; a view without elements does
    // not count as one.
    const bool reportShown = view && !view->reportController()->reportElements().isEmpty();
    // The selection decides whether the choice is a new subject. The two callbacks supply what it
    // cannot do itself: asking the view to scroll and starting the rebuild.
    m_selection.didSelectObjects(
        objects, reportShown,
        [view](ManagedObject *) {
            // A part of the report the user is to be brought back to wins over the top.
            if (view && view->getRectToScrollToVisibleAfterNextRelayout().isNull())
                view->scrollToTopAfterNextRelayout();
        },
        [this] { startRebuild(); });
}

std::optional<QVariantList>
BaseSubjectSelectReportFunctionPaneController::objectsToSelectInitiallyForSegmentedInspectorView(
    SegmentedInspectorView *)
{
    return m_selection.objectsToSelectInitially();
}

bool BaseSubjectSelectReportFunctionPaneController::canUpdateWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    return m_selection.canUpdateWithFunctionPaneDescription(description);
}

void BaseSubjectSelectReportFunctionPaneController::updateWithFunctionPaneDescription(
    const FunctionPaneDescription &description)
{
    // The base update is passed in as a callback so that m_selection controls when it runs. The
    // callback holds description by reference and so must run before this method returns. The
    // qualified name reaches the base version; a plain call would come back to this override.
    m_selection.updateWithFunctionPaneDescription(description, [this, &description] {
        BaseReportFunctionPaneController::updateWithFunctionPaneDescription(description);
    });
}

void BaseSubjectSelectReportFunctionPaneController::updateWithHandoffUserInformation(
    const QVariantMap &userInfo)
{
    m_selection.updateWithHandoffUserInformation(userInfo);
}

// Also run by the destructor. The last subject is forgotten before the base class takes the report
// down, so it is no longer kept as the subject of a rebuild.
void BaseSubjectSelectReportFunctionPaneController::teardown()
{
    m_selection.forgetLastSubject();
    BaseReportFunctionPaneController::teardown();
}
