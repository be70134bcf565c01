/*
 * Imports a sample tree, puts a person, a family and a place list next to each other in one window
 * and checks that they show real content. Each column stacks a search field, a sort bar and a list
 * that work on the same SectionedListController, so typing in the field narrows the list below it.
 * Counts and rows are checked first, then the pixels of the grabbed window, which can also be
 * saved.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/Lists/ListsTestFixtures.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Lists/SectionedListSearchView.h"
#include "app/Lists/SectionedListSortAndSectioningView.h"
#include "app/Lists/SectionedListTableViewConnector.h"

#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Lists/SectionedListController.h"

#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>

// The person, family and place lists of the sample tree side by side, as a user sees them. Set
// KW_SCREENSHOT_DIR to keep the picture.
class TestListsScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void sampleTreeLists();
};

void TestListsScreenshot::sampleTreeLists()
{
    KW_SKIP_WITHOUT_SHARED_TESTDATA("gedcom/royal92.ged");
    ManagedObjectContext context;
    GedcomImporter importer(&context);
    Message error;
    QVERIFY2(importer.importFileAtPath(sharedTestDataPath(QStringLiteral("gedcom/royal92.ged")), &error),
        qPrintable(error.text()));
    context.processPendingChanges();

    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    ListsTestPreferences preferences;
    // Both lists are filled in the order of the entity names, so in each of them index 0 is
    // Person, 1 is Family and 2 is Place.
    QList<SectionedListView *> lists;
    QList<SectionedListSearchView *> searches;
    for (const char *entity : {"Person", "Family", "Place"}) {
        auto *column = new QWidget(&window);
        column->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        SectionedListView *list = SectionedListView::create({}, QLatin1String(entity), &context, column);
        auto *search = new SectionedListSearchView(
            &preferences, list->sectionedListController()->searchOptions(), &context, column);
        search->setFixedHeight(28);
        auto *bar =
            new SectionedListSortAndSectioningView(&preferences, list->sectionedListController(), column);
        bar->setFixedHeight(24);
        layout->addWidget(search);
        layout->addWidget(bar);
        layout->addWidget(list, 1);
        // Equal stretch shares the width: 1020 pixels less two gaps of 1 leave about 339 for each
        // column, which the pixel check below relies on.
        row->addWidget(column, 1);
        lists.append(list);
        searches.append(search);
    }
    window.resize(1020, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A person chosen, a place searched for.
    SectionedListView *persons = lists[0];
    QVERIFY(persons->sectionedListController()->numberOfObjects() == context.personCountInContext());
    KeyValueCoding *someone = persons->tableViewConnector()->itemAtRow(3);
    persons->setSelectedObjects({kvcVariant(someone)});
    QTest::keyClicks(searches[2]->textField(), QStringLiteral("lon"));
    // Both bounds matter: zero hits would mean a search that rejects everything, and the full
    // count would mean that the typed text never reached the list.
    QVERIFY(lists[2]->sectionedListController()->numberOfObjects() > 0);
    QVERIFY(lists[2]->sectionedListController()->numberOfObjects() < context.placeCountInContext());
    for (SectionedListView *list : std::as_const(lists)) {
        QVERIFY(list->tableViewConnector()->rowCount() > 5);
        QVERIFY(list->tableViewConnector()->isSectionRow(0));
    }
    QCoreApplication::processEvents();

    const QImage picture = window.grab().toImage();
    // Something is drawn in every column: the lists are not blank.
    for (int c = 0; c < 3; ++c) {
        int inked = 0;
        // Sampling starts at y 60, below the 28 + 24 = 52 pixels of search field and bar, so only
        // ink from the list counts. Column 1 is read from x 350 up to 670, about ten pixels inside
        // its edges.
        for (int y = 60; y < picture.height(); y += 3) {
            for (int x = c * 340 + 10; x < c * 340 + 330; x += 3)
                inked += qGray(picture.pixel(x, y)) < 160 ? 1 : 0;
        }
        // At one image pixel per window pixel about 107 × 194 points are sampled in a column, so
        // 200 dark ones are roughly one in a hundred.
        QVERIFY2(inked > 200, qPrintable(QStringLiteral("column %1 is nearly empty").arg(c)));
    }
    const QString folder = qEnvironmentVariable("KW_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(picture.save(folder + QStringLiteral("/sample-tree-lists.png")));
    }
}

KW_TEST_MAIN(TestListsScreenshot)
#include "tst_listsscreenshot.moc"
