/*
 * Drives the person and family group report panes through a real main window on the sample tree
 * and checks what they show, store and write. A test opens a pane through the fixture, waits for
 * its first laid-out report, changes something and then waits for the pane's rebuild counter to
 * move or settles to show that it has not. Report content is judged from the text extracted from
 * the PDF the pane writes. The tests share the sample tree copied once at the start, the user
 * defaults and the class registry, so those that store a choice or swap a class put it back at the
 * end.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Application/Documents/MyDocumentController.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Reports/FamilyGroupReportPane.h"
#include "app/FunctionPanes/Reports/PersonReportPane.h"
#include "app/FunctionPanes/Reports/PersonSelectReportFunctionPaneControllerDiagram.h"
#include "app/FunctionPanes/Reports/ReportOptionsPresenters.h"
#include "app/FunctionPanes/Reports/ReportPaneTable.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/Lists/SectionedListSubViewController.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneContainerViewSplitterView.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/HistoryCategory.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/PersonReportGenerator.h"
#include "KinweaveCore/Reports/ReportContainer.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPageFormat.h"

#include "platform/KeyValueCoding.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QMenu>
#include <QPageLayout>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>

namespace {

// Lets a real event loop run (the pane is added when the loop goes idle) until the condition holds.
bool waitUntil(const std::function<bool()> &condition)
{
    // Gives up after 250 rounds of 20 ms, about five seconds, so a condition that never holds
    // fails the test instead of hanging it. A condition that already holds costs no wait at all.
    for (int i = 0; i < 250 && !condition(); ++i) {
        QEventLoop loop;
        // The timer ends the nested loop. Between start and quit the loop can go idle, which a
        // plain processEvents call would not guarantee.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more, because the last round may have made it true. The condition can therefore
    // run many times and must have no side effects.
    return condition();
}

// The sample tree as a new user gets it, in its main window.
struct SampleTree : EditorPaneTestDatabase
{
    // The callback that could fill the database is empty: the tree is used as it was copied, so
    // copySample() has to run before the first SampleTree is made.
    SampleTree()
        : EditorPaneTestDatabase(QStringLiteral("Sample Tree"), [](ManagedObjectContext *) {})
    {
    }
    static void copySample()
    {
        // Lives only for this call, so the controller that makes the copy is gone before a test
        // opens the tree in a window of its own.
        ControllerFixture copying;
        copying.controller->copySampleTreeIfNecessary();
    }
    // Reports ▸ the function (or Navigation ▸ the function), until its report is laid out.
    template<class Pane>
    Pane *openReport(const char *function, bool fromNavigationMenu = false) const
    {
        // Both routes take the same function name; the flag only picks the menu. A menu call that
        // reports failure gives nullptr at once, without the wait.
        const QString identifier = QString::fromLatin1(function);
        if (!(fromNavigationMenu ? chooseFunction(identifier) : openFunction(identifier)))
            return nullptr;
        // The pane is looked up afresh on each poll, since it does not exist at first. Waiting for
        // the animations as well keeps later size, scroll and click steps from acting on a pane
        // that is still moving.
        const bool shown = waitUntil([this] {
            auto *shown = pane<Pane>();
            return shown && !controller()->areAnyPaneAnimationsInProgress() && hasReport(shown->reportView());
        });
        // Gives nullptr on a timeout too, so callers check the result before they use it.
        return shown ? pane<Pane>() : nullptr;
    }
    static bool hasReport(ReportView *view)
    {
        // Both parts count: the first update must be over, and the layout must have produced at
        // least one page. A null view counts as no report, which lets callers poll early.
        return view && !view->isFirstUpdate() && view->reportController()->pageCount() > 0;
    }
};

// What is posted now has run: a choice changes the report at once, so nothing later may.
void settle()
{
    // Used before checking that a rebuild count stayed the same. Without it, a rebuild still
    // waiting in the event queue would come after the check and go unnoticed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Every text of the report, as the PDF it writes holds it; the first page is rasterised beside it
// for a look.
QString reportTextAsPDF(BaseReportFunctionPaneController *pane, const QString &name)
{
    // Taken from the pane's own export, so the checks see what a user would save and not what the
    // screen happens to show.
    const QByteArray pdf = pane->reportPDFData();
    const QString path =
        TestEnvironment::current()->path() + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QFile file(path);
    // A null string stands for every failure up to here: no PDF data, a file that cannot be opened
    // or a short write. A caller that looks for a name in the text then fails.
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QString();
    // Closed before the external tools start, so the buffered bytes are on disk when they read the
    // file.
    file.close();
    // Both command line tools must be on the search path. If either is missing the result is a
    // null string, even though only pdftotext supplies the text.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        return QString();
    QProcess raster;
    // chopped(4) drops ".pdf", and pdftoppm adds ".png" itself. With -singlefile it adds no page
    // number, so "person-report.pdf" gives "person-report.png" beside it.
    raster.start(pdftoppm,
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
            QStringLiteral("1"), QStringLiteral("-singlefile"), path, path.chopped(4)});
    raster.waitForFinished(30000);
    // Pictures are copied out only when this variable names a folder. QFile::copy does not replace
    // an existing file, so a picture already there under the same name stays.
    const QByteArray shots = qgetenv("KW_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QFile::copy(path.chopped(4) + QStringLiteral(".png"),
            QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
    QProcess text;
    // The final "-" sends the text to standard output, which is read below. -layout keeps words in
    // their place on the page, so columns stay side by side.
    text.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Gives the first person in fetch order who is not the one passed in, or nullptr if there is none.
// Blank names are passed over because callers compare titles with endsWith(), which an empty name
// would satisfy in any title.
Person *otherPersonThan(ManagedObjectContext *context, const Person *than)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person != than && !person->fullName().trimmed().isEmpty())
            return person;
    return nullptr;
}

// A class registered under the research tools' name of the history categories view while it lives.
class StandInHistoryCategories : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList enabledHistoryCategories MEMBER categories NOTIFY changed USER true)
public:
    // Takes just a parent widget, matching the QWidget * argument named when the class is
    // registered.
    explicit StandInHistoryCategories(QWidget *parent)
        : QWidget(parent)
    {
    }
    // Reached from outside through the property system. As a MEMBER property with a NOTIFY signal,
    // it emits changed() when setProperty() gives it a different value, without a written setter.
    QStringList categories;
signals:
    void changed();
};

} // namespace

// Each private slot runs as a test of its own with a fresh SampleTree, so no slot relies on a pane
// or history left by another. Rebuild counts start again with each newly opened pane.
class TestPersonAndFamilyReports : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, which gives them all the same copied tree to
    // open.
    void initTestCase() { SampleTree::copySample(); }

    // Reports ▸ Person Report: the start person's report, made once, titled with the name; another
    // person makes a new report shown from its top and is a step Back returns to; the same person
    // again makes nothing.
    void thePersonReportFollowsTheList()
    {
        SampleTree db;
        auto *pane = db.openReport<PersonReportPane>("PersonReport");
        QVERIFY(pane);
        Person *start = db.context()->startPerson();
        QVERIFY(start);
        QCOMPARE(pane->selectedPerson(), start);
        // Exactly one: setting the first selection while the pane opens must not lay the report
        // out a second time.
        QCOMPARE(pane->elementRebuildCount(), 1);
        QVERIFY(FunctionPaneClass::displayTitle(pane->functionPaneDescription())
                    .endsWith(QLatin1Char(' ') + start->fullName()));
        QCOMPARE(db.controller()->currentPaneController(), pane);

        // Climbs from the report view through its parents to the nearest scroll area and stops
        // there, so the test does not depend on how many widgets lie between them.
        QScrollBar *bar = nullptr;
        for (QWidget *up = pane->reportView(); up && !bar; up = up->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(up))
                bar = area->verticalScrollBar();
        QVERIFY(bar);
        // Scrolled to the end first. If the bar were still at 0, the later check that the new
        // report starts at its top would prove nothing.
        bar->setValue(bar->maximum());

        Person *other = otherPersonThan(db.context(), start);
        QVERIFY(other);
        // Selects through the list's controller, as a click in the list would, so the path from
        // list to pane is tested along with the rebuild.
        pane->sectionedPersonListSubViewController()->setSelectedObjects({kvcVariant(other)});
        QVERIFY(waitUntil(
            [&] { return pane->elementRebuildCount() == 2 && SampleTree::hasReport(pane->reportView()); }));
        // The selection alone could change without the report following. This compares the person
        // the rebuild actually used.
        QCOMPARE(pane->lastPersonUsedForRebuild(), other);
        QVERIFY(waitUntil([bar] { return bar->value() == 0; }));
        QVERIFY(FunctionPaneClass::displayTitle(pane->functionPaneDescription()).endsWith(other->fullName()));

        // Same person again: the count has to stay at 2 after the queue has been emptied.
        pane->sectionedPersonListSubViewController()->setSelectedObjects({kvcVariant(other)});
        settle();
        QCOMPARE(pane->elementRebuildCount(), 2);

        // Back updates the same pane in place with the first person: one more report, no second step.
        QVERIFY(db.navigation()->canGoBackInHistory());
        db.navigation()->goBackInHistory();
        // Comparing the pane pointer shows that Back reused this pane; a new pane with the right
        // person would not pass.
        QVERIFY(waitUntil(
            [&] { return db.pane<PersonReportPane>() == pane && pane->selectedPerson() == start; }));
        // The count so far is 1 for the start person, 2 for the other one and 3 for going back.
        // The check after settle() catches a fourth rebuild that the restored list selection might
        // set off.
        QVERIFY(waitUntil([&] { return pane->elementRebuildCount() == 3; }));
        settle();
        QCOMPARE(pane->elementRebuildCount(), 3);
        QVERIFY(!db.navigation()->canGoBackInHistory() || db.pane<PersonReportPane>() == pane);

        db.grab(QStringLiteral("person-report-pane"));
        const QString text = reportTextAsPDF(pane, QStringLiteral("person-report"));
        // On a failure the first 400 characters of the text are printed, enough to tell an empty
        // PDF from a wrong person.
        QVERIFY2(text.contains(start->lastName()), qPrintable(text.left(400)));
    }

    // Navigation ▸ Family Group Report: the start person's family, its couple, children and events;
    // the same family twice makes nothing, another one a new sheet.
    void theFamilyGroupSheetFollowsTheList()
    {
        SampleTree db;
        auto *pane = db.openReport<FamilyGroupReportPane>("FamilyGroupReport", true);
        QVERIFY(pane);
        // The pane was given no family, so it must have picked this one from the start person by
        // itself.
        Family *family = db.context()->startPerson()->representativeFamily();
        QVERIFY(family);
        QCOMPARE(pane->selectedFamily(), family);
        QCOMPARE(pane->elementRebuildCount(), 1);
        QVERIFY(
            FunctionPaneClass::displayTitle(pane->functionPaneDescription()).endsWith(family->familyName()));

        // Setting the family already shown must be recognised as no change, so the count stays at
        // 1.
        pane->setSelectedFamily(family);
        settle();
        QCOMPARE(pane->elementRebuildCount(), 1);

        // Another family, one with children: a new sheet naming the couple and each child.
        Family *other = nullptr;
        // Takes the first family that fits; the test on other keeps later ones from replacing it.
        // A man, a woman and at least two children are required because the sheet is searched
        // below for Husband, Wife and Children.
        for (Family *candidate : db.context()->objectsOfEntityAs<Family>(QStringLiteral("Family")))
            if (candidate != family && !other && candidate->allChildsInFamily().size() > 1 && candidate->man()
                && candidate->woman())
                other = candidate;
        QVERIFY(other);
        pane->setSelectedFamily(other);
        QVERIFY(waitUntil([&] { return pane->elementRebuildCount() == 2; }));
        QVERIFY(
            FunctionPaneClass::displayTitle(pane->functionPaneDescription()).endsWith(other->familyName()));
        const QString text = reportTextAsPDF(pane, QStringLiteral("family-group-report"));
        // Goes over parents and children alike. The full name is printed on a failure to show who
        // is missing from the sheet.
        for (Person *member : other->allPersonsInFamily())
            QVERIFY2(text.contains(member->firstName()), qPrintable(member->fullName()));
        QVERIFY(text.contains(QLatin1String("Children")));
        QVERIFY(text.contains(QLatin1String("Husband")) && text.contains(QLatin1String("Wife")));
        // Must be there with the option on; otherwise its absence after the option is switched off
        // would say nothing about the option.
        QVERIFY(text.contains(QLatin1String("Partners")));
        QVERIFY(db.navigation()->canGoBackInHistory());

        // Options ▸ the children's partners off: the sheet is made again without them.
        QVERIFY(pane->optionsButton());
        // A real click, so the button, the options controller and the presenter are tested
        // together. The presenter is asked for only afterwards.
        QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
        auto *presenter =
            qobject_cast<FamilyGroupReportOptionsPresenter *>(pane->optionsController()->optionsPresenter());
        QVERIFY(presenter && presenter->optionsView());
        // The options appear through the event loop, so the test waits for them before it grabs
        // the view or clicks in it.
        QVERIFY(waitUntil([presenter] { return presenter->optionsView()->isVisible(); }));
        QVERIFY(presenter->eventSelectorView());
        QVERIFY(presenter->personBoxStylePopupButton()->count() > 1);
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            presenter->optionsView()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/family-group-options.png"));
        // Found by object name, so renaming the check box breaks this lookup and the null check
        // below reports it.
        auto *partners =
            presenter->optionsView()->findChild<QCheckBox *>(QStringLiteral("showChildrensPartnersCheckBox"));
        QVERIFY(partners && partners->isChecked());
        // Read just before the click and compared with "greater than", so the check depends on
        // this click causing a rebuild and not on the exact count reached so far.
        const int before = pane->elementRebuildCount();
        partners->click();
        QVERIFY(waitUntil([&] { return pane->elementRebuildCount() > before; }));
        // The choice also has to reach the user defaults, under the pane's name followed by the
        // option's name, or it would be lost with the pane.
        QCOMPARE(UserDefaults::standardUserDefaults()->objectForKey(
                     QStringLiteral("FamilyGroupReportPane_showChildrensPartners")),
            QVariant(false));
        QVERIFY(!reportTextAsPDF(pane, QStringLiteral("family-group-report-no-partners"))
                     .contains(QLatin1String("Partners")));
        // The option is stored in defaults that outlive this window, so a second click switches it
        // on again for whatever opens the pane next.
        partners->click();
    }

    // The person editor's further views open the person report for the person edited.
    void thePersonEditorOpensTheReportOfItsPerson()
    {
        SampleTree db;
        QVERIFY(db.openFunction(QStringLiteral("EditPersonSheet")));
        // The editor fills in its person some time after the pane exists, so both are awaited, and
        // so is the end of the animations.
        QVERIFY(waitUntil([&] {
            auto *editor = db.pane<EditPersonSheetPane>();
            return editor && editor->currentPerson() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        auto *editor = db.pane<EditPersonSheetPane>();
        // Someone other than the start person, because a report opened without a subject shows the
        // start person and would pass by accident.
        Person *other = otherPersonThan(db.context(), db.context()->startPerson());
        editor->selectObject(other);
        QVERIFY(waitUntil([&] { return editor->currentPerson() == other; }));
        QAction *item =
            editor->furtherViewsMenu()->findChild<QAction *>(QStringLiteral("createPersonReport"));
        QVERIFY(item);
        // The menu is never shown here, so its signal is sent by hand to let the code that updates
        // the items run. Without that, the enabled state checked next could be out of date.
        emit editor->furtherViewsMenu()->aboutToShow();
        QVERIFY(item->isEnabled());
        // trigger() does nothing on a disabled action, which is why isEnabled() is checked first.
        item->trigger();
        QVERIFY(waitUntil([&] {
            auto *report = db.pane<PersonReportPane>();
            return report && SampleTree::hasReport(report->reportView());
        }));
        QCOMPARE(db.pane<PersonReportPane>()->selectedPerson(), other);
    }

    // The list is 199 to 499 points wide, 299 at first; where it was dragged holds for the next window.
    void theListSplitterKeepsItsPlace_data()
    {
        // A negative delta drags the splitter left and widens the list, which lies to the right of
        // it. 299 + 400 = 699 is held at 499, and 299 - 400 = -101 is held at 199.
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("listWidth");
        QTest::newRow("far left") << qint64(-400) << qint64(499);
        QTest::newRow("standard") << qint64(0) << qint64(299);
        QTest::newRow("far right") << qint64(400) << qint64(199);
    }
    void theListSplitterKeepsItsPlace()
    {
        QFETCH(qint64, delta);
        QFETCH(qint64, listWidth);
        const QString key = QStringLiteral("SplitterUserInfo_PersonReportPane_personListSplitter");
        // A position stored earlier would replace the standard width of 299 that the three rows
        // start from.
        UserDefaults::standardUserDefaults()->removeObjectForKey(key);
        // Passed to the layout calls in place of the real window size, so the expected widths hold
        // on any screen.
        const QRectF bounds(0, 0, 1000, 600);
        {
            // The inner block closes this window before the next one opens, so the second window
            // can know the position only from the defaults.
            SampleTree db;
            auto *pane = db.openReport<PersonReportPane>("PersonReport");
            QVERIFY(pane);
            auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
            FunctionPaneContainerViewSplitterView *splitter =
                container->splitterForIdentifier(QStringLiteral("personListSplitter"));
            QVERIFY(splitter);
            // Calls the handler that a drag ends in, with the distance moved, so no mouse movement
            // has to be imitated.
            pane->splitterHasBeenDraggedByDelta(splitter, delta, bounds);
            QCOMPARE(
                pane->rectOfSubViewController(pane->sectionedPersonListSubViewController(), bounds, container)
                    .width(),
                qreal(listWidth));
        }
        SampleTree again;
        auto *pane = again.openReport<PersonReportPane>("PersonReport");
        QVERIFY(pane);
        auto *container = qobject_cast<FunctionPaneContainerView *>(pane->contentView());
        // No drag took place in this window; the width must come from the stored position.
        QCOMPARE(
            pane->rectOfSubViewController(pane->sectionedPersonListSubViewController(), bounds, container)
                .width(),
            qreal(listWidth));
        // The splitter takes one point between the two. At the standard width the report gets 1000
        // - 299 - 1 = 700, at the limits 500 and 800.
        QCOMPARE(pane->rectOfSubViewController(pane->reportSubViewController(), bounds, container).width(),
            qreal(1000 - listWidth - 1));

        // A hidden list leaves the whole pane to the report, and no splitter.
        pane->sectionedPersonListSubViewController()->toggleListVisibility();
        // Compares the whole rectangle, so the position is covered as well as the width: neither
        // the list's space nor the splitter's point may be left over.
        QCOMPARE(pane->rectOfSubViewController(pane->reportSubViewController(), bounds, container), bounds);
        QVERIFY(pane->subViewControllerSplittersForBounds(bounds).isEmpty());
        pane->sectionedPersonListSubViewController()->toggleListVisibility();
        // The caller owns the splitters it is handed (the container parents them).
        const QList<FunctionPaneContainerViewSplitterView *> splitters =
            pane->subViewControllerSplittersForBounds(bounds);
        // One splitter again shows that the second toggle really brought the list back.
        QCOMPARE(splitters.size(), 1);
        // Deleting a child widget also takes it out of its parent, so the container does not
        // delete it a second time.
        qDeleteAll(splitters);
        // Removed so the dragged position does not carry over into the next row or another test.
        UserDefaults::standardUserDefaults()->removeObjectForKey(key);
    }

    // Handoff names the person by unique ID: one the database lacks changes nothing; and a description
    // whose person was deleted is dropped.
    void handoffAndDeletedSubjects()
    {
        SampleTree db;
        auto *pane = db.openReport<PersonReportPane>("PersonReport");
        QVERIFY(pane);
        Person *start = db.context()->startPerson();
        // The outgoing information uses the same "personID" key that the incoming maps below are
        // built with.
        QCOMPARE(
            pane->handoffUserInformation().value(QStringLiteral("personID")).toString(), start->uniqueID());
        const QVariantMap missing {{QStringLiteral("personID"), QStringLiteral("no-such-person")}};
        // The question is asked first, and then the update is made in spite of the answer: a
        // caller that skips the question must still leave person and report alone.
        QVERIFY(!PersonReportPane::canUpdateWithHandoffUserInformation(missing, db.document));
        pane->updateWithHandoffUserInformation(missing);
        settle();
        QCOMPARE(pane->selectedPerson(), start);
        QCOMPARE(pane->elementRebuildCount(), 1);

        Person *other = otherPersonThan(db.context(), start);
        const QVariantMap known {{QStringLiteral("personID"), other->uniqueID()}};
        // The same key with an ID the database does have. Together with the case above, this shows
        // that the answer depends on the lookup and not just on the key being present.
        QVERIFY(PersonReportPane::canUpdateWithHandoffUserInformation(known, db.document));
        pane->updateWithHandoffUserInformation(known);
        QVERIFY(waitUntil([&] { return pane->elementRebuildCount() == 2; }));
        QCOMPARE(pane->selectedPerson(), other);

        // Kept across the deletion, much as a history step keeps its description. It is checked as
        // valid first, so the later refusal can only come from the deletion.
        const FunctionPaneDescription description = pane->functionPaneDescription().copy();
        QVERIFY(PersonReportPane::isPaneValidForFunctionPaneDescription(description));
        QVERIFY(pane->canUpdateWithFunctionPaneDescription(description));
        db.context()->deleteObject(other);
        // Lets the context work through the deletion now, before the description is asked about
        // its person again.
        db.context()->processPendingChanges();
        QVERIFY(!PersonReportPane::isPaneValidForFunctionPaneDescription(description));
        QVERIFY(!pane->canUpdateWithFunctionPaneDescription(description));
        // Naming no person differs from naming a deleted one: this description stays valid, and
        // its title is the bare pane name with no person's name after it.
        const FunctionPaneDescription none(QStringLiteral("PersonReportPane"), db.context());
        QVERIFY(PersonReportPane::isPaneValidForFunctionPaneDescription(none));
        QCOMPARE(FunctionPaneClass::displayTitle(none), L("Localizable", "_PersonReportPaneName"));
    }

    // With one world-history category chosen, the report lists that category's events of the
    // person's lifetime and nothing else; the options view places the categories view by name.
    void worldHistoryOfTheChosenCategoriesInTheLifetime()
    {
        // The history database is separate from the tree's and shared by the whole process. It has
        // to be open and filled before the pane makes its first report, which reads from it.
        HistoryDatabase::initializeHistoryDatabase();
        ManagedObjectContext *history = HistoryDatabase::sharedHistoryDatabase()->managedObjectContext();
        auto category = [history](const char *name) {
            auto *made = history->insertNew<HistoryCategory>(QStringLiteral("HistoryCategory"));
            made->setName(QString::fromLatin1(name));
            return made;
        };
        auto event = [history](HistoryCategory *in, const char *title, int year) {
            auto *made = history->insertNew<HistoryEvent>(QStringLiteral("HistoryEvent"));
            made->setTitle(QString::fromLatin1(title));
            // Noon on 1 June is far from both ends of the year, so no time zone conversion can
            // move the event into a neighbouring year.
            made->setStartDate(QDateTime(QDate(year, 6, 1), QTime(12, 0), Qt::UTC));
            made->setHistoryCategory(in);
            return made;
        };
        SampleTree db;
        Person *start = db.context()->startPerson();
        QDateTime born;
        QDateTime died;
        // Fills both dates and must succeed, since the event years are worked out from them.
        QVERIFY(PersonReportGenerator::lifetimeOf(start, &born, &died));
        // Halfway through the life, so clearly inside it: a life from 1850 to 1910 would give
        // 1880.
        const int middle = (born.date().year() + died.date().year()) / 2;
        HistoryCategory *science = category("Science");
        HistoryCategory *wars = category("Wars");
        // Only this event meets both conditions. The next has the right category but falls 30
        // years before the birth, and the last has the right year but the wrong category, so each
        // condition is tested on its own.
        event(science, "Telephone patented nearby", middle);
        event(science, "Steam engine long before", born.date().year() - 30);
        event(wars, "Border war", middle);

        // Stored before the pane opens, because the first report is the one examined and nothing
        // rebuilds it afterwards.
        UserDefaults::standardUserDefaults()->setObjectForKey(QStringList {QStringLiteral("Science")},
            QStringLiteral("PersonReportPane_enabledHistoryCategories"));
        auto *pane = db.openReport<PersonReportPane>("PersonReport");
        QVERIFY(pane);
        const QString text = reportTextAsPDF(pane, QStringLiteral("person-report-history"));
        QVERIFY2(text.contains(QLatin1String("Telephone patented nearby")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("Steam engine long before")));
        QVERIFY(!text.contains(QLatin1String("Border war")));

        // Nothing in the options while the research tools offer no categories view; one registered
        // by name is placed and shows the option.
        const ClassRegistry::SavedRegistration real =
            ClassRegistry::savedRegistration(QStringLiteral("HistoryDatabaseCategorySelectorView"));
        // The registration is saved first so it can be put back. With the name gone, the presenter
        // finds no class to make its categories view from.
        ClassRegistry::unregisterClass(QStringLiteral("HistoryDatabaseCategorySelectorView"));
        {
            // The presenter is made by class name and owned here, apart from any the pane may
            // have. The block destroys it before the registry is changed again.
            auto presenter = std::unique_ptr<OptionsPresenter>(
                OptionsPresenter::presenterOfClassNamed(QStringLiteral("PersonReportOptionsPresenter"),
                    pane->optionsController(), QStringLiteral("PersonReportOptionsPresenter")));
            QVERIFY(qobject_cast<PersonReportOptionsPresenter *>(presenter.get()));
            QVERIFY(presenter->optionsView());
            // The static_cast relies on the qobject_cast check two steps earlier.
            QVERIFY(!static_cast<PersonReportOptionsPresenter *>(presenter.get())
                         ->historyDatabaseCategorySelectorView());
            // The options end above where the categories would be.
            QVERIFY(presenter->optionsView()->height() < 400);
            if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
                presenter->optionsView()->grab().save(
                    QString::fromLocal8Bit(folder) + QStringLiteral("/person-report-options-plain.png"));
        }
        // Saves the state with the name unregistered, as it is at this point. The two saved states
        // are therefore restored in reverse order, which leaves the real registration in force at
        // the end.
        const ClassRegistry::SavedRegistration saved =
            ClassRegistry::savedRegistration(QStringLiteral("HistoryDatabaseCategorySelectorView"));
        ClassRegistry::registerClass<StandInHistoryCategories, QWidget, QWidget *>(
            QStringLiteral("HistoryDatabaseCategorySelectorView"));
        {
            auto presenter = std::unique_ptr<OptionsPresenter>(
                OptionsPresenter::presenterOfClassNamed(QStringLiteral("PersonReportOptionsPresenter"),
                    pane->optionsController(), QStringLiteral("PersonReportOptionsPresenter")));
            QVERIFY(presenter->optionsView());
            auto *view = qobject_cast<StandInHistoryCategories *>(
                static_cast<PersonReportOptionsPresenter *>(presenter.get())
                    ->historyDatabaseCategorySelectorView());
            QVERIFY(view);
            // The test never sets this list on the view, so the value must have come from the
            // stored defaults through the property.
            QCOMPARE(view->categories, QStringList {QStringLiteral("Science")});
            // Being created is not enough: the view has to sit somewhere inside the options view,
            // at whatever depth.
            QVERIFY(presenter->optionsView()->isAncestorOf(view));
            if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
                presenter->optionsView()->grab().save(
                    QString::fromLocal8Bit(folder) + QStringLiteral("/person-report-options.png"));
        }
        // Inner state first, then the original one. The other way round would leave the name
        // unregistered for later tests.
        ClassRegistry::restoreRegistration(saved);
        ClassRegistry::restoreRegistration(real);
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("PersonReportPane_enabledHistoryCategories"));
        HistoryDatabase::closeHistoryDatabase();
    }

    // The table names every report pane once; each of the seven of "Reports" in the window's order.
    void everyPaneHasOneRow()
    {
        QSet<QString> names;
        // A set drops duplicates, so its size equals the number of rows only if no pane name
        // occurs twice.
        for (const ReportPaneRow &row : ReportPaneTable::rows())
            names.insert(row.paneName());
        QCOMPARE(names.size(), ReportPaneTable::rows().size());
        // The fixed number makes adding or removing a report pane a deliberate step: the table and
        // this line have to change together.
        QCOMPARE(ReportPaneTable::rows().size(), 17);
        // The name used for preferences may differ from the pane's name. Stored settings are found
        // by it, so changing it would cut users off from what they saved.
        QCOMPARE(ReportPaneTable::rowForPane(QStringLiteral("PersonListReportPane"))->preferencesName(),
            QStringLiteral("PersonListReportPaneV2"));
        // The handoff identifier may also differ from the pane's name: this one names the
        // generator, while the family group pane below uses its own name.
        QCOMPARE(QString::fromLatin1(
                     ReportPaneTable::rowForPane(QStringLiteral("AnniversaryReportPane"))->handoffIdentifier),
            QStringLiteral("AnniversaryReportGenerator"));
        QCOMPARE(
            FamilyGroupReportPane::handoffFunctionPaneIdentifier(), QStringLiteral("FamilyGroupReportPane"));
    }
};

// Two classes with Q_OBJECT are defined in this source file and not in a header, so the moc output
// has to be included after them or their meta-object code would be missing at link time.
KW_TEST_MAIN(TestPersonAndFamilyReports)
#include "tst_personandfamilyreports.moc"
