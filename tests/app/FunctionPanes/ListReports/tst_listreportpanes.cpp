#include "tests/support/TestSupport.h"

#include "tests/KinweaveCore/Reports/ReportTestHelpers.h"
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/FunctionPanes/ListReports/AnniversaryReportPane.h"
#include "app/FunctionPanes/ListReports/DistinctivePersonReportPane.h"
#include "app/FunctionPanes/ListReports/EventsReportPane.h"
#include "app/FunctionPanes/ListReports/ListReportOptionsPresenters.h"
#include "app/FunctionPanes/ListReports/MarriageListReportPane.h"
#include "app/FunctionPanes/ListReports/PersonAnalysisOptionsPresenter.h"
#include "app/FunctionPanes/ListReports/PersonAnalysisReportPane.h"
#include "app/FunctionPanes/ListReports/PersonListReportPane.h"
#include "app/FunctionPanes/ListReports/PlacesReportPane.h"
#include "app/FunctionPanes/ListReports/PlausibilityReportPane.h"
#include "app/FunctionPanes/ListReports/SourcesReportPane.h"
#include "app/FunctionPanes/ListReports/ToDoReportPane.h"
#include "app/FunctionPanes/Reports/ReportView.h"
#include "app/FunctionPanes/Reports/ReportViewContainerView.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"
#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"
#include "KinweaveCore/Reports/PersonAnalysisReportGenerator.h"
#include "KinweaveCore/Reports/ReportController.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QTableWidget>

