/*
 * Gives the tile its fixed title and icon on the first update() and keeps them on later ones,
 * since they are filled in only while empty. One click asks the shared document controller for a
 * new document, and does nothing without a controller.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesCreateTreeFileView.h"

#include "app/Application/Documents/MyDocumentController.h"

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
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->newDocument();
}
