#pragma once

#include "app/MainWindow/AvailableFunctionsBarView.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerControllerOuterPaneView.h"
#include "app/MainWindow/PathPaneContainerWindow.h"

#include <QEventLoop>
#include <QTimer>

// A path window of 1000 × 700 with its controller, function bar (offering categories) and an empty
// path, shown.
struct PathWindowFixture
{
    explicit PathWindowFixture(const PaneCategoryList &categories = {})
    {
        bar = new AvailableFunctionsBarView(&window);
        bar->hide();
        bar->setAvailablePaneCategories(categories);
        window.setAvailableFunctionsBarView(bar);
        host = new QWidget;
        window.setCentralWidget(host);
        window.resize(1000, 700);
        controller = new PathPaneContainerController(&window);
        controller->addAsSubViewToContainerView(host);
        controller->setFunctionPaneDescriptionContainer(new FunctionPaneDescriptionsContainer);
        window.show();
    }

    FunctionPaneDescriptionsContainer *path() const { return controller->functionPaneDescriptionContainer(); }
    PathPaneContainerControllerOuterPaneView *outer() const { return controller->currentOuterPaneView(); }
    // The outer views on screen.
    QList<PathPaneContainerControllerOuterPaneView *> shownOuterViews() const
    {
        QList<PathPaneContainerControllerOuterPaneView *> shown;
        for (auto *view : controller->contentView()->findChildren<PathPaneContainerControllerOuterPaneView *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (view->isVisible())
                shown.append(view);
        }
        return shown;
    }

    PathPaneContainerWindow window;
    AvailableFunctionsBarView *bar = nullptr;
    QWidget *host = nullptr;
    PathPaneContainerController *controller = nullptr;
};

// Runs the event loop as the program does, so it also reaches the moment it is about to wait.
inline void spinEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
