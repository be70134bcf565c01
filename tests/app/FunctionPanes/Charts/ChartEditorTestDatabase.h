/*
 * Opens a test pedigree in its main window and clicks through to the chart editor, for tests that
 * start there. openChartsFunction selects the charts category and one function, editAncestorChart
 * builds on it by pressing the pane's edit button, and editor finds the resulting window
 * controller in the document. Each step waits for the event loop, since panes and windows appear
 * later than the click that asks for them.
 */
#pragma once

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/PedigreeTestData.h"

#include "app/FunctionPanes/Charts/AncestorDiagramPane.h"
#include "app/FunctionPanes/Charts/DiagramEditWindowController.h"
#include "app/MainWindow/MainWindowToolbarCategorySegmentedControl.h"

#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramPersonBoxObject.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace chartEditorTests {
// Runs up to 300 rounds of 10 ms, about three seconds. The condition is tested before each round
// and again for the result, so it must bear repeated calls.
inline bool waitUntil(const std::function<bool()> &condition)
{
    for (int i = 0; i < 300 && !condition(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

inline QList<DiagramPersonBoxObject *> boxesOf(const DiagramObjectsContainer *container)
{
    QList<DiagramPersonBoxObject *> boxes;
    for (BaseDiagramObject *object : container->objects()) {
        if (auto *box = qobject_cast<DiagramPersonBoxObject *>(object))
            boxes << box;
    }
    return boxes;
}

// A four-generation pedigree open in its main window, with the way to its charts and their editor.
struct OpenPedigree : EditorPaneTestDatabase
{
    explicit OpenPedigree(const QString &name = QStringLiteral("ChartEditor"))
        : EditorPaneTestDatabase(name, [](ManagedObjectContext *c) { fillFourGenerationPedigree(c); })
    {
    }
    bool openChartsFunction(const QString &identifier) const
    {
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        auto *categories = window->paneCategorySegmentedControl();
        QTest::mouseClick(categories, Qt::LeftButton, {}, categories->rectOfSegment(1).center());
        waitUntil([this] { return EditorPaneTestDatabase::pane<BaseFunctionPaneController>() != nullptr; });
        return openFunction(identifier);
    }
    DiagramEditWindowController *editor() const
    {
        for (QObject *controller : document->windowControllers()) {
            if (auto *editor = qobject_cast<DiagramEditWindowController *>(controller))
                return editor;
        }
        return nullptr;
    }
    // Charts ▸ Ancestor Chart ▸ Edit.
    DiagramEditWindowController *editAncestorChart() const
    {
        if (!openChartsFunction(QStringLiteral("AncestorDiagram")))
            return nullptr;
        // The order guards the pointers: pane, container and button are each tested before use.
        // Running animations must end too, so that the click meets a settled pane.
        if (!waitUntil([this] {
                auto *p = pane<AncestorDiagramPane>();
                return p && p->objectsContainer() && !boxesOf(p->objectsContainer()).isEmpty()
                    && p->editButton() && p->editButton()->isEnabled()
                    && !controller()->areAnyPaneAnimationsInProgress();
            }))
            return nullptr;
        QTest::mouseClick(pane<AncestorDiagramPane>()->editButton(), Qt::LeftButton);
        waitUntil([this] { return editor() && editor()->window()->isVisible(); });
        DiagramEditWindowController *opened = editor();
        // Null means that no editor appeared in time or that its window was never exposed.
        return opened && QTest::qWaitForWindowExposed(opened->window()) ? opened : nullptr;
    }
};
} // namespace chartEditorTests

using chartEditorTests::boxesOf;
using chartEditorTests::OpenPedigree;
using chartEditorTests::waitUntil;
