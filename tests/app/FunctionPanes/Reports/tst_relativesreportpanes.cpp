/*
 * Opens the kinship, ahnentafel and map reports in a test window whose database is filled from a
 * sample family tree, and checks the shown texts, the option controls and the report generators
 * against one another. The tests that need a finished report go through openReport, which polls
 * until pages are laid out and animations are over, and then read the report's texts through
 * shownTexts. Options are changed with mouse and key events. The diagram and the generator's
 * settings are checked right after such an event, while the kinship report is polled, because its
 * elements are rebuilt later.
 */
#include "tests/support/TestSupport.h"

#include "tests/KinweaveCore/Reports/ReportTestHelpers.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/Stepper.h"
#include "app/FunctionPanes/Edit/KekuleNumbers/KekuleNumberGenerator.h"
#include "app/FunctionPanes/Reports/AhnentafelReportPane.h"
#include "app/FunctionPanes/Reports/KinshipAnalyzerReportOptionsPresenter.h"
#include "app/FunctionPanes/Reports/KinshipAnalyzerReportPane.h"
#include "app/FunctionPanes/Reports/KinshipAnalyzerReportPanePathOptionsView.h"
#include "app/FunctionPanes/Reports/MapReportPane.h"
#include "app/FunctionPanes/Reports/ReportView.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/AhnentafelReportGenerator.h"
#include "KinweaveCore/Reports/KinshipAnalyzerReportGenerator.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

