#include "tests/app/Application/DocumentTestFixtures.h"
#include "tests/support/TestSupport.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/Merge/MergeConflictView.h"
#include "app/FunctionPanes/Edit/Merge/MergeFailedView.h"
#include "app/FunctionPanes/Edit/Merge/MergeFinishedView.h"
#include "app/FunctionPanes/Edit/Merge/MergeImportGedcomProgressView.h"
#include "app/FunctionPanes/Edit/Merge/MergeProgressView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLDropFileView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectGedcomMediaFolderURLView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectMergeModeView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSheet.h"
#include "app/MainWindow/ConflictResolutionControllerMacUserInterfaceConflictView.h"

#include "KinweaveCore/Merge/MergeController.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/ResponderChain.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
const QUuid annaUuid = QUuid::fromString(QStringLiteral("{0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a}"));

Person *addPerson(
    ManagedObjectContext *context, const char *first, const char *last, int gender, const char *birth)
{
    Person *p = context->createNewPerson();
    p->setFirstName(QString::fromUtf8(first));
    p->setLastName(QString::fromUtf8(last));
    p->setGender(gender);
    if (*birth)
        p->setBirthDate(QString::fromUtf8(birth));
    return p;
}

// What the tests compare before a merge and after its undo: each person with its events.
QStringList contentsOf(ManagedObjectContext *context)
{
    QStringList lines;
    for (Person *person : context->allPersonsInContext()) {
        QStringList events;
        for (PersonEvent *event : person->events())
            events << event->date();
        events.sort();
        lines << person->firstName() + QLatin1Char(' ') + person->lastName() + QLatin1Char(':')
                + events.join(QLatin1Char(','));
    }
    lines.sort();
    return lines;
}

void screenshot(QWidget *window, const char *name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && window)
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/merge-") + QLatin1String(name)
            + QStringLiteral(".png"));
}

QAction *mergeItem(QWidget *window)
{
    QMenu *edit = menuOf(window, QStringLiteral("EditMenu"));
    QList<QMenu *> menus = edit ? QList<QMenu *> {edit} : window->findChildren<QMenu *>();
    for (QMenu *menu : menus) {
        emit menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            if (item->property(ResponderChain::actionPropertyName).toString()
                == QLatin1String(MainMenu::openMergeSheetAction))
                return item;
        }
    }
    return nullptr;
}

QPushButton *bottomButton(QDialog *dialog, const char *name)
{
    QPushButton *found = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>(QLatin1String(name))) {
        if (button->isVisible())
            found = button;
    }
    return found;
}

// Drops a file or folder onto the drop area as a file manager would.
bool drop(QWidget *area, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &dropped);
    return dropped.isAccepted();
}

template<class View>
View *waitForStep(QDialog *dialog)
{
    View *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (View *view : dialog->findChildren<View *>()) {
            if (view->isVisible() && view->mergeController())
                found = view;
        }
        return found != nullptr;
    });
    return found;
}

// A question page the test can stop the wizard at.
class WaitingQueryView : public MergeContentView
{
public:
    WaitingQueryView(const QRect &frame, MergeController *controller, MergeUserQuery *query)
        : MergeContentView(frame, controller)
        , m_query(query)
    {
        setObjectName(QStringLiteral("waitingQueryView"));
    }
    MergeUserQuery *userQuery() const override { return m_query; }

private:
    MergeUserQuery *m_query;
};
} // namespace

