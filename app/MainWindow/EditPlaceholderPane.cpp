/*
 * Fills the Edit overview in one of two forms, depending on whether the managed object context
 * holds a person. Configuring the view records which form was shown, and the context's change
 * signal, connected once the pane has been added, compares that record with the present state and
 * configures again only when the two differ.
 */
#include "app/MainWindow/EditPlaceholderPane.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

// The registered name is the spelling of the class itself, so renaming the class changes the name
// a pane description must carry to find it.
KW_REGISTER_FUNCTION_PANE(EditPlaceholderPane)

namespace {
inline constexpr char InteractiveTreeFunctionIdentifier[] = "InteractiveTree";
} // namespace

QString EditPlaceholderPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_EditFunctionsPlaceholder");
}

void EditPlaceholderPane::configurePlaceholderPaneContentView(PlaceholderPaneContentView *view)
{
    view->setPaneCategory(paneCategoryAtIndex(0));
    ManagedObjectContext *context = managedObjectContext();
    // A missing context counts as an empty tree and gets the welcome form. Both branches set
    // subtitle and focus, since the same view may be switched from one form to the other.
    if (context && context->anyPersonInContext()) {
        view->setPaneCategoryFunctionsIdentifierToFocus({});
        view->setSubtitle(QString());
        m_didNotContainAnyPersons = false;
    } else {
        view->setSubtitle(L("CoreFunctionPaneNames", "_EditPlaceholderPane_NewTreeWelcomeMessage"));
        view->setPaneCategoryFunctionsIdentifierToFocus(
            {QString::fromLatin1(InteractiveTreeFunctionIdentifier)});
        m_didNotContainAnyPersons = true;
    }
}

void EditPlaceholderPane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionsPlaceholderPaneController::pathPaneContainerControllerDidFinishAddingPane();
    // The welcome page gives way to the plain overview once the tree has its first person.
    if (ManagedObjectContext *context = managedObjectContext(); context && !m_contextConnection)
        m_contextConnection = connect(
            context, &ManagedObjectContext::objectsDidChange, this, &EditPlaceholderPane::databaseDidChange);
}

void EditPlaceholderPane::databaseDidChange()
{
    ManagedObjectContext *context = managedObjectContext();
    const bool hasPersons = context && context->anyPersonInContext();
    // Equal values mean the form is out of date: true and true is a welcome page whose tree now
    // has a person, false and false an overview whose last person has gone.
    if (placeholderPaneContentView() && m_didNotContainAnyPersons == hasPersons)
        configurePlaceholderPaneContentView(placeholderPaneContentView());
}

void EditPlaceholderPane::teardown()
{
    disconnect(m_contextConnection);
    // Clearing the handle lets the guard in pathPaneContainerControllerDidFinishAddingPane connect
    // anew.
    m_contextConnection = {};
    BaseFunctionsPlaceholderPaneController::teardown();
}