namespace {

void fillSampleTree(ManagedObjectContext *context)
{
    GedcomImporter importer(context);
    importer.importFileAtPath(testDataPath(QStringLiteral("../../resources/sample-tree/SampleTree.ged")));
    for (Person *p : context->allPersonsInContext()) {
        if (p->gedcomID() == QLatin1String("I1"))
            context->setStartPerson(p);
    }
}

// A scope of the persons whose name holds the text.
Scope *addNameScope(ManagedObjectContext *context, const QString &name, const QString &text)
{
    auto *scope = context->insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    scope->setScopeName(name);
    ScopeFilterPointer filter =
        scope->filterOfClass(QString::fromLatin1(ScopeFilterClass::Text), QStringLiteral("name"));
    filter->selectionDictionary().insert(QStringLiteral("match"), QStringLiteral("contains"));
    filter->selectionDictionary().insert(QStringLiteral("text"), text);
    scope->scopeFilters().append(filter);
    scope->saveChanges();
    return scope;
}

bool waitUntil(const std::function<bool()> &condition)
{
    for (int i = 0; i < 250 && !condition(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

// The shown report pane once its pages are laid out.
BaseReportFunctionPaneController *shownList(const EditorPaneTestDatabase &db)
{
    const auto shown = [&db] {
        auto *pane =
            qobject_cast<BaseReportFunctionPaneController *>(db.controller()->currentPaneController());
        ReportView *view = pane ? pane->reportView() : nullptr;
        return view && !view->isFirstUpdate() && view->reportController()->pageCount() > 0
            && !view->reportElementsToDisplay().isEmpty()
            && !db.controller()->areAnyPaneAnimationsInProgress();
    };
    waitUntil(shown);
    return shown()
        ? qobject_cast<BaseReportFunctionPaneController *>(db.controller()->currentPaneController())
        : nullptr;
}

// ListReports ▸ the function, as the user clicks it, until its pages are laid out.
BaseReportFunctionPaneController *openList(const EditorPaneTestDatabase &db, const QString &function)
{
    return db.openFunction(function) ? shownList(db) : nullptr;
}

QStringList shownTexts(BaseReportFunctionPaneController *pane)
{
    return pane && pane->reportView() ? reportTexts(pane->reportView()->reportElementList()) : QStringList();
}

// The first table of the report, looked for in sections too.
ReportTableElement *firstTable(const QList<ReportBaseElement *> &elements)
{
    for (ReportBaseElement *element : elements) {
        if (element->kind() == ReportBaseElement::Kind::Table)
            return static_cast<ReportTableElement *>(element);
        if (ReportTableElement *inside = firstTable(element->childElements()))
            return inside;
    }
    return nullptr;
}

// How many rows below its header the report's first table has; -1 without a table.
int bodyRowsOfFirstTable(BaseReportFunctionPaneController *pane)
{
    QList<ReportBaseElement *> elements;
    for (const auto &element : pane->reportView()->reportElementList())
        elements << element.get();
    const ReportTableElement *table = firstTable(elements);
    return table ? table->rowsCount() - table->headerRowsCount() : -1;
}

// Opens the options popover from the bottom bar, as the user does.
OptionsPresenter *openOptions(BaseReportFunctionPaneController *pane)
{
    if (!pane->optionsButton())
        return nullptr;
    QTest::mouseClick(pane->optionsButton(), Qt::LeftButton);
    if (!waitUntil([pane] { return pane->optionsWidget() && pane->optionsWidget()->isOpen(); }))
        return nullptr;
    return qobject_cast<OptionsPresenter *>(pane->optionsController()->optionsPresenter());
}

// The report laid out on A4 pages as it is printed: every page that holds rows of a table begins
// them with its header, and nothing reaches past a page's content.
void checkPagesOfReport(const ReportElementList &elements)
{
    ReportController controller;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    QList<ReportPageFormat> formats = ReportPageFormat::defaultPageFormatsWithPrintInfo(a4);
    QList<ReportBaseElement *> copies;
    controller.setReportElements(elements);
    controller.layoutWithPageFormats(formats);
    QVERIFY(controller.pageCount() > 0);
    for (const auto &element : elements)
        copies << element.get();
    const QRectF content = formats.first().contentRect();
    for (int page = 0; page < controller.pageCount(); ++page) {
        const std::vector<ReportPagePiece> &pieces = controller.piecesOfPage(page);
        QVERIFY2(!pieces.empty(), qPrintable(QStringLiteral("page %1 is empty").arg(page + 1)));
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            QVERIFY(pieces.at(i).rect.bottom() <= content.bottom() + 0.01);
            const ReportBaseElement *element = pieces.at(i).layout->element();
            if (element->kind() != ReportBaseElement::Kind::Table)
                continue;
            const auto *table = static_cast<const ReportTableElement *>(element);
            if (table->headerRowsCount() == 0 || i + 1 >= pieces.size())
                continue;
            // The table's piece is followed at once by its header's first cell.
            QCOMPARE(pieces.at(i + 1).layout->element(), table->cellsOfRow(0).value(0));
        }
    }
}

// For a look at an options popover: KW_SCREENSHOT_DIR=/some/folder keeps it as a picture there.
void keepPicture(QWidget *view, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && view)
        view->window()->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct ListReport
{
    const char *function;
    const char *paneClass;
};
const ListReport listReports[] = {
    {"EventsReport", "EventsReportPane"},
    {"DistinctivePersonReport", "DistinctivePersonReportPane"},
    {"PlausibilityReport", "PlausibilityReportPane"},
    {"AnniversaryReport", "AnniversaryReportPane"},
    {"PlacesReport", "PlacesReportPane"},
    {"PersonAnalysisReport", "PersonAnalysisReportPane"},
    {"PersonListReport", "PersonListReportPane"},
    {"MarriageListReport", "MarriageListReportPane"},
    {"ToDoReport", "ToDoReportPane"},
    {"SourcesReport", "SourcesReportPane"},
};

void removeStoredOptions(const QString &paneName)
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    for (const QString &key : defaults->allKeys())
        if (key.startsWith(paneName + QLatin1Char('_')))
            defaults->removeObjectForKey(key);
}

} // namespace

class TestListReportPanes : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        for (const ListReport &report : listReports)
            removeStoredOptions(QLatin1String(report.paneClass));
        removeStoredOptions(QStringLiteral("PersonListReportPaneV2"));
    }

    // ListReports ▸ each list shows a finished report over the sample tree, and its PDF is made of
    // finished pages whose tables begin with their header.
    void eachListShowsAFinishedReport_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("paneClass");
        for (const ListReport &report : listReports)
            QTest::newRow(report.function) << report.function << report.paneClass;
    }
    void eachListShowsAFinishedReport()
    {
        QFETCH(QString, function);
        QFETCH(QString, paneClass);
        EditorPaneTestDatabase db(QStringLiteral("SampleListReports"), fillSampleTree);
        QVERIFY(db.window);
        BaseReportFunctionPaneController *pane = openList(db, function);
        QVERIFY(pane);
        QCOMPARE(QLatin1String(pane->metaObject()->className()), paneClass);
        QVERIFY(pane->hasReportElements());
        const QStringList texts = shownTexts(pane);
        // The report's title heads it, with more below it (for the to-dos, of which the sample has
        // none, that there is nothing to list).
        QVERIFY2(texts.size() >= 2, qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(pane->reportView()->errorToDisplay().isEmpty());

        Message error;
        const QByteArray pdf = pane->reportPDFData(&error);
        QVERIFY2(pdf.startsWith("%PDF"), qPrintable(error.text()));
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QFile file(QString::fromLocal8Bit(folder) + QLatin1Char('/') + function + QStringLiteral(".pdf"));
            if (file.open(QIODevice::WriteOnly))
                file.write(pdf);
            db.grab(function);
        }
        checkPagesOfReport(pane->reportGenerator()->generateReportElementsWithError(nullptr));
    }

    // What a change of the database makes again: the lists that a scope narrows are made once for
    // a change of any scopes, never for other changes; the two lists without a scope never.
    void scopeChangesRebuildTheListsOnce_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rebuilds");
        QTest::newRow("two scopes inserted") << "PersonListReport"
                                             << "insert two scopes" << 1;
        QTest::newRow("a scope renamed") << "MarriageListReport"
                                         << "rename a scope" << 1;
        QTest::newRow("a scope deleted") << "PlacesReport"
                                         << "delete a scope" << 1;
        QTest::newRow("a person edited") << "PersonListReport"
                                         << "edit a person" << 0;
        QTest::newRow("plausibility") << "PlausibilityReport"
                                      << "insert two scopes" << 0;
        QTest::newRow("person analysis") << "PersonAnalysisReport"
                                         << "insert two scopes" << 0;
    }
    void scopeChangesRebuildTheListsOnce()
    {
        QFETCH(QString, function);
        QFETCH(QString, change);
        QFETCH(int, rebuilds);
        EditorPaneTestDatabase db(QStringLiteral("SampleListReports"), fillSampleTree);
        ManagedObjectContext *context = db.context();
        Scope *existing = addNameScope(context, QStringLiteral("Hartmanns"), QStringLiteral("Hartmann"));
        context->processPendingChanges();
        BaseReportFunctionPaneController *pane = openList(db, function);
        QVERIFY(pane);
        const int before = pane->elementRebuildCount();
        if (change == QLatin1String("insert two scopes")) {
            addNameScope(context, QStringLiteral("A"), QStringLiteral("a"));
            addNameScope(context, QStringLiteral("B"), QStringLiteral("b"));
        } else if (change == QLatin1String("rename a scope")) {
            existing->setScopeName(QStringLiteral("The Hartmann family"));
        } else if (change == QLatin1String("delete a scope")) {
            context->deleteObject(existing);
        } else {
            context->startPerson()->setFirstName(QStringLiteral("Bill"));
        }
        context->processPendingChanges();
        QCoreApplication::processEvents();
        QCOMPARE(pane->elementRebuildCount() - before, rebuilds);
    }

    // The continuous page of the five lists with a limit is at most 800 points wide (less the
    // margins); the others, and any list in a narrower view, take the view's width.
    void continuousPageWidth_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("limit");
        QTest::newRow("events") << "EventsReport" << 800;
        QTest::newRow("distinctive persons") << "DistinctivePersonReport" << 800;
        QTest::newRow("plausibility") << "PlausibilityReport" << 800;
        QTest::newRow("anniversaries") << "AnniversaryReport" << 800;
        QTest::newRow("person analysis") << "PersonAnalysisReport" << 800;
        QTest::newRow("person list") << "PersonListReport" << 0;
        QTest::newRow("places") << "PlacesReport" << 0;
    }
    void continuousPageWidth()
    {
        QFETCH(QString, function);
        QFETCH(int, limit);
        EditorPaneTestDatabase db(QStringLiteral("SampleListReports"), fillSampleTree);
        auto *pane = qobject_cast<BaseFullsizeReportFunctionPaneController *>(openList(db, function));
        QVERIFY(pane);
        QCOMPARE(pane->maximumReportViewPageWidthForContinousPage(), limit);
        ReportView *view = pane->reportView();
        QCOMPARE(view->maximumReportViewPageWidthForContinousPage(), limit);
        ReportViewContainerView *container = pane->reportViewContainerView();
        const auto pageWidthInViewOf = [&](int width) {
            // The report's part of the window as wide as asked (narrower than the window can be),
            // and the view lays the report out again for it.
            const int relayouts = view->relayoutCount();
            container->resize(width, container->height());
            waitUntil([&] { return container->width() == width && view->relayoutCount() > relayouts; });
            return qRound(view->reportController()->pageFormatOfPage(0).pageSize().width());
        };
        const int narrow = pageWidthInViewOf(700);
        QVERIFY(narrow > 600 && narrow < 700);
        const int wide = pageWidthInViewOf(1200);
        // Less the margins of 14 points on either side.
        if (limit)
            QCOMPARE(wide, 800 - 2 * 14);
        else
            QCOMPARE(wide, narrow + 500);
    }

    // The person list with a scope of three persons chosen in its options lists those three.
    void personListOfAScope()
    {
        EditorPaneTestDatabase db(QStringLiteral("SampleListReports"), fillSampleTree);
        ManagedObjectContext *context = db.context();
        Scope *scope = addNameScope(context, QStringLiteral("Hartmanns"), QStringLiteral("Hartmann"));
        context->processPendingChanges();
        QCOMPARE(scope->objectsInScope().size(), 3);
        auto *pane = qobject_cast<PersonListReportPane *>(openList(db, QStringLiteral("PersonListReport")));
        QVERIFY(pane);
        QCOMPARE(bodyRowsOfFirstTable(pane), context->personCountInContext());

        auto *presenter = qobject_cast<PersonListReportOptionsPresenter *>(openOptions(pane));
        QVERIFY(presenter);
        ScopeSelectionOptionsPresenterPopUpButton *button =
            presenter->scopeSelectionOptionsPresenterPopUpButton();
        QVERIFY(button && button->isVisible());
        keepPicture(presenter->optionsView(), QStringLiteral("PersonListOptions"));
        QCOMPARE(button->entityName(), QStringLiteral("Person"));
        QAction *choice = nullptr;
        for (QAction *action : button->scopesMenu()->actions())
            if (action->text() == QLatin1String("Hartmanns"))
                choice = action;
        QVERIFY(choice);
        choice->trigger();
        QTRY_COMPARE(bodyRowsOfFirstTable(pane), 3);
        const QStringList texts = shownTexts(pane);
        for (ManagedObject *person : scope->objectsInScope())
            QVERIFY(texts.contains(static_cast<Person *>(person)->fullName()));
        // Kept under the person list's own name only.
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(
            defaults->objectForKey(QStringLiteral("PersonListReportPaneV2_selectedScopeUniqueID")).toString(),
            scope->uniqueID());
        for (const QString &key : defaults->allKeys())
            QVERIFY2(!key.startsWith(QLatin1String("PersonListReportPane_")), qPrintable(key));

        // A list opened again reads the choice from there.
        // Navigation ▸ Events Report, then back to the person list, made anew.
        pane->optionsWidget()->close();
        QVERIFY(db.chooseFunction(QStringLiteral("EventsReport")));
        QVERIFY(qobject_cast<EventsReportPane *>(shownList(db)));
        QVERIFY(db.chooseFunction(QStringLiteral("PersonListReport")));
        auto *again = qobject_cast<PersonListReportPane *>(shownList(db));
        QVERIFY(again);
        QCOMPARE(bodyRowsOfFirstTable(again), 3);
    }

    // Every check starts ticked; a stored choice then shows instead, and unticking one stores the
    // rest.
    void plausibilityChecks()
    {
        EditorPaneTestDatabase db(QStringLiteral("SampleListReports"), fillSampleTree);
        auto *pane = openList(db, QStringLiteral("PlausibilityReport"));
        QVERIFY(pane);
        auto *presenter = qobject_cast<PlausibilityReportOptionsPresenter *>(openOptions(pane));
        QVERIFY(presenter && presenter->analyzerClassCheckBoxView());
        CheckBoxSelectionView *checks = presenter->analyzerClassCheckBoxView();
        keepPicture(presenter->optionsView(), QStringLiteral("PlausibilityOptions"));
        const auto &analyzers = PlausibilityAnalyzer::allAnalyzerClasses();
        QCOMPARE(checks->tableView()->rowCount(), analyzers.size());
        QStringList all;
        for (int row = 0; row < analyzers.size(); ++row) {
            QCOMPARE(checks->tableView()->item(row, CheckBoxSelectionView::LabelColumn)->text(),
                analyzers.at(row)->displayName());
            all << analyzers.at(row)->className();
        }
        QStringList checked;
        for (const QVariant &identifier : checks->checkedIdentifiers())
            checked << identifier.toString();
        checked.sort();
        all.sort();
        QCOMPARE(checked, all);

        // Unticked as the user clicks the box of the first row.
        QTableWidgetItem *first = checks->tableView()->item(0, CheckBoxSelectionView::CheckboxColumn);
        first->setCheckState(Qt::Unchecked);
        const QStringList stored = pane->optionsController()
                                       ->valueForKey(QStringLiteral("enabledAnalyzerClassNames"))
                                       .toStringList();
        QCOMPARE(stored.size(), analyzers.size() - 1);
        QVERIFY(!stored.contains(analyzers.first()->className()));
    }

    // The data modes in the pop-up, with separators where the modes have them; the two boxes follow
    // the chosen mode at once, from the moment the popover opens, and keep their values.
    void personAnalysisModes()
    {
        EditorPaneTestDatabase db(QStringLiteral("SampleListReports"), fillSampleTree);
        const QList<std::optional<int>> modes = PersonAnalysisReportGenerator::allDataModes();
        // A mode that can show lists, and one that can show counts alone.
        std::optional<int> countsOnly;
        std::optional<int> noCounts;
        for (const std::optional<int> &mode : modes) {
            if (!mode)
                continue;
            if (PersonAnalysisReportGenerator::canOnlyShowCountOfObjectsForDataMode(*mode))
                countsOnly = countsOnly.value_or(*mode);
            else
                noCounts = noCounts.value_or(*mode);
        }
        QVERIFY(countsOnly && noCounts);
        UserDefaults::standardUserDefaults()->setObjectForKey(
            *noCounts, QStringLiteral("PersonAnalysisReportPane_dataMode"));
        UserDefaults::standardUserDefaults()->setObjectForKey(
            true, QStringLiteral("PersonAnalysisReportPane_onlyShowCounts"));

        auto *pane = openList(db, QStringLiteral("PersonAnalysisReport"));
        QVERIFY(pane);
        auto *presenter = qobject_cast<PersonAnalysisOptionsPresenter *>(openOptions(pane));
        QVERIFY(presenter);
        QComboBox *popup = presenter->dataModePopup();
        QCheckBox *counts = presenter->onlyShowCountsCheckbox();
        QCheckBox *hidePrivate = presenter->hidePrivateInfoCheckbox();
        QVERIFY(popup && counts && hidePrivate);
        keepPicture(presenter->optionsView(), QStringLiteral("PersonAnalysisOptions"));
        // The items are the modes in order, a separator for each gap.
        QCOMPARE(popup->count(), modes.size());
        for (int i = 0; i < modes.size(); ++i) {
            const bool separator =
                popup->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
            QCOMPARE(separator, !modes.at(i).has_value());
            if (modes.at(i)) {
                QCOMPARE(popup->itemData(i).toInt(), *modes.at(i));
                QCOMPARE(popup->itemText(i),
                    PersonAnalysisReportGenerator::titleOfDataMode(*modes.at(i), nullptr));
            }
        }
        // Opened on a mode without counts alone: that box is off at once, its value kept.
        QCOMPARE(popup->currentData().toInt(), *noCounts);
        QVERIFY(!counts->isEnabled());
        QVERIFY(counts->isChecked());
        QCOMPARE(hidePrivate->isEnabled(),
            PersonAnalysisReportGenerator::canHidePrivateInfoForDataMode(*noCounts));

        // The user picks the other mode: the boxes follow, the mode is stored and the report made.
        const int rebuilds = pane->elementRebuildCount();
        popup->setCurrentIndex(popup->findData(*countsOnly));
        QVERIFY(counts->isEnabled());
        QVERIFY(counts->isChecked());
        QCOMPARE(hidePrivate->isEnabled(),
            PersonAnalysisReportGenerator::canHidePrivateInfoForDataMode(*countsOnly));
        QCOMPARE(pane->optionsController()->valueForKey(QStringLiteral("dataMode")).toInt(), *countsOnly);
        QTRY_VERIFY(pane->elementRebuildCount() > rebuilds);
    }
};

KW_TEST_MAIN(TestListReportPanes)
#include "tst_listreportpanes.moc"
