/*
 * A tile that starts the document controller's GEDCOM import when clicked; update() gives it a
 * title and icon.
 */
#include "app/Application/WelcomeWindowDatabasesImportTreeFileView.h"

#include "app/Application/MyDocumentController.h"

#include "app/Controls/ApplicationTexts.h"

#include <QLabel>

WelcomeWindowDatabasesImportTreeFileView::WelcomeWindowDatabasesImportTreeFileView(
    const QRect &frame, WelcomeWindowDatabasesView *databasesView)
    : WelcomeWindowDatabasesBaseIconTitleFileView(frame, databasesView)
{
}

void WelcomeWindowDatabasesImportTreeFileView::update()
{
    WelcomeWindowDatabasesBaseIconTitleFileView::update();
    // Only an empty name is filled, so one set earlier survives repeated updates.
    if (name().isEmpty())
        setName(ApplicationTexts::mainTableText(QStringLiteral("_WelcomeWindow_ImportTreeTitle")));
    // Drawn once, at the view's size at that moment; later updates keep that image.
    if (iconImageView()->image().isNull())
        iconImageView()->setImage(
            vectorIconNamed(QStringLiteral("WelcomeWindowImportTreeIcon"), iconImageView()->size()));
}

void WelcomeWindowDatabasesImportTreeFileView::didClickView()
{
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->importGedcomFile();
}
