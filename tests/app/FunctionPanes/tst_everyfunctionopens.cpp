#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/GeneratedFamilyTestData.h"

#include "app/Controls/GUIAnimations.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerControllerOuterPaneView.h"
#include "app/MainWindow/UnavailableFunctionPane.h"

#include "KinweaveCore/Registry/PaneCategory.h"
#include "KinweaveCore/Registry/PaneCategoryFunction.h"

#include "platform/UserDefaults.h"

#include <QtTest>

// Every function the window lists opens a pane that shows something: its own, or the page saying
// the function is not available yet. An empty pane is what a user must never meet.
class TestEveryFunctionOpens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void everyFunctionRowOpensAPaneThatShowsSomething()
    {
        EditorPaneTestDatabase db(
            QStringLiteral("EveryFunction"), [](ManagedObjectContext *c) { fillGeneratedFamily(c, 3); });
        QVERIFY(db.window);
        db.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(db.window));

        int unavailable = 0;
        for (const std::shared_ptr<PaneCategory> &category : db.window->allAvailablePaneCategories()) {
            for (PaneCategoryFunction *function : category->functions()) {
                const QString name = function->functionPaneDescription().functionPaneName();
                const bool built = ClassRegistry::canCreate<FunctionPaneClass>(name);
                if (!built)
                    QTest::ignoreMessage(QtWarningMsg,
                        QRegularExpression(QStringLiteral("^No Function Pane for Pane Name ") + name + '$'));
                db.window->selectFunctionWithIdentifier(function->functionIdentifier());
                const bool settled = db.waitUntil([&] {
                    BaseFunctionPaneController *pane = db.controller()->currentPaneController();
                    return pane && pane->functionPaneDescription().functionPaneName() == name
                        && !db.controller()->isDelayedAddPending()
                        && !db.controller()->areAnyPaneAnimationsInProgress();
                });
                QVERIFY2(settled, qPrintable(name));
                BaseFunctionPaneController *pane = db.controller()->currentPaneController();
                QWidget *content = pane->contentView();
                QVERIFY2(content && content->isVisible() && !content->size().isEmpty(), qPrintable(name));
                if (!built) {
                    ++unavailable;
                    auto *page = qobject_cast<PlaceholderPaneContentView *>(content);
                    QVERIFY2(qobject_cast<UnavailableFunctionPane *>(pane) && page, qPrintable(name));
                    // The page names the function and stays in its category.
                    QVERIFY2(page->subtitle().contains(function->title()), qPrintable(page->subtitle()));
                    QVERIFY(page->subTitleView() && page->subTitleView()->isVisible());
                    QCOMPARE(page->paneCategory(), category.get());
                    QCOMPARE(
                        FunctionPaneClass::displayTitle(pane->functionPaneDescription()), function->title());
                    if (unavailable == 1)
                        db.grab(QStringLiteral("function-not-available"));
                }
            }
        }
        // Every function of the registry has its pane by now; the page of one still to come is shown
        // for a made-up pane name in tst_navigationpath.
        QCOMPARE(unavailable, 0);
    }
};

KW_TEST_MAIN(TestEveryFunctionOpens)
#include "tst_everyfunctionopens.moc"
