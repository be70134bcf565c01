/*
 * Checks the wizard that makes to-dos for records with missing names or dates. runWizard() clicks
 * through it from the to-do editor, and assignedTitles() then reads the outcome straight from the
 * database, so the tests compare what was stored and not what the sheet displays. Most cases are
 * rows of a table, with a function that fills a database, the boxes to tick and the titles
 * expected. Such a case runs the wizard twice on the same database, and the second run must add
 * nothing.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditToDoSheetPane/EditToDoSheetPane.h"
#include "app/FunctionPanes/Edit/EditToDoSheetPane/ToDoWizardSheet.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ModelConstants.h"

#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace {

using Fill = std::function<void(ManagedObjectContext *)>;

// An empty birth leaves the date unset, which is what makes the person a case for the birth date
// test.
Person *person(ManagedObjectContext *context, const QString &first, const QString &last, const QString &birth)
{
    Person *p = context->createNewPerson();
    p->setFirstName(first);
    p->setLastName(last);
    if (!birth.isEmpty())
        p->setBirthDate(birth);
    return p;
}

// A person known to be dead (a burial) whose dates are unknown.
void deadWithoutDates(ManagedObjectContext *context, const QString &first)
{
    person(context, first, QStringLiteral("Holm"), QString())
        ->eventWithIdentifierCreatingIfNeeded(QLatin1String(ModelKeys::PersonEventBurialIdentifier));
}

// The titles of the to-dos assigned to records, sorted.
QStringList assignedTitles(ManagedObjectContext *context)
{
    QStringList titles;
    for (ToDo *toDo : context->allToDosInContext()) {
        // To-dos without a record are passed over, such as the blank one that the tests put into
        // their databases.
        if (!toDo->objectsInToDo().isEmpty()) {
            titles.append(toDo->title());
            // A title beginning with "Find " marks the wizard's own work. It must have exactly one
            // record, type 2, priority 1 and status 0; otherwise an additional entry gets into the
            // list and makes the caller's comparison fail.
            if (toDo->title().startsWith(QStringLiteral("Find "))
                && (toDo->objectsInToDo().size() != 1 || toDo->type() != 2 || toDo->priority() != 1
                    || toDo->status() != 0))
                titles.append(QStringLiteral("(wrong form)"));
        }
    }
    // The order in which the context returns to-dos does not matter then, but expected lists must
    // be written in sorted order too.
    titles.sort();
    return titles;
}

// Opens the to-do editor, clicks its wizard button, ticks the boxes named and clicks Create.
bool runWizard(EditorPaneTestDatabase &db, const QStringList &boxes, bool screenshot = false)
{
    // A second run in the same test finds the editor still open and goes on with it.
    if (!db.pane<EditToDoSheetPane>() && !db.openFunction(QStringLiteral("EditToDoSheet")))
        return false;
    EditorPaneTestDatabase::waitUntil(
        [&db] { return db.pane<EditToDoSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress(); });
    // The wait's result is not looked at; a pane that did not appear is caught by the null check
    // that follows.
    EditToDoSheetPane *pane = db.pane<EditToDoSheetPane>();
    if (!pane || !pane->wizardButton() || !pane->wizardButton()->isEnabled())
        return false;
    QTest::mouseClick(pane->wizardButton(), Qt::LeftButton);
    // This needs a sheet that opens without an event loop of its own, as the click has to return
    // before the dialog can be looked for.
    auto *dialog = waitForVisible<QDialog>(QStringLiteral("ToDoWizardSheet"));
    if (!dialog)
        return false;
    for (const QString &box : boxes) {
        auto *checkBox = dialog->findChild<QCheckBox *>(box);
        if (!checkBox)
            return false;
        // A check box reacts to its indicator and label, not to the empty space beside them, so
        // the click goes to the left end at half height. It toggles: a box already ticked would be
        // cleared.
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, QPoint(8, checkBox->height() / 2));
    }
    // Taken before Create is clicked, because that closes the sheet. Nothing is saved unless
    // KW_SCREENSHOT_DIR is set.
    if (screenshot)
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            dialog->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/ToDoWizardSheet.png"));
    auto *create = dialog->findChild<QPushButton *>(QStringLiteral("createButton"));
    if (!create || !create->isEnabled())
        return false;
    QTest::mouseClick(create, Qt::LeftButton);
    // The sheet may be deleted on closing, so it is watched through a QPointer; deleted and hidden
    // both count as closed.
    return EditorPaneTestDatabase::waitUntil(
        [dialog = QPointer<QDialog>(dialog)] { return !dialog || !dialog->isVisible(); });
}

} // namespace

class TestToDoWizardSheet : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Set before each test and each table row, so that no wait has to sit through an
        // animation.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    // Qt Test runs the function of the same name without "_data" once for each row added here.
    void theTickedTestsMakeOneToDoPerRecord_data()
    {
        // Lambdas in the rows are wrapped in Fill because the type of the value must equal that of
        // the column, and a bare lambda has a type of its own.
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("titles");
        const QString birth = QStringLiteral("checkBoxForMissingBirthDates");
        const QString death = QStringLiteral("checkBoxForMissingDeathDates");
        const QString names = QStringLiteral("checkBoxForMissingNames");
        const QString christening = QStringLiteral("checkBoxForMissingChristeningDates");
        const QString marriage = QStringLiteral("checkBoxForMissingMarriageDates");
        // Ada lacks both dates, but a record gets one to-do at most, and the birth date is tested
        // before the death date.
        QTest::newRow("missing birth and death: the birth comes first")
            << Fill([](ManagedObjectContext *c) { deadWithoutDates(c, QStringLiteral("Ada")); })
            << QStringList {birth, death} << QStringList {QStringLiteral("Find the birth date of Ada Holm")};
        // Bo has no death date either, but nothing says that he is dead, so he is left alone.
        QTest::newRow("death only for the dead") << Fill([](ManagedObjectContext *c) {
            deadWithoutDates(c, QStringLiteral("Ada"));
            person(c, QStringLiteral("Bo"), QStringLiteral("Holm"), QStringLiteral("1990"));
        }) << QStringList {death} << QStringList {QStringLiteral("Find the death date of Ada Holm")};
        // Ada has no last name and still passes. The second person has no name at all, so the
        // expected title ends right after "of ".
        QTest::newRow("a first name is a name") << Fill([](ManagedObjectContext *c) {
            person(c, QStringLiteral("Ada"), QString(), QStringLiteral("1990"));
            person(c, QString(), QString(), QStringLiteral("1990"));
        }) << QStringList {names} << QStringList {QStringLiteral("Find the name of ")};
        QTest::newRow("no christening event")
            << Fill([](ManagedObjectContext *c) {
                   person(c, QStringLiteral("Ada"), QStringLiteral("Holm"), QString());
               })
            << QStringList {christening}
            << QStringList {QStringLiteral("Find the christening date of Ada Holm")};
        // Both partners lack a birth date and a christening, yet with one box ticked the family
        // alone gets a to-do.
        QTest::newRow("marriages only: persons are not looked at")
            << Fill([](ManagedObjectContext *c) {
                   Family *family = c->createNewFamily();
                   family->setMan(person(c, QStringLiteral("Bo"), QStringLiteral("Holm"), QString()));
                   family->setWoman(person(c, QStringLiteral("Ada"), QStringLiteral("Berg"), QString()));
               })
            << QStringList {marriage}
            << QStringList {QStringLiteral("Find the marriage date of %1").arg(QStringLiteral("Holm"))};
        // Ada lacks a birth date, but her own to-do keeps the wizard away from her. That to-do is
        // in the expected list because assignedTitles() returns those not made by the wizard too.
        QTest::newRow("a record with a to-do of its own gets none")
            << Fill([](ManagedObjectContext *c) {
                   Person *ada = person(c, QStringLiteral("Ada"), QStringLiteral("Holm"), QString());
                   ToDo *own = c->createNewToDo();
                   own->setTitle(QStringLiteral("Visit the archive"));
                   own->addObjectsToToDo({ada});
                   person(c, QStringLiteral("Bo"), QStringLiteral("Holm"), QString());
               })
            << QStringList {birth}
            << QStringList {
                   QStringLiteral("Find the birth date of Bo Holm"), QStringLiteral("Visit the archive")};
    }
    void theTickedTestsMakeOneToDoPerRecord()
    {
        QFETCH(Fill, fill);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, titles);
        // The row's name is part of the database name, so the rows do not share one.
        EditorPaneTestDatabase db(QStringLiteral("Wizard ") + QString::fromLatin1(QTest::currentDataTag()),
            [&fill](ManagedObjectContext *context) {
                fill(context);
                context->createNewToDo();
            });
        QVERIFY(runWizard(db, boxes));
        QStringList found = assignedTitles(db.context());
        // The family's name is the framework's; the row names only its start.
        if (titles.size() == 1 && titles.first().startsWith(QStringLiteral("Find the marriage date of"))) {
            QCOMPARE(found.size(), 1);
            QVERIFY(found.first().startsWith(QStringLiteral("Find the marriage date of")));
        } else {
            // Joined into one string, a mismatch prints both lists in full.
            QCOMPARE(found.join(QLatin1Char('|')), titles.join(QLatin1Char('|')));
        }
        // A second run makes nothing more.
        QVERIFY(runWizard(db, boxes));
        QCOMPARE(assignedTitles(db.context()).size(), found.size());
    }

    // All five boxes over a small tree; the sheet as the user sees it.
    void theSheetWithEveryBox()
    {
        EditorPaneTestDatabase db(QStringLiteral("WizardAllBoxes"), [](ManagedObjectContext *context) {
            deadWithoutDates(context, QStringLiteral("Ada"));
            person(context, QStringLiteral("Bo"), QStringLiteral("Holm"), QStringLiteral("1990"));
            context->createNewToDo();
        });
        QVERIFY(runWizard(db,
            {QStringLiteral("checkBoxForMissingNames"), QStringLiteral("checkBoxForMissingBirthDates"),
                QStringLiteral("checkBoxForMissingChristeningDates"),
                QStringLiteral("checkBoxForMissingDeathDates"),
                QStringLiteral("checkBoxForMissingMarriageDates")},
            true));
        // Ada lacks birth, christening and death dates and gets the first of these. Bo has a name
        // and a birth date and is not known to be dead, so the christening is what he lacks. There
        // is no family, so the marriage box adds nothing.
        QCOMPARE(assignedTitles(db.context()),
            (QStringList {QStringLiteral("Find the birth date of Ada Holm"),
                QStringLiteral("Find the christening date of Bo Holm")}));
    }

    // A read-only database offers neither the research assistant nor the wizard.
    void aReadOnlyDatabaseOffersNeither()
    {
        EditorPaneTestDatabase db(QStringLiteral("WizardReadOnly"), [](ManagedObjectContext *context) {
            deadWithoutDates(context, QStringLiteral("Ada"));
            context->createNewToDo();
        });
        // Switched on after the database is filled, since filling it has to write.
        db.document->coreDataPackageController()->setReadOnlyMode(true);
        db.chooseFunction(QStringLiteral("ResearchAssistant"));
        // A refused function gives no signal to wait for, so a short pause leaves an unwanted pane
        // time to appear before the check.
        QTest::qWait(100);
        // Passes with no pane at all or with one of another class; comparing the class name avoids
        // needing the pane's header.
        QVERIFY(!db.controller()->currentPaneController()
            || QString::fromLatin1(db.controller()->currentPaneController()->metaObject()->className())
                != QStringLiteral("ResearchAssistantPane"));
        // The to-do editor itself must still open in read-only mode; it is the wizard button that
        // has to be missing.
        QVERIFY(db.openFunction(QStringLiteral("EditToDoSheet")));
        EditorPaneTestDatabase::waitUntil([&db] {
            return db.pane<EditToDoSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        });
        EditToDoSheetPane *pane = db.pane<EditToDoSheetPane>();
        QVERIFY(pane);
        // A button that was not created and one that is hidden are both accepted.
        QVERIFY(!pane->wizardButton() || !pane->wizardButton()->isVisible());
    }
};

KW_TEST_MAIN(TestToDoWizardSheet)
#include "tst_todowizardsheet.moc"