namespace {
using Path = KinshipAnalyzerReportGenerator::Path;

// Handed to EditorPaneTestDatabase as the callback that fills the database. The tests read
// startPerson() straight after constructing it, so both the import and the choice of the start
// person have to happen here.
void fillSampleTree(ManagedObjectContext *context)
{
    GedcomImporter importer(context);
    importer.importFileAtPath(testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")));
    // The file's first person is the tree's start person, as in the shipped sample.
    for (Person *p : context->allPersonsInContext()) {
        // If no imported person carries this ID, the loop sets no start person. The tests build on
        // that person, so a changed sample file must keep the ID.
        if (p->gedcomID() == QLatin1String("I1"))
            context->setStartPerson(p);
    }
}

// Reads the list of report elements, not the drawn pages, so the result does not depend on how the
// report is paged. A missing pane or view gives an empty list, which makes a contains() check fail
// instead of crashing.
QStringList shownTexts(BaseReportFunctionPaneController *pane)
{
    return pane && pane->reportView() ? reportTexts(pane->reportView()->reportElementList()) : QStringList();
}

// For a look at the reports: KW_SCREENSHOT_DIR=/some/folder keeps each as a PDF there.
void keepPDF(BaseReportFunctionPaneController *pane, const QString &name)
{
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, and
    // either way no file is written.
    const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // The folder has to exist already, as QFile creates no directories. If the file can't be
    // opened the PDF is skipped without failing the test.
    QFile file(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    if (file.open(QIODevice::WriteOnly))
        file.write(pane->reportPDFData());
}

// Lets the event loop wait, as the pane's deferred adding needs, until the condition holds.
bool waitUntil(const std::function<bool()> &condition)
{
    // At most 250 turns of 20 ms, so about five seconds. The condition is tested before each turn,
    // so one that already holds costs no wait.
    for (int i = 0; i < 250 && !condition(); ++i) {
        // A nested event loop rather than a sleep: timers, deferred calls and repaints run during
        // these 20 ms, and the conditions depend on them.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more after the loop, so a condition that came true during the last turn still
    // counts.
    return condition();
}

// Reports ▸ the function, as the user clicks it, until its pages are laid out.
template<class Pane>
Pane *openReport(const EditorPaneTestDatabase &db, const QString &function)
{
    if (!db.openFunction(function))
        return nullptr;
    // The pane is looked up anew at each poll because it may not exist yet or may still be sliding
    // in. The result of the wait isn't used: what is returned depends on the checks after it.
    waitUntil([&db] {
        Pane *pane = db.pane<Pane>();
        ReportView *view = pane ? pane->reportView() : nullptr;
        return view && !view->isFirstUpdate() && view->reportController()->pageCount() > 0
            && !view->reportElementsToDisplay().isEmpty()
            && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    Pane *pane = db.pane<Pane>();
    if (!pane)
        qWarning() << "shown instead:"
                   << (db.controller()->currentPaneController()
                              ? db.controller()->currentPaneController()->metaObject()->className()
                              : "nothing");
    // A pane without report elements counts as not opened, so callers need just one null check.
    return pane && pane->hasReportElements() ? pane : nullptr;
}

// The colour the view shows at a box, away from its caption and its control.
QColor colorShownAt(KinshipAnalyzerReportPanePathOptionsView *view, Path path)
{
    // The sample point lies 6 to the left of the box's right edge and 9 below its top: a box from
    // (100, 40) that is 120 wide is read at (214, 49). The point is in view coordinates and
    // pixelColor takes image pixels, so the two agree at a device pixel ratio of 1.
    const QRectF box = view->rectOfPath(path);
    return view->grab().toImage().pixelColor(QPointF(box.right() - 6, box.top() + 9).toPoint());
}

// Compares red, green and blue separately and ignores alpha. A channel may differ by 19 but not by
// 20, so 139 matches 120 and 140 does not.
bool looksLike(const QColor &shown, const QColor &expected)
{
    return std::abs(shown.red() - expected.red()) < 20 && std::abs(shown.green() - expected.green()) < 20
        && std::abs(shown.blue() - expected.blue()) < 20;
}

// Returns null when the button, the presenter, its view or the popover is missing, so a caller
// needs a single check before using the diagram.
KinshipAnalyzerReportPanePathOptionsView *openPathOptions(KinshipAnalyzerReportPane *pane)
{
    if (!pane->optionsButton())
        return nullptr;
    QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
    // Fetched after the click, since the presenter and the popover are needed as they are once the
    // options have been opened.
    auto *presenter =
        qobject_cast<KinshipAnalyzerReportOptionsPresenter *>(pane->optionsController()->optionsPresenter());
    if (!presenter || !presenter->generationsOptionsView() || !pane->optionsWidget())
        return nullptr;
    waitUntil([pane] { return pane->optionsWidget()->isOpen(); });
    return presenter->generationsOptionsView();
}
} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the one it is named after. A failing QVERIFY or QCOMPARE returns from the slot at once, so
// later steps can rely on the earlier checks.
class TestRelativesReportPanes : public QObject
{
    Q_OBJECT

private slots:
    // Reports ▸ each report of a person's relatives shows a finished report about the start person.
    void eachReportIsAboutTheStartPerson_data()
    {
        // Column names and types must match the QFETCH lines of the test. The expected text has to
        // be one whole text of the report, as QStringList::contains compares entire strings and
        // not parts of them.
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kinship") << "KinshipAnalyzerReport"
                                 << "Brothers and Sisters";
        QTest::newRow("ahnentafel") << "AhnentafelReport"
                                    << "Generation 2";
        QTest::newRow("map") << "MapReport"
                             << "Grand Rapids, Kent County, Michigan, United States";
    }
    void eachReportIsAboutTheStartPerson()
    {
        QFETCH(QString, function);
        QFETCH(QString, expected);
        EditorPaneTestDatabase db(QStringLiteral("SampleRelatives"), fillSampleTree);
        QVERIFY(db.window);
        Person *start = db.context()->startPerson();
        QVERIFY(start);
        // Held as the base class because openReport needs the concrete pane type at compile time,
        // while the function's name comes from the data row at run time.
        BaseReportFunctionPaneController *pane = nullptr;
        if (function == QLatin1String("KinshipAnalyzerReport"))
            pane = openReport<KinshipAnalyzerReportPane>(db, function);
        else if (function == QLatin1String("AhnentafelReport"))
            pane = openReport<AhnentafelReportPane>(db, function);
        else
            pane = openReport<MapReportPane>(db, function);
        QVERIFY(pane);
        // The leading space makes the start person's name begin at a word boundary, so a longer
        // name that merely ends in the same letters does not pass.
        QVERIFY(pane->displayName().endsWith(QLatin1Char(' ') + start->fullName()));
        const QStringList texts = shownTexts(pane);
        QVERIFY2(texts.contains(start->fullName()), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!pane->reportPDFData().isEmpty());
        keepPDF(pane, function);
        db.grab(function);
    }

    // The ahnentafel's numbers are the person editor's ancestor numbers of the same person.
    void ahnentafelNumbersAreTheAncestorNumbers()
    {
        EditorPaneTestDatabase db(QStringLiteral("SampleAhnentafel"), fillSampleTree);
        Person *start = db.context()->startPerson();
        // Stores the numbers on the persons themselves. The loop at the end reads them back
        // through kekule() and compares them with the numbers the report hands out.
        KekuleNumberGenerator(db.context()).generateKekuleNumberForPerson(start);
        auto *pane = openReport<AhnentafelReportPane>(db, QStringLiteral("AhnentafelReport"));
        QVERIFY(pane);
        // Ten generations, typed into the options popover.
        QVERIFY(pane->optionsButton());
        QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
        // The popover is tested for null inside the condition, so the wait also covers the time
        // before it has been created.
        QVERIFY(waitUntil([pane] { return pane->optionsWidget() && pane->optionsWidget()->isOpen(); }));
        QWidget *options =
            qobject_cast<OptionsPresenter *>(pane->optionsController()->optionsPresenter())->optionsView();
        auto *label = options->findChild<QLabel *>(QStringLiteral("numberOfGenerationsLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Generations:"));
        auto *generations = options->findChild<QSpinBox *>(QStringLiteral("numberOfGenerationsField"));
        QVERIFY(generations);
        generations->setFocus();
        // Selecting first makes the typed digits replace the old number instead of being added to
        // it; Return then commits the value.
        generations->selectAll();
        QTest::keyClicks(generations, QStringLiteral("10"));
        QTest::keyClick(generations, Qt::Key_Return);
        auto *generator = qobject_cast<AhnentafelReportGenerator *>(pane->reportGenerator());
        QVERIFY(generator);
        // Compared without waiting, so the option has to reach the generator while the Return key
        // is being handled. In ahnentafel numbering the father of n is 2n and the mother 2n + 1,
        // so ten generations cover the numbers 1 to 1023.
        QCOMPARE(generator->numberOfGenerations(), 10);
        const auto ancestors = generator->numberedAncestors();
        QVERIFY(ancestors.size() > 10);
        const QStringList texts = shownTexts(pane);
        // Counts the numbered persons in the whole database. The count equals the report's only if
        // each of them lies within the ten generations typed above, so a smaller depth could break
        // the comparison without any number being wrong.
        int numbered = 0;
        for (Person *person : db.context()->allPersonsInContext())
            numbered += person->hasKekule() ? 1 : 0;
        QCOMPARE(ancestors.size(), numbered);
        for (const auto &[number, person] : ancestors) {
            QCOMPARE(person->kekule(), number);
            // The report's row: the number, then the name.
            const qsizetype at = texts.indexOf(QString::number(number));
            // indexOf finds the first text that is exactly this number, so 1 is not mistaken for
            // 12. value() gives an empty string past the end, so a number without a following text
            // fails the comparison rather than reading out of range.
            QVERIFY(at >= 0);
            QCOMPARE(texts.value(at + 1), person->fullName());
        }
    }

    // The path diagram as the user meets it in the options popover: a click on a switch recolours
    // the boxes at once and the report follows; stepper and field stay in step within their bounds.
    void kinshipPathOptions()
    {
        EditorPaneTestDatabase db(QStringLiteral("SampleKinship"), fillSampleTree);
        Person *start = db.context()->startPerson();
        auto *pane = openReport<KinshipAnalyzerReportPane>(db, QStringLiteral("KinshipAnalyzerReport"));
        QVERIFY(pane);
        const QList<Person *> parents = start->allParents();
        QVERIFY(!parents.isEmpty());
        // Shows that a parent is named before the switch is touched; without this, the later check
        // that no parent appears could pass for the wrong reason.
        QVERIFY(shownTexts(pane).contains(parents.first()->fullName()));

        KinshipAnalyzerReportPanePathOptionsView *view = openPathOptions(pane);
        QVERIFY(view);
        QCheckBox *showParents = view->checkBoxOfPath(Path::Parents);
        QVERIFY(showParents && showParents->isChecked());
        // The relatives reached by way of the parents. Switching off Parents has to disable each
        // of these boxes, though none of their own switches is clicked.
        const QList<Path> throughParents {Path::Parents, Path::Grandparents, Path::UnclesAndAunts,
            Path::UnclesAndAuntsInLaw, Path::SiblingsOfUnclesAndAunts};
        // The expected colours are asked of the view, so a changed palette needs no change here as
        // long as the two stay more than the tolerance apart.
        const QColor green = KinshipAnalyzerReportPanePathOptionsView::colorOfBox(true);
        const QColor red = KinshipAnalyzerReportPanePathOptionsView::colorOfBox(false);
        QVERIFY(looksLike(colorShownAt(view, Path::Parents), green));
        QVERIFY(looksLike(colorShownAt(view, Path::Grandparents), green));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            view->window()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/KinshipPathOptions.png"));

        // Read before the click, so that the later comparison detects a rebuild caused by it.
        const int rebuilds = pane->elementRebuildCount();
        // Aims near the left edge, where the check box's indicator is. Without a point mouseClick
        // takes the centre of the widget.
        QTest::mouseClick(showParents, Qt::LeftButton, {}, QPoint(6, showParents->height() / 2));
        QVERIFY(!showParents->isChecked());
        for (Path path : throughParents) {
            QVERIFY(!view->isPathShownEnabled(path));
            QVERIFY(looksLike(colorShownAt(view, path), red));
        }
        QVERIFY(looksLike(colorShownAt(view, Path::Children), green));
        // The boxes above were checked at once, but the report is rebuilt later, so its texts may
        // be read only after this count has risen.
        QTRY_VERIFY(pane->elementRebuildCount() > rebuilds);
        // No parent is named: no row of a parent, no relationship of one (a son may bear his
        // grandfather's name, so the rows are told apart by the persons they open).
        const QStringList report = shownTexts(pane);
        // Guards the checks after it: an empty report would contain none of the unwanted words
        // either.
        QVERIFY(report.contains(start->fullName()));
        // contains() compares whole texts, so "Father" would not find "Grandfather", and each word
        // has to be listed by itself.
        for (const char *word : {"Parents", "Father", "Mother", "Grandfather", "Uncle", "Aunt"})
            QVERIFY2(!report.contains(QLatin1String(word)), word);
        auto *generator = qobject_cast<KinshipAnalyzerReportGenerator *>(pane->reportGenerator());
        for (const auto &group : generator->relativeGroups())
            for (const auto &relative : group.relatives)
                QVERIFY(!parents.contains(relative.person));
        // Only the Parents switch was changed, so turning it back on is enough to make the
        // grandparents' box green again.
        QTest::mouseClick(showParents, Qt::LeftButton, {}, QPoint(6, showParents->height() / 2));
        QVERIFY(looksLike(colorShownAt(view, Path::Grandparents), green));
        QTRY_VERIFY(shownTexts(pane).contains(parents.first()->fullName()));

        // Stepper and number field of one depth show one value.
        Stepper *stepper = view->stepperOfPath(Path::Grandparents);
        QSpinBox *field = view->numberFieldOfPath(Path::Grandparents);
        QVERIFY(stepper && field);
        const int depth = field->value();
        QCOMPARE(stepper->value(), depth);
        // A click 2 pixels below the top edge steps up, and one 2 pixels above the bottom edge
        // steps down. From a depth of 3, the stepper, the field and the stored option must all
        // read 4.
        QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, 2));
        QCOMPARE(stepper->value(), depth + 1);
        QCOMPARE(field->value(), depth + 1);
        QCOMPARE(
            pane->optionsController()->valueForKey(QStringLiteral("grandparentsDepth")).toInt(), depth + 1);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("7"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(stepper->value(), 7);
        // A number beyond the bounds or with a fraction is not taken.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("60"));
        QTest::keyClick(field, Qt::Key_Return);
        // Only the bound is checked. Whether the field refuses the second digit and keeps 6, or
        // limits the number in some other way, is left open.
        QVERIFY(field->value() <= 48);
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("2.5"));
        QTest::keyClick(field, Qt::Key_Return);
        // Which whole number remains after typing "2.5" is left open too; what counts is that
        // field, stepper and stored option agree on it.
        QVERIFY(!field->text().contains(QLatin1Char('.')));
        QCOMPARE(stepper->value(), field->value());
        QCOMPARE(pane->optionsController()->valueForKey(QStringLiteral("grandparentsDepth")).toInt(),
            field->value());
        // Depth 0 keeps the box red with its switch on; the stepper stops at 0 and at its maximum.
        for (int i = 0; i < 60; ++i)
            QTest::mouseClick(
                stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, stepper->height() - 2));
        // Sixty clicks are more than the maximum of 48, so 0 is reached from whatever depth the
        // typing left, and the surplus clicks show that the stepper does not go below it.
        QCOMPARE(field->value(), 0);
        QVERIFY(looksLike(colorShownAt(view, Path::Grandparents), red));
        Stepper *inLaw = view->stepperOfPath(Path::NephewsAndNeicesInLaw);
        for (int i = 0; i < 20; ++i)
            QTest::mouseClick(inLaw, Qt::LeftButton, {}, QPoint(inLaw->width() / 2, 2));
        // Twenty clicks overshoot this path's maximum of 12. Together with the 48 checked below,
        // this shows that the bounds differ from path to path.
        QCOMPARE(view->numberFieldOfPath(Path::NephewsAndNeicesInLaw)->value(), 12);
        QCOMPARE(view->numberFieldOfPath(Path::NephewsAndNeicesInLaw)->maximum(), 12);
        QCOMPARE(field->maximum(), 48);

        // Teardown may run twice: the second finds nothing to do.
        view->teardown();
        view->teardown();
        QVERIFY(!view->checkBoxOfPath(Path::Parents));
        QVERIFY(!view->stepperOfPath(Path::Grandparents));
    }

    // With no person to choose the map report is asked with no base objects, and shows nothing.
    void mapReportWithoutPerson()
    {
        EditorPaneTestDatabase db(QStringLiteral("NoPersons"), [](ManagedObjectContext *) {});
        // Opened directly and not through openReport, which would wait out its full time for
        // elements that don't come and then return null for a pane without any.
        QVERIFY(db.openFunction(QStringLiteral("MapReport")));
        MapReportPane *pane = nullptr;
        // QTRY_VERIFY evaluates its expression again at each poll, so the assignment inside it
        // leaves pane pointing to the pane that was finally found.
        QTRY_VERIFY((pane = db.pane<MapReportPane>()) != nullptr);
        auto *generator = qobject_cast<MapReportGenerator *>(pane->configuredReportGenerator());
        QVERIFY(generator);
        QVERIFY(generator->baseObjects().isEmpty());
        QVERIFY(!pane->hasReportElements());
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this .cpp and not
// in a header.
KW_TEST_MAIN(TestRelativesReportPanes)
#include "tst_relativesreportpanes.moc"
