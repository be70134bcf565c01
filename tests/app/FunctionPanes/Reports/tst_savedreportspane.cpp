/*
 * Tests the pane that lists saved reports: their order, opening one in the editor, deleting with
 * and without a question, and what a read-only database still allows. The tests store reports with
 * keep(), then call openList() with the number of rows they expect, and after that work on the
 * table, buttons and menu. Opened editors collect in StandInReportEditor::opened, while message
 * boxes have to be waited for. The setting that silences the delete question lives in the user
 * defaults, so each new SavedReports clears it.
 */
#include "tests/app/FunctionPanes/Reports/ReportPaneTestDatabase.h"

#include "app/Application/Documents/MyDocument.h"
#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/FunctionPanes/Reports/SavedReportsPane.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/Entities/SavedReport.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/Widgets/WindowController.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>

using namespace ReportPaneTest;

namespace {

struct SavedReports : OpenReport
{
    // One test sets this key by ticking the box. Left in place, it would make a later deletion go
    // through without its question.
    SavedReports()
    {
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QLatin1String(SavedReportsPane::SuppressDeleteSavedReportAlertKey));
    }
    // A saved report of that many paragraphs, made that many days ago.
    SavedReport *keep(const QString &title, int paragraphs, int daysAgo) const
    {
        // The controller exists only to produce the data; the saved report keeps the serialised
        // form.
        ReportController controller;
        ReportElementList elements;
        // Each paragraph becomes one element, so the editor's element count tells which report was
        // opened.
        for (int i = 0; i < paragraphs; ++i)
            elements << std::make_shared<ReportTextElement>(ReportRichText(title, ReportTextRun()));
        controller.setReportElements(elements);
        auto *saved = context()->insertNew<SavedReport>();
        saved->setTitle(title);
        saved->setReportControllerData(controller.dataFromReportController());
        // Counted backwards from now, so a larger number of days makes an older report.
        saved->setCreationDate(QDateTime::currentDateTime().addDays(-daysAgo));
        return saved;
    }
    SavedReportsPane *list() const { return EditorPaneTestDatabase::pane<SavedReportsPane>(); }
    // Returns false if the pane does not open or does not reach exactly this number of rows in
    // time.
    bool openList(int rows) const
    {
        // Makes the reports just inserted known before the pane is opened and fills its list.
        context()->processPendingChanges();
        if (!openFunction(QStringLiteral("SavedReports")))
            return false;
        return waitUntil([this, rows] {
            // The pane and its array controller may not exist yet, so both are tested before the
            // row count is read. Waiting for the animations keeps later clicks from hitting a pane
            // that is still moving.
            return list() && list()->savedReportsArrayController()
                && list()->savedReportsArrayController()->rowCount() == rows
                && !controller()->areAnyPaneAnimationsInProgress();
        });
    }
    QList<SavedReport *> saved() const
    {
        return context()->objectsOfEntityAs<SavedReport>(SavedReport::entityNameOfClass());
    }
    // A member, so an editor can be opened at any time during the test.
    EditorRegistration editorRegistration;
    QMessageBox *openMessageBox() const { return visibleMessageBoxIn(window); }
};

} // namespace

class TestSavedReportsPane : public QObject
{
    Q_OBJECT
private slots:
    // Newest first; one opens in the editor by button or double click, two only enable removing, and
    // a double click below the rows opens nothing.
    void listsByDateAndOpensOneInTheEditor()
    {
        SavedReports db;
        QVERIFY(db.window);
        // The older report is inserted first, so a list in order of insertion would fail the
        // comparison below.
        db.keep(QStringLiteral("Older"), 3, 10);
        SavedReport *newer = db.keep(QStringLiteral("Newer"), 5, 1);
        QVERIFY(db.openList(2));
        SavedReportsPane *list = db.list();
        AquaSelectionContextualTableView *table = list->savedReportsTableView();
        QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("Newer"));
        QCOMPARE(table->model()->index(1, 0).data().toString(), QStringLiteral("Older"));
        QVERIFY(!table->model()->index(0, 1).data().toString().isEmpty());
        QVERIFY(!list->editButton()->isEnabled() && !list->removeButton()->isEnabled());
        db.grab(QStringLiteral("saved-reports"));

        table->selectAll();
        QVERIFY(list->removeButton()->isEnabled());
        QVERIFY(!list->editButton()->isEnabled());
        // The menu still offers editing; it opens nothing for two.
        QMenu *menu = list->menuForSelectedObjects({QVariant(1), QVariant(2)});
        QVERIFY(menu && menu->findChild<QAction *>(QStringLiteral("editReport")));
        menu->findChild<QAction *>(QStringLiteral("editReport"))->trigger();
        QVERIFY(StandInReportEditor::opened.isEmpty());

