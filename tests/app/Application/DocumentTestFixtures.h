#pragma once

#include "tests/app/Application/ApplicationTestDoubles.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/MainWindow/MainWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

// The menu of that object name in the window's menu bar.
inline QMenu *menuOf(QWidget *window, const QString &name)
{
    QMenuBar *bar = window->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    return bar ? bar->findChild<QMenu *>(name) : nullptr;
}

// The program's document controller with one database open in its main window.
struct OpenDatabase
{
    explicit OpenDatabase(const QString &name = QStringLiteral("Tree"))
        : fixture(true)
    {
        fixture.controller->initKeyboardNavigation();
        path = databasesFolder() + QLatin1Char('/') + name + QStringLiteral(".kwvpkg");
        if (!QFileInfo::exists(path))
            makePackage(path, 2);
        fixture.controller->openDocumentWithContentsOfURL(path, true, {});
        document = fixture.controller->documentForURL(path);
        window = document ? document->mainWindow() : nullptr;
    }
    ControllerFixture fixture;
    QString path;
    QPointer<MyDocument> document;
    QPointer<MainWindow> window;
};
