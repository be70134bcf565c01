#include "app/Application/WelcomeWindowDatabasesCreateTreeFileView.h"

#include "app/Application/MyDocumentController.h"

#include "app/Controls/ApplicationTexts.h"

#include <QLabel>

WelcomeWindowDatabasesCreateTreeFileView::WelcomeWindowDatabasesCreateTreeFileView(
    const QRect &frame, WelcomeWindowDatabasesView *databasesView)
    : WelcomeWindowDatabasesBaseIconTitleFileView(frame, databasesView)
{
}

void WelcomeWindowDatabasesCreateTreeFileView::update()
{
    WelcomeWindowDatabasesBaseIconTitleFileView::update();
    if (name().isEmpty())
        setName(ApplicationTexts::mainTableText(QStringLiteral("_WelcomeWindow_CreateNewTreeTitle")));
    if (iconImageView()->image().isNull())
        iconImageView()->setImage(
            vectorIconNamed(QStringLiteral("WelcomeWindowCreateTreeIcon"), iconImageView()->size()));
}

void WelcomeWindowDatabasesCreateTreeFileView::didClickView()
{
    if (MyDocumentController *controller = MyDocumentController::sharedDocumentController())
        controller->newDocument();
}