        // Below the rows.
        table->selectRow(0);
        // 20 pixels below the lower edge of the second row. The next check makes sure that this
        // point is still inside the viewport, where the table would receive the click.
        const int below = table->rowViewportPosition(1) + table->rowHeight(1) + 20;
        QVERIFY(below < table->viewport()->height());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(20, below));
        QVERIFY(StandInReportEditor::opened.isEmpty());

        // Selected again, since a click on the empty area may have cleared the selection.
        table->selectRow(0);
        QVERIFY(list->editButton()->isEnabled());
        QTest::mouseClick(list->editButton(), Qt::LeftButton);
        QCOMPARE(StandInReportEditor::opened.size(), 1);
        QCOMPARE(StandInReportEditor::opened.first()->savedReport, newer);
        QCOMPARE(StandInReportEditor::opened.first()->elementCount, 5);
        const QPoint older = table->visualRect(table->model()->index(1, 0)).center();
        // Moves the selection from the first row to the older report before the double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, older);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, older);
        // The list of opened editors keeps the first one, so the second opening makes two.
        QCOMPARE(StandInReportEditor::opened.size(), 2);
        QCOMPARE(StandInReportEditor::opened.last()->elementCount, 3);
        db.document->close();
    }

    // A saved report whose data no longer reads says so and opens nothing.
    void aDamagedSavedReportSaysSo()
    {
        SavedReports db;
        QVERIFY(db.window);
        SavedReport *damaged = db.keep(QStringLiteral("Damaged"), 2, 0);
        // The first 20 bytes stay, so there is data to read but not a whole report.
        damaged->setReportControllerData(damaged->reportControllerData().left(20));
        QVERIFY(db.openList(1));
        db.list()->savedReportsTableView()->selectRow(0);
        // Has to be announced before the click that causes the warning. Qt Test also fails the
        // test if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Report data not read")));
        QTest::mouseClick(db.list()->editButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        // The assignment inside the condition keeps the box found for the checks that follow.
        QVERIFY(OpenReport::waitUntil([&] { return (box = db.openMessageBox()) != nullptr; }));
        QVERIFY(box->informativeText().contains(QStringLiteral("Damaged")));
        QVERIFY(StandInReportEditor::opened.isEmpty());
        box->buttons().first()->click();
        // The failed opening must leave the damaged report in the database.
        QCOMPARE(db.saved().size(), 1);
    }

    // The box ticked and Cancel: nothing goes, and from then on Delete deletes without asking.
    void theDeleteQuestionCanBeSilenced()
    {
        SavedReports db;
        QVERIFY(db.window);
        db.keep(QStringLiteral("First"), 1, 2);
        db.keep(QStringLiteral("Second"), 1, 1);
        QVERIFY(db.openList(2));
        SavedReportsPane *list = db.list();
        list->savedReportsTableView()->selectRow(0);
        QTest::mouseClick(list->removeButton(), Qt::LeftButton);
        QMessageBox *question = nullptr;
        QVERIFY(OpenReport::waitUntil([&] { return (question = db.openMessageBox()) != nullptr; }));
        QVERIFY(question->checkBox());
        question->checkBox()->setChecked(true);
        // The button is found by its translated title, so the test does not depend on the
        // language.
        buttonTitled(question, L("CoreCommon", "_Common_CancelButton"))->click();
        QVERIFY(OpenReport::waitUntil([&] { return !db.openMessageBox(); }));
        QCOMPARE(db.saved().size(), 2);
        QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(
            QLatin1String(SavedReportsPane::SuppressDeleteSavedReportAlertKey)));
        // The first row holds the newest report, "Second", so "First" is the one that must be
        // left.
        list->savedReportsTableView()->selectRow(0);
        list->savedReportsTableView()->setFocus();
        QTest::keyClick(list->savedReportsTableView(), Qt::Key_Delete);
        QVERIFY(OpenReport::waitUntil([&db] { return db.saved().size() == 1; }));
        QVERIFY(!db.openMessageBox());
        QCOMPARE(db.saved().first()->title(), QStringLiteral("First"));
    }

    // Read-only: no remove button or menu item, Delete is swallowed; editing still opens.
    void aReadOnlyDatabaseKeepsItsSavedReports()
    {
        SavedReports db;
        QVERIFY(db.window);
        db.keep(QStringLiteral("Kept"), 2, 0);
        // The insertion is processed before the database becomes read-only.
        db.context()->processPendingChanges();
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        QVERIFY(db.openList(1));
        SavedReportsPane *list = db.list();
        // The button does not exist here at all, rather than being disabled.
        QVERIFY(!list->removeButton());
        list->savedReportsTableView()->selectRow(0);
        QMenu *menu = list->menuForSelectedObjects({QVariant(1)});
        QVERIFY(menu && !menu->findChild<QAction *>(QStringLiteral("removeReport")));
        list->savedReportsTableView()->setFocus();
        QTest::keyClick(list->savedReportsTableView(), Qt::Key_Delete);
        // A question that was merely queued gets its chance to appear, so that the check for no
        // message box means something.
        QCoreApplication::processEvents();
        QVERIFY(!db.openMessageBox());
        QCOMPARE(db.saved().size(), 1);
        QTest::mouseClick(list->editButton(), Qt::LeftButton);
        QCOMPARE(StandInReportEditor::opened.size(), 1);
        db.document->close();
    }
};

KW_TEST_MAIN(TestSavedReportsPane)
#include "tst_savedreportspane.moc"
