/*
 * Runs a report that fills the whole pane, with no list beside it. The first rebuild starts once
 * the pane has been added, and later ones follow changes to Scope objects, provided
 * observeScopeChanges() has been called. Teardown ends that observation.
 */
#include "app/FunctionPanes/Reports/BaseFullsizeReportFunctionPaneController.h"

#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"

#include "platform/Localization.h"

BaseFullsizeReportFunctionPaneController::BaseFullsizeReportFunctionPaneController(
    const FunctionPaneDescription &description)
    : BaseReportFunctionPaneController(description)
{
}

BaseFullsizeReportFunctionPaneController::~BaseFullsizeReportFunctionPaneController()
{
    // Called from a destructor, this reaches no subclass override, since the subclass part is
    // already gone.
    teardown();
}

QString BaseFullsizeReportFunctionPaneController::displayNameOfRowWithDescription(
    const ReportPaneRow *row, const FunctionPaneDescription &)
{
    return row ? L(row->titleTable, row->titleKey) : QString();
}

ReportView *BaseFullsizeReportFunctionPaneController::reportView() const
{
    return m_reportViewContainerView ? m_reportViewContainerView->reportView() : nullptr;
}

bool BaseFullsizeReportFunctionPaneController::manuallyCreateContentView()
{
    m_reportViewContainerView = new ReportViewContainerView;
    m_reportViewContainerView->resize(300, 300);
    setContentView(m_reportViewContainerView);
    return true;
}

void BaseFullsizeReportFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseReportFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    startRebuild();
}

void BaseFullsizeReportFunctionPaneController::observeScopeChanges()
{
    ManagedObjectContext *context = functionPaneDescription().managedObjectContext();
    // A live connection makes a repeated call return here; a second one would run the handler
    // twice for each change. Without a context nothing is stored, so a later call can still
    // connect.
    if (!context || m_contextConnection)
        return;
    m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
        &BaseFullsizeReportFunctionPaneController::managedObjectContextDidChange);
}

// Returns at the first Scope found, so one notification starts at most one rebuild: two updated
// scopes and one deleted scope still give a single startRebuild().
void BaseFullsizeReportFunctionPaneController::managedObjectContextDidChange(const ObjectsChange &change)
{
    auto isScope = [](const ManagedObject *object) {
        return object && object->isKindOfEntity(QStringLiteral("Scope"));
    };
    // Here the objects are the keys of a map, while the other two collections hold them directly.
    for (auto it = change.updated.cbegin(); it != change.updated.cend(); ++it)
        if (isScope(it.key()))
            return startRebuild();
    for (const ManagedObject *object : change.deleted)
        if (isScope(object))
            return startRebuild();
    for (const ManagedObject *object : change.inserted)
        if (isScope(object))
            return startRebuild();
}

void BaseFullsizeReportFunctionPaneController::teardown()
{
    // Disconnects first, so that no change arriving during the base teardown can start a rebuild.
    // Disconnecting an empty or already closed connection does nothing.
    disconnect(m_contextConnection);
    BaseReportFunctionPaneController::teardown();
}
