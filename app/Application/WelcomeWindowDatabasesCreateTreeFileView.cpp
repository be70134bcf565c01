/*
 * A tile that asks the document controller for a new document when clicked, its title and icon
 * being filled in by update().
 */
#include "app/Application/WelcomeWindowDatabasesCreateTreeFileView.h"

#include "app/Application/MyDocumentController.h"

WelcomeWindowDatabasesCreateTreeFileView::WelcomeWindowDatabasesCreateTreeFileView(
    const QRect &frame, WelcomeWindowDatabasesView *databasesView)
    : WelcomeWindowDatabasesBaseIconTitleFileView(frame, databasesView)
{
}

void WelcomeWindowDatabasesCreateTreeFileView::update()
{
    WelcomeWindowDatabasesBaseIconTitleFileView::update();
    fillEmptyNameAndIcon(
        QStringLiteral("_WelcomeWindow_CreateNewTreeTitle"), QStringLiteral("WelcomeWindowCreateTreeIcon"));
}

void WelcomeWindowDatabasesCreateTreeFileView::didClickView()
{
    // Without a shared controller the click does nothing.
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->newDocument();
}
