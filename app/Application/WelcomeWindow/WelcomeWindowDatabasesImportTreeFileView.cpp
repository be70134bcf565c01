/*
 * Import tile of the welcome window: it gives the base tile a title and icon and hands a click to
 * the shared document controller.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesImportTreeFileView.h"

#include "app/Application/Documents/MyDocumentController.h"

WelcomeWindowDatabasesImportTreeFileView::WelcomeWindowDatabasesImportTreeFileView(
    const QRect &frame, WelcomeWindowDatabasesView *databasesView)
    : WelcomeWindowDatabasesBaseIconTitleFileView(frame, databasesView)
{
}

void WelcomeWindowDatabasesImportTreeFileView::update()
{
    WelcomeWindowDatabasesBaseIconTitleFileView::update();
    fillEmptyNameAndIcon(
        QStringLiteral("_WelcomeWindow_ImportTreeTitle"), QStringLiteral("WelcomeWindowImportTreeIcon"));
}

// Does nothing without a shared controller. The header's empty double-click override leaves the
// import to this single click.
void WelcomeWindowDatabasesImportTreeFileView::didClickView()
{
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->importGedcomFile();
}
