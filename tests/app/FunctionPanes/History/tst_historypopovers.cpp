/*
 * Exercises the history popovers of the person and family editors, the chooser of event
 * categories, the popover for a span of years and the event data behind them. One history database
 * is opened for the whole run, and the user's custom events are rewritten before each test, which
 * rebuilds that database. The editor tests seed a test database, open a pane, click its history
 * button and compare the rows of the popover. The other tests make widgets by class name through
 * the registry, or read events and links without a window.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/EditFamilySheetPane/EditFamilySheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/History/HistoryDatabaseCategorySelectorView.h"
#include "app/FunctionPanes/Edit/History/HistoryEventsWidget.h"
#include "app/FunctionPanes/Edit/History/HistoryWidget.h"

#include "KinweaveCore/History/HistoryDatabase.h"
#include "KinweaveCore/History/HistoryEventsFile.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/HistoryEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Writing replaces the earlier custom events. The shared database has already collected its files,
// so it must be rebuilt before the new lines count; without an open database the file alone is
// written.
void writeCustomEvents(const QList<HistoryEventsFile::Line> &lines)
{
    QVERIFY(HistoryEventsFile::write(HistoryEventsFile::customEventsFilePath(), lines));
    if (HistoryDatabase *database = HistoryDatabase::sharedHistoryDatabase())
        database->collectFilesAndRebuildDatabase();
}

// The titles and ages of the rows, as "title@age".
QStringList rowTexts(const HistoryWidget *widget)
{
    QStringList texts;
    for (const auto &row : widget->rows())
        texts << row->title() + QLatin1Char('@') + row->ageSinceReferenceDateAsString();
    return texts;
}

// Saves a picture only when the folder is set in the environment. A null window is skipped, so
// callers can pass popoverWindow() unchecked.
void keepScreenshot(QWidget *window, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && window)
        window->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Works for any pane class that offers showHistoryWidgetButton(). The result is null when the
// window never gets its placeholder pane or the function does not open. The last wait may run out
// without notice, so callers check the pane and what it shows before using it.
template<class Pane>
Pane *openEditor(EditorPaneTestDatabase &db, const char *function)
{
    if (!QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QLatin1String(function)))
        return nullptr;
    (void)EditorPaneTestDatabase::waitUntil([&] {
        Pane *pane = db.pane<Pane>();
        return pane && pane->showHistoryWidgetButton() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    return db.pane<Pane>();
}

// Finds the popover as the topmost floating widget after the click, and answers null when that is
// something other than a HistoryWidget. Visibility is waited for but not enforced.
HistoryWidget *clickHistory(ButtonBarButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    auto *widget = qobject_cast<HistoryWidget *>(BaseFloatingWidget::currentTopmostWidget());
    if (widget)
        (void)EditorPaneTestDatabase::waitUntil(
            [widget] { return widget->popoverWindow() && widget->popoverWindow()->isVisible(); });
    return widget;
}

} // namespace

class TestHistoryPopovers : public QObject
{
    Q_OBJECT

private slots:
    // The database is opened here, ahead of the first init(), so the events written there reach it
    // through a rebuild.
    void initTestCase() { HistoryDatabase::initializeHistoryDatabase(); }
    void cleanupTestCase() { HistoryDatabase::closeHistoryDatabase(); }

    // Qt Test runs this before each test function and each data row, so the "Dam Built" event
    // written by one test is gone again in the next.
    void init()
    {
        writeCustomEvents({{.startDate = QStringLiteral("1860"),
            .title = QStringLiteral("Great Flood"),
            .category = QStringLiteral("_HDB_Custom")}});
    }

    // Edit ▸ Persons ▸ History: the world events of the life between the person's own, with the
    // ages; the categories switched off in the options leave the person's events alone, and the
    // choice is the pane's.
    void thePersonEditorShowsALifeInItsTime()
    {
        // The birth in 1850 is the date the ages count from, and the death in 1920 closes the
        // span.
        EditorPaneTestDatabase db(QStringLiteral("HistoryPerson"), [](ManagedObjectContext *context) {
            Person *ada = context->createNewPerson();
            ada->setFirstName(QStringLiteral("Ada"));
            ada->setLastName(QStringLiteral("Flood"));
            ada->setBirthDate(QStringLiteral("1850"));
            ada->setDeathDate(QStringLiteral("1920"));
            context->setStartPerson(ada);
        });
        auto *pane = openEditor<EditPersonSheetPane>(db, "EditPersonSheet");
        QVERIFY(pane && pane->currentPerson());
        // An invalid value clears the pane's stored choice, so the popover starts without a
        // restriction on categories. An empty list would be different: it means that all are
        // switched off.
        pane->setValueForKey(QVariant(), QString::fromLatin1(HistoryWidget::enabledHistoryCategoriesKey));
        HistoryWidget *widget = clickHistory(pane->showHistoryWidgetButton());
        QVERIFY(widget);
        QVERIFY(widget->isAgeColumnShown());
        const QStringList rows = rowTexts(widget);
        // 1860 less 1850 gives 10 years. indexOf() answers -1 for a missing row, and 0 would mean
        // that nothing comes before the flood, so the check below asks for more than 0.
        const qsizetype flood = rows.indexOf(QStringLiteral("Great Flood@10 years"));
        QVERIFY2(flood > 0, qPrintable(rows.join(QLatin1Char('|'))));
        // Interleaved by date: the birth first, the death last, world events between.
        // Interleaved by date: the flood between the person's birth and death.
        QList<qsizetype> own;
        // The person's own events are told from world events by their wrapper class, as the row
        // texts do not show the difference.
        for (size_t i = 0; i < widget->rows().size(); ++i)
            if (dynamic_cast<PersonEventHistoryWidgetEventWrapper *>(widget->rows().at(i).get()))
                own.append(qsizetype(i));
        QCOMPARE(own.size(), qsizetype(2));
        QVERIFY(own.first() < flood && flood < own.last());
        QVERIFY(rows.size() > 20);
        // The war began in 1870, twenty years after the birth. It comes from the built-in events,
        // so both sources are proved to be mixed.
        QVERIFY(rows.contains(QStringLiteral("Franco-Prussian War@20 years")));
        // Starts at 1 because each row is compared with the one before it. Equal dates are
        // allowed.
        for (size_t i = 1; i < widget->rows().size(); ++i)
            QVERIFY(widget->rows().at(i - 1)->dateForSorting() <= widget->rows().at(i)->dateForSorting());
        keepScreenshot(widget->popoverWindow(), QStringLiteral("history-person"));

        QTest::mouseClick(widget->optionsButton(), Qt::LeftButton);
        QVERIFY(widget->chartOptionWidget() && widget->chartOptionWidget()->popoverWindow());
        HistoryDatabaseCategorySelectorView *chooser = widget->historyDatabaseCategorySelectorView();
        QVERIFY(chooser->isVisible());
        QVERIFY(chooser->rows().size() >= 9);
        QTest::mouseClick(
            chooser->findChild<QPushButton *>(QStringLiteral("deactivateAllButton")), Qt::LeftButton);
        // The birth and the death are left. They have no category, so no switch can hide them.
        QCOMPARE(widget->rows().size(), size_t(2));
        for (const auto &row : widget->rows())
            QVERIFY(row->categoryTitle().isEmpty());
        QCOMPARE(
            pane->valueForKey(QString::fromLatin1(HistoryWidget::enabledHistoryCategoriesKey)).toStringList(),
            QStringList());
        // Switching one on by its box brings its events back.
        const int custom =
            int(std::find_if(chooser->rows().cbegin(), chooser->rows().cend(), [](const auto &row) {
                return row.name == QLatin1String("_HDB_Custom");
            }) - chooser->rows().cbegin());
        QAbstractItemModel *model = chooser->tableView()->model();
        // Setting the check state through the model is what ticking the box in the table does.
        QVERIFY(model->setData(model->index(custom, 0), Qt::Checked, Qt::CheckStateRole));
        // Birth, flood and death: the flood is the only custom event, and it falls between the
        // other two.
        QCOMPARE(rowTexts(widget).size(), qsizetype(3));
        QCOMPARE(rowTexts(widget).at(1), QStringLiteral("Great Flood@10 years"));
        QCOMPARE(
            pane->valueForKey(QString::fromLatin1(HistoryWidget::enabledHistoryCategoriesKey)).toStringList(),
            QStringList {QStringLiteral("_HDB_Custom")});

        // The user's events change: the open popover follows.
        writeCustomEvents({{.startDate = QStringLiteral("1870"), .title = QStringLiteral("Dam Built")}});
        // No category was given for this event, yet it appears while only "_HDB_Custom" is on, so
        // it counts as custom. 1870 less 1850 gives the 20 years, and the flood would stand in
        // this place if the old file had been kept.
        QCOMPARE(rowTexts(widget).at(1), QStringLiteral("Dam Built@20 years"));
        // Clears the stored choice again, so the pane is left without the single category picked
        // above.
        pane->setValueForKey(QVariant(), QString::fromLatin1(HistoryWidget::enabledHistoryCategoriesKey));
    }

    // Edit ▸ Families ▸ History: world events between the partners' dates, no age column and no
    // family events.
    void theFamilyEditorShowsNoAges()
    {
        // Tom has only a birth and Eva only a death, so the span of 1850 to 1900 has to be put
        // together from both partners.
        EditorPaneTestDatabase db(QStringLiteral("HistoryFamily"), [](ManagedObjectContext *context) {
            Person *man = context->createNewPerson();
            man->setFirstName(QStringLiteral("Tom"));
            man->setBirthDate(QStringLiteral("1850"));
            Person *woman = context->createNewPerson();
            woman->setFirstName(QStringLiteral("Eva"));
            woman->setDeathDate(QStringLiteral("1900"));
            Family *family = context->createNewFamily();
            family->setMan(man);
            family->setWoman(woman);
            // This event lies inside the span on purpose, so its absence from the rows means that
            // family events are left out and not merely out of range.
            family->createNewFamilyEvent()->setDate(QStringLiteral("1875"));
            context->setStartPerson(man);
        });
        auto *pane = openEditor<EditFamilySheetPane>(db, "EditFamilySheet");
        QVERIFY(pane && pane->currentFamily());
        HistoryWidget *widget = clickHistory(pane->showHistoryWidgetButton());
        QVERIFY(widget);
        QVERIFY(!widget->isAgeColumnShown());
        QStringList titles;
        for (const auto &row : widget->rows()) {
            // A row without a category would be an event of the family or of a partner.
            QVERIFY2(!row->categoryTitle().isEmpty(), qPrintable(row->title()));
            titles << row->title();
        }
        QVERIFY(titles.contains(QStringLiteral("Great Flood")));
        QVERIFY(titles.contains(QStringLiteral("Franco-Prussian War")));
        // The war began in 1914, after the span ends in 1900.
        QVERIFY(!titles.contains(QStringLiteral("First World War")));
        keepScreenshot(widget->popoverWindow(), QStringLiteral("history-family"));
    }

    // The report options make the chooser by name and bind its list: the property reads and
    // writes the names switched on and tells of every change.
    void theChooserIsMadeByNameForTheReportOptions()
    {
        QWidget place;
        // Declared after its parent widget, the chooser is deleted first and takes itself off the
        // parent's list of children, so it is not deleted twice.
        std::unique_ptr<QWidget> made(ClassRegistry::create<QWidget, QWidget *>(
            QStringLiteral("HistoryDatabaseCategorySelectorView"), &place));
        auto *chooser = qobject_cast<HistoryDatabaseCategorySelectorView *>(made.get());
        QVERIFY(chooser);
        QVERIFY(chooser->rows().size() >= 10);
        // A new chooser starts with all categories switched on.
        QCOMPARE(chooser->enabledHistoryCategories().size(), chooser->rows().size());
        QSignalSpy told(chooser, &HistoryDatabaseCategorySelectorView::enabledHistoryCategoriesDidChange);
        // setProperty() answers true only for a property declared with Q_PROPERTY, so this also
        // proves that the list can be bound by name.
        QVERIFY(
            chooser->setProperty("enabledHistoryCategories", QStringList {QStringLiteral("_HDB_Science")}));
        QCOMPARE(chooser->enabledHistoryCategories(), QStringList {QStringLiteral("_HDB_Science")});
        QCOMPARE(told.count(), 1);
        QTest::mouseClick(
            chooser->findChild<QPushButton *>(QStringLiteral("activateAllButton")), Qt::LeftButton);
        QCOMPARE(chooser->enabledHistoryCategories().size(), chooser->rows().size());
        // Switching on all the others counts as one change: the signal comes once for the click
        // and not once per category.
        QCOMPARE(told.count(), 2);
    }

    // The label of a span of years names its middle year, halved towards zero.
    void theYearsPopoverNamesTheMiddleYear_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("year");
        QTest::newRow("1900–1904") << 1900 << 1904 << "1902";
        // 1900 and 1901 add up to 3801, and half of that is cut to 1900.
        QTest::newRow("1900–1901") << 1900 << 1901 << "1900";
        QTest::newRow("one year") << 1914 << 1914 << "1914";
    }

    void theYearsPopoverNamesTheMiddleYear()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, year);
        // The registry picks the constructor by the argument types, so the two ints are named in
        // the template arguments.
        std::unique_ptr<BaseFloatingWidget> made(ClassRegistry::create<BaseFloatingWidget, int, int>(
            QStringLiteral("HistoryEventsWidget"), from, to));
        auto *widget = qobject_cast<HistoryEventsWidget *>(made.get());
        QVERIFY(widget);
        QVERIFY(widget->topLabel()->text().contains(year));
        for (const HistoryEvent *event : widget->events()) {
            const int start = event->startDate().date().year();
            const int end = event->endDate().isValid() ? event->endDate().date().year() : start;
            // Any overlap with the span is enough. For 1900 to 1904 an event from 1898 to 1901
            // belongs, as 1898 is not after 1904 and 1901 is not before 1900. An event without an
            // end date counts for its start year alone.
            QVERIFY(start <= to && end >= from);
        }
    }

    // Every built-in event is dated, titled, in a category and names its article.
    void theBuiltInEventsAreComplete()
    {
        const QList<HistoryEventsFile::Line> lines =
            HistoryEventsFile::read(HistoryDatabase::builtInEventsPath());
        // Without this an empty result from reading the file would pass, as the loop would have
        // nothing to check.
        QVERIFY(lines.size() >= 300);
        for (const HistoryEventsFile::Line &line : lines) {
            QVERIFY2(HistoryDatabase::dateFromFileValue(line.startDate).isValid(), qPrintable(line.title));
            // The end date is optional, but one that is given has to be readable. The title is
            // printed on failure to point to the line at fault.
            QVERIFY2(line.endDate.isEmpty() || HistoryDatabase::dateFromFileValue(line.endDate).isValid(),
                qPrintable(line.title));
            QVERIFY(!line.title.isEmpty() && line.category.startsWith(QStringLiteral("_HDB_"))
                && !line.link.isEmpty());
            QVERIFY(HistoryDatabase::dateFromFileValue(line.startDate).date().year() >= 1500);
        }
    }

    // A link is an article title unless it is a web address; nothing else leaves as an address.
    void wikiLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("wikiLink");
        // A title gets the "wiki/" prefix, and its spaces become underscores.
        QTest::newRow("title") << "Great Fire of London"
                               << "wiki/Great_Fire_of_London";
        QTest::newRow("address") << "https://example.org/flood"
                                 << "https://example.org/flood";
        // Only web addresses pass through unchanged. Another scheme is handled as a title, so the
        // result is an article path and does not open a file.
        QTest::newRow("file scheme") << "file:///etc/passwd"
                                     << "wiki/file:///etc/passwd";
        QTest::newRow("none") << ""
                              << "";
    }

    void wikiLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, wikiLink);
        ManagedObjectContext context;
        auto *event = context.insertNew<HistoryEvent>();
        event->setLink(link);
        QCOMPARE(event->wikiLink(), wikiLink);
    }
};

KW_TEST_MAIN(TestHistoryPopovers)
#include "tst_historypopovers.moc"