// The merge wizard, as the user opens it from the Edit menu and goes through it.
class TestMergeSheet : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        UserDefaults::standardUserDefaults()->setObjectForKey(
            false, QLatin1String(GUIAnimations::animateGUIElementsKey));
    }

    void aPackageMergesAndUndoRestoresTheTree()
    {
        const QString other = QDir(databasesFolder()).filePath(QStringLiteral("Cousins.kwvpkg"));
        makePackageWith(other, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setDeathDate(QStringLiteral("1980"));
            anna->setNamePrefix(QStringLiteral("Dr."));
            addPerson(context, "Jon", "Smith", 0, "ABT 1850");
            addPerson(context, "Peter", "Lund", 0, "1920");
        });
        const QString path = QDir(databasesFolder()).filePath(QStringLiteral("Mine.kwvpkg"));
        makePackageWith(path, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setNamePrefix(QStringLiteral("Prof."));
            addPerson(context, "John", "Smith", 0, "12 MAR 1850");
            addPerson(context, "Mary", "Jones", 1, "1855");
        });
        OpenDatabase db(QStringLiteral("Mine"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QStringList before = contentsOf(context);

        QAction *item = mergeItem(db.window);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        auto *mode = waitForStep<MergeSelectMergeModeView>(dialog);
        QVERIFY(mode);
        QVERIFY(bottomButton(dialog, "cancelButton"));
        screenshot(dialog, "mode");
        QTest::mouseClick(
            mode->findChild<QPushButton *>(QStringLiteral("packageModeButton")), Qt::LeftButton);

        auto *file = waitForStep<MergeSelectFileURLView>(dialog);
        QVERIFY(file);
        QPushButton *ok = bottomButton(dialog, "useSelectedFilePathButton");
        QVERIFY(ok);
        QVERIFY(!ok->isEnabled());
        // A GEDCOM file is not what this step takes; the package is.
        QVERIFY(!drop(file->dropFileView(), QFINDTESTDATA("../../../data/gedcom/sample.ged")));
        QVERIFY(drop(file->dropFileView(), other));
        QCOMPARE(file->findChild<QLabel *>(QStringLiteral("fileNameTextField"))->text(),
            QStringLiteral("Cousins.kwvpkg"));
        QVERIFY(ok->isEnabled());
        // OK is rightmost, Cancel left of it.
        QVERIFY(bottomButton(dialog, "cancelButton")->x() < ok->x());
        screenshot(dialog, "input");
        QTest::mouseClick(ok, Qt::LeftButton);

        // Anna's prefix differs: the open database's is kept.
        QVERIFY(waitForStep<MergeConflictView>(dialog));
        QTest::mouseClick(bottomButton(dialog, "useLeftVersionButton"), Qt::LeftButton);
        auto *finished = waitForStep<MergeFinishedView>(dialog);
        QVERIFY(finished);
        QVERIFY(!bottomButton(dialog, "cancelButton"));
        QTableWidget *table = finished->tableView();
        // Persons: added (Peter, and Jon, whose question had no page), merged (Anna), dropped, and
        // not asked (Jon's question).
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("2"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("1"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("0"));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("1"));
        screenshot(dialog, "finished");

        QCOMPARE(context->personCountInContext(), 5);
        Person *anna = nullptr;
        for (Person *p : context->allPersonsInContext()) {
            if (p->uniqueUuid() == annaUuid)
                anna = p;
        }
        QVERIFY(anna);
        QCOMPARE(anna->birthDate(), QStringLiteral("1900"));
        QCOMPARE(anna->deathDate(), QStringLiteral("1980"));
        QCOMPARE(anna->events().size(), qsizetype(2));
        QCOMPARE(anna->namePrefix(), QStringLiteral("Prof."));

        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // Nothing was saved: the merge is an edit of the open database, taken back in one undo.
        QVERIFY(context->hasChanges());
        context->undoManager()->undo();
        context->processPendingChanges();
        QCOMPARE(contentsOf(context), before);
    }

    void gedcomFileImportsThenMergesWithFamiliesLinked()
    {
        KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
        OpenDatabase db(QStringLiteral("Royals"));
        QVERIFY(db.window);
        ManagedObjectContext *context = db.document->managedObjectContext();
        const int personsBefore = context->personCountInContext();
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                              QStringLiteral("gedcomModeButton")),
            Qt::LeftButton);
        auto *file = waitForStep<MergeSelectFileURLView>(dialog);
        QVERIFY(file);
        QVERIFY(drop(file->dropFileView(), sharedTestDataPath(QStringLiteral("gedcom/royal92.ged"))));
        QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
        // The media step: skip.
        QTRY_VERIFY(bottomButton(dialog, "skipMediaImportButton"));
        bool importShown = false;
        bool cancelDuringImport = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (auto *view : dialog->findChildren<MergeImportGedcomProgressView *>()) {
                if (view->isVisible() && view->mergeController()) {
                    importShown = true;
                    cancelDuringImport = cancelDuringImport || bottomButton(dialog, "cancelButton");
                    screenshot(dialog, "import");
                }
            }
        });
        watch.start(0);
        QTest::mouseClick(bottomButton(dialog, "skipMediaImportButton"), Qt::LeftButton);
        auto *finished = waitForStep<MergeFinishedView>(dialog);
        watch.stop();
        QVERIFY(finished);
        QVERIFY(importShown);
        QVERIFY(!cancelDuringImport);
        QVERIFY(context->personCountInContext() > personsBefore + 3000);
        Person *victoria = nullptr;
        for (Person *p : context->allPersonsInContext()) {
            if (p->firstName().startsWith(QLatin1String("Victoria")) && p->lastName().isEmpty() == false
                && p->allChildren().size() == 9)
                victoria = p;
        }
        QVERIFY(victoria);
        QCOMPARE(victoria->allPartners().size(), qsizetype(1));
        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    void cancelAtAQuestionLeavesTheTreeAsItWas()
    {
        ClassRegistry::registerClass<WaitingQueryView, MergeContentView, QRect, MergeController *,
            MergeUserQuery *>(QLatin1String(MergeSheet::matchingQueryViewClassName));
        const QString other = QDir(databasesFolder()).filePath(QStringLiteral("Near.kwvpkg"));
        makePackageWith(other, [](ManagedObjectContext *context) {
            addPerson(context, "Peter", "Lund", 0, "1920");
            addPerson(context, "Jon", "Smith", 0, "ABT 1850");
        });
        const QString path = QDir(databasesFolder()).filePath(QStringLiteral("Kept.kwvpkg"));
        makePackageWith(
            path, [](ManagedObjectContext *context) { addPerson(context, "John", "Smith", 0, "1850"); });
        OpenDatabase db(QStringLiteral("Kept"));
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QStringList before = contentsOf(context);
        const int steps = context->undoManager()->undoCount();
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                              QStringLiteral("packageModeButton")),
            Qt::LeftButton);
        auto *file = waitForStep<MergeSelectFileURLView>(dialog);
        QVERIFY(drop(file->dropFileView(), other));
        QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
        auto *question = waitForStep<WaitingQueryView>(dialog);
        ClassRegistry::unregisterClass(QLatin1String(MergeSheet::matchingQueryViewClassName));
        QVERIFY(question);
        QTest::mouseClick(bottomButton(dialog, "cancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(contentsOf(context), before);
        QCOMPARE(context->undoManager()->undoCount(), steps);
    }

    // A record in both databases with different values: the wizard shows both sides, the user
    // picks a value per property and resolves; Cancel at that step leaves the tree as it was.
    void conflictingValuesAreChosenPropertyByProperty()
    {
        const QString other = QDir(databasesFolder()).filePath(QStringLiteral("Theirs.kwvpkg"));
        makePackageWith(other, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg-Lund", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setNamePrefix(QStringLiteral("Dr."));
        });
        const QString path = QDir(databasesFolder()).filePath(QStringLiteral("Ours.kwvpkg"));
        makePackageWith(path, [](ManagedObjectContext *context) {
            Person *anna = addPerson(context, "Anna", "Berg", 1, "1900");
            anna->setUniqueUuid(annaUuid);
            anna->setNamePrefix(QStringLiteral("Prof."));
        });
        OpenDatabase db(QStringLiteral("Ours"));
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QStringList before = contentsOf(context);
        const int steps = context->undoManager()->undoCount();
        const auto startMerge = [&]() -> QDialog * {
            mergeItem(db.window)->trigger();
            auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
            QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                                  QStringLiteral("packageModeButton")),
                Qt::LeftButton);
            auto *file = waitForStep<MergeSelectFileURLView>(dialog);
            (void)drop(file->dropFileView(), other);
            QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
            return dialog;
        };

        QDialog *dialog = startMerge();
        auto *step = waitForStep<MergeConflictView>(dialog);
        QVERIFY(step);
        ConflictResolutionControllerMacUserInterfaceConflictView *view = step->conflictView();
        QCOMPARE(view->geometry(), step->rect());
        // From the right: Resolve, the right version, the left version, then the wizard's Cancel.
        QPushButton *resolve = bottomButton(dialog, "resolveButton");
        QPushButton *right = bottomButton(dialog, "useRightVersionButton");
        QPushButton *left = bottomButton(dialog, "useLeftVersionButton");
        QPushButton *cancel = bottomButton(dialog, "cancelButton");
        QVERIFY(resolve && right && left && cancel);
        QVERIFY(cancel->x() < left->x() && left->x() < right->x() && right->x() < resolve->x());
        QVERIFY(!resolve->isEnabled());
        QMap<QString, ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView *>
            rows;
        for (auto *row : view->propertiesTableView()->propertyViews())
            rows.insert(row->propertyKey(),
                qobject_cast<
                    ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView *>(
                    row));
        QCOMPARE(rows.keys(), (QStringList {QStringLiteral("lastName"), QStringLiteral("namePrefix")}));
        QCOMPARE(rows[QStringLiteral("namePrefix")]->leftValueLabel()->text(), QStringLiteral("Prof."));
        QCOMPARE(rows[QStringLiteral("namePrefix")]->rightValueLabel()->text(), QStringLiteral("Dr."));
        screenshot(dialog, "conflict");
        // Resizing the sheet keeps the conflict on the whole step.
        dialog->resize(dialog->width() + 120, dialog->height() + 60);
        QTRY_COMPARE(view->geometry(), step->rect());

        // Cancel here: the merge ends and the tree is as it was.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(contentsOf(context), before);
        QCOMPARE(context->undoManager()->undoCount(), steps);

        dialog = startMerge();
        step = waitForStep<MergeConflictView>(dialog);
        QVERIFY(step);
        view = step->conflictView();
        rows.clear();
        for (auto *row : view->propertiesTableView()->propertyViews())
            rows.insert(row->propertyKey(),
                qobject_cast<
                    ConflictResolutionControllerMacUserInterfacePropertiesTableViewLeftRightPropertyView *>(
                    row));
        const int width = view->propertiesTableView()->width();
        const auto click = [&](const QString &key, ConflictResolutionColumnRange range) {
            QWidget *row = rows[key];
            QTest::mouseClick(
                row, Qt::LeftButton, {}, QPoint(range.location + range.length / 2, row->height() / 2));
        };
        click(QStringLiteral("namePrefix"),
            ConflictResolutionControllerMacUserInterfacePropertiesTableView::
                viewXRangeForPropertyRightSideValueForWidth(width));
        resolve = bottomButton(dialog, "resolveButton");
        QVERIFY(!resolve->isEnabled());
        click(QStringLiteral("lastName"),
            ConflictResolutionControllerMacUserInterfacePropertiesTableView::
                viewXRangeForPropertyLeftSideValueForWidth(width));
        QVERIFY(resolve->isEnabled());
        QTest::mouseClick(resolve, Qt::LeftButton);
        QVERIFY(waitForStep<MergeFinishedView>(dialog));
        Person *anna = nullptr;
        for (Person *p : context->allPersonsInContext()) {
            if (p->uniqueUuid() == annaUuid)
                anna = p;
        }
        QVERIFY(anna);
        QCOMPARE(anna->namePrefix(), QStringLiteral("Dr."));
        QCOMPARE(anna->lastName(), QStringLiteral("Berg"));
        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    void anUnreadableFileEndsOnTheFailedStep()
    {
        QTemporaryDir folder;
        const QString broken = folder.filePath(QStringLiteral("broken.GED"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(200, '\x02'));
        file.close();
        OpenDatabase db(QStringLiteral("Failing"));
        ManagedObjectContext *context = db.document->managedObjectContext();
        const QStringList before = contentsOf(context);
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QTest::mouseClick(waitForStep<MergeSelectMergeModeView>(dialog)->findChild<QPushButton *>(
                              QStringLiteral("gedcomModeButton")),
            Qt::LeftButton);
        auto *step = waitForStep<MergeSelectFileURLView>(dialog);
        // Chosen in the panel, with capitals in the extension.
        QTest::mouseClick(step->findChild<QPushButton *>(QStringLiteral("chooseButton")), Qt::LeftButton);
        auto *panel = waitForVisible<QFileDialog>(QStringLiteral("MergeSelectFilePanel"));
        QVERIFY(panel);
        panel->selectFile(broken);
        QMetaObject::invokeMethod(panel, "accept");
        QCOMPARE(step->fileURL(), broken);
        QCOMPARE(step->findChild<QLabel *>(QStringLiteral("fileNameTextField"))->text(),
            QStringLiteral("broken.GED"));
        QVERIFY(bottomButton(dialog, "useSelectedFilePathButton")->isEnabled());
        // Dropping the same file ends alike and changes nothing.
        QSignalSpy changes(step->dropFileView(), &MergeSelectFileURLDropFileView::fileURLChanged);
        QVERIFY(drop(step->dropFileView(), broken));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(step->dropFileView()->fileURL(), broken);
        QTest::mouseClick(bottomButton(dialog, "useSelectedFilePathButton"), Qt::LeftButton);
        QTRY_VERIFY(bottomButton(dialog, "skipMediaImportButton"));
        // A file is no media folder; the folder step has one header, its own.
        auto *folderStep = waitForStep<MergeSelectGedcomMediaFolderURLView>(dialog);
        QVERIFY(folderStep);
        QCOMPARE(folderStep->findChildren<QLabel *>(QStringLiteral("headerTextField")).size(), qsizetype(1));
        QVERIFY(!drop(folderStep->dropFileView(), broken));
        screenshot(dialog, "media");
        QTest::mouseClick(bottomButton(dialog, "skipMediaImportButton"), Qt::LeftButton);
        auto *failed = waitForStep<MergeFailedView>(dialog);
        QVERIFY(failed);
        QVERIFY(failed->findChild<QLabel *>(QStringLiteral("localizedErrorDescriptionTextField"))
                    ->text()
                    .contains(QStringLiteral("broken.GED")));
        QVERIFY(!failed->findChild<QLabel *>(QStringLiteral("localizedErrorFailureReasonTextField"))
                     ->text()
                     .isEmpty());
        QVERIFY(!bottomButton(dialog, "cancelButton"));
        screenshot(dialog, "failed");
        QTest::mouseClick(bottomButton(dialog, "doneButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(contentsOf(context), before);
    }

    // The sheet's own rules, with the requests sent by the test in place of the controller's.
    void theSheetAnswersEachRequest()
    {
        OpenDatabase db(QStringLiteral("Scripted"));
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        auto *sheet = qobject_cast<MergeSheet *>(BaseSheet::openSheetsOnWindow(db.window).value(0));
        QVERIFY(sheet);
        MergeController *controller = sheet->mergeController();
        MergeContentView *first = sheet->currentContentView();
        QVERIFY(qobject_cast<MergeSelectMergeModeView *>(first));
        const QList<QAbstractButton *> buttons = sheet->rightAlignedBottomButtons();

        // The same class again changes nothing, not even the buttons.
        sheet->askDelegateForMergeModeForMergeController(controller);
        QCOMPARE(sheet->currentContentView(), first);
        QCOMPARE(sheet->rightAlignedBottomButtons(), buttons);
        // Progress while another step is shown is dropped.
        sheet->mergeControllerDidMerge(controller, 1, 2, QString(), QString(), true);
        QCOMPARE(sheet->currentContentView(), first);

        sheet->mergeControllerStartedMerging(controller);
        auto *progress = qobject_cast<MergeProgressView *>(sheet->currentContentView());
        QVERIFY(progress);
        sheet->mergeControllerDidMerge(controller, 37, 100, QString(), QString(), true);
        QCOMPARE(progress->indicatorValue(), 37);
        QCOMPARE(progress->findChild<QLabel *>(QStringLiteral("mergeProgressTextField"))->text(),
            QStringLiteral("37 of 100 ()"));
        screenshot(dialog, "progress");

        // The controller about to cancel removes the step at once; once it has cancelled, the sheet closes.
        const QPointer<MergeSheet> alive(sheet);
        sheet->mergeControllerWillCancelMerging(controller);
        QVERIFY(!sheet->currentContentView());
        sheet->mergeControllerCanceledMerging(controller);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QTRY_VERIFY(!alive);
    }

    // With animations on, a step slides in for half a second; a request that arrives meanwhile waits
    // for the end of the move instead of starting another one inside it.
    void stepsSlideAndRequestsWaitForTheMove()
    {
        OpenDatabase db(QStringLiteral("Sliding"));
        mergeItem(db.window)->trigger();
        auto *dialog = waitForVisible<QDialog>(QStringLiteral("MergeSheet"));
        QVERIFY(dialog);
        auto *sheet = qobject_cast<MergeSheet *>(BaseSheet::openSheetsOnWindow(db.window).value(0));
        QVERIFY(sheet);
        MergeController *controller = sheet->mergeController();
        UserDefaults::standardUserDefaults()->setObjectForKey(
            true, QLatin1String(GUIAnimations::animateGUIElementsKey));
        QStringList seen;
        QTimer::singleShot(100, sheet, [&] {
            seen << QString::fromLatin1(sheet->currentContentView()->metaObject()->className());
            sheet->askDelegateForFileURLForMergeMode(0, controller);
            seen << QString::fromLatin1(sheet->currentContentView()->metaObject()->className());
        });
        QElapsedTimer clock;
        clock.start();
        sheet->mergeControllerStartedMerging(controller);
        QVERIFY(clock.elapsed() >= 450);
        UserDefaults::standardUserDefaults()->setObjectForKey(
            false, QLatin1String(GUIAnimations::animateGUIElementsKey));
        // The file step came after the progress step had arrived, not in the middle of its move.
        QCOMPARE(seen, (QStringList {"MergeSelectMergeModeView", "MergeSelectMergeModeView"}));
        QVERIFY(qobject_cast<MergeSelectFileURLView *>(sheet->currentContentView()));
        QCOMPARE(sheet->currentContentView()->geometry(), sheet->contentView()->rect());
        sheet->cancelMerge();
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    void theImportDisplayThrottlesItsRedraws()
    {
        MergeImportGedcomProgressView view(QRect(0, 0, 600, 400), nullptr);
        view.show();
        QVERIFY(view.shouldAddCancelButton() == false);
        view.setProgress(-1);
        QVERIFY(view.isIndeterminate());
        // The first update always redraws; the many that follow within a fifth of a second do not.
        QCOMPARE(view.redrawCount(), 1);
        for (int i = 0; i < 50; ++i)
            view.setInformativeTextString(QString::number(i));
        QCOMPARE(view.redrawCount(), 1);
        view.setProgress(0.5);
        QVERIFY(!view.isIndeterminate());
        QCOMPARE(view.progress(), 0.5);
        view.setProgress(-1);
        // The last value stays the progress while the bar runs without one.
        QCOMPARE(view.progress(), 0.5);
        QTest::qWait(250);
        view.setProgressTextUnderIndicator(QStringLiteral("later"));
        QCOMPARE(view.redrawCount(), 2);
        // The headline shows at once and leaves the throttle alone.
        view.setHeadlineTextString(QStringLiteral("Reading"));
        QCOMPARE(view.redrawCount(), 2);
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("extensions");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("accepted");
        const QStringList gedcom {"ged", "gedcom", "uged", "uged16", "txt"};
        const QStringList package {"kwv", "kwvsql", "kwvpkg"};
        QTest::newRow("GED in capitals") << gedcom << false << "TREE.GED" << false << true;
        QTest::newRow("other extension") << gedcom << false << "tree.pdf" << false << false;
        QTest::newRow("folder on a file step") << gedcom << false << "pictures" << true << false;
        QTest::newRow("package folder") << package << false << "Tree.kwvpkg" << true << true;
        QTest::newRow("file on the media step") << QStringList() << true << "tree.ged" << false << false;
        QTest::newRow("folder on the media step") << QStringList() << true << "pictures" << true << true;
        QTest::newRow("unknown mode refuses all") << QStringList() << false << "tree.ged" << false << false;
    }
    void drops()
    {
        QFETCH(QStringList, extensions);
        QFETCH(bool, folders);
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (isFolder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MergeSelectFileURLDropFileView area;
        area.resize(200, 200);
        area.setAllowedExtensions(extensions);
        area.setOnlyAllowFolders(folders);
        QSignalSpy changes(&area, &MergeSelectFileURLDropFileView::fileURLChanged);
        QCOMPARE(drop(&area, path), accepted);
        QCOMPARE(area.fileURL(), accepted ? path : QString());
        QVERIFY(!area.isHighlighted());
        // The same file again changes nothing.
        drop(&area, path);
        QCOMPARE(changes.count(), accepted ? 1 : 0);
    }

    void theCommandIsOffInAReadOnlyDatabase()
    {
        OpenDatabase db(QStringLiteral("ReadOnly"));
        QVERIFY(db.document);
        db.document->managedObjectContext()->coreDataPackageController()->setReadOnlyMode(true);
        QAction *item = mergeItem(db.window);
        QVERIFY(item);
        QVERIFY(!db.document->validateAction(QLatin1String(MainMenu::openMergeSheetAction)));
    }
};

KW_TEST_MAIN(TestMergeSheet)
#include "tst_mergesheet.moc"
