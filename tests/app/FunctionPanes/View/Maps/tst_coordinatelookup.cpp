/*
 * Drives the coordinate lookup popover, the batch sheet for places without coordinates and the
 * entry popover for a single coordinate, mostly through real mouse clicks and key strokes on shown
 * widgets. Searches run asynchronously, so the tests poll flags such as isSearching() and
 * isEvaluating() before they read rows, then compare the stored Place and Coordinate values with
 * what the widgets display. Each test builds its own database or context, but the standard user
 * defaults are shared, so settings written or changed on the way are removed again. Results come
 * from the built-in gazetteer, the open database or a loopback HTTP server standing in for the
 * geocoder.
 */
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPaneContentViews.h"
#include "app/FunctionPanes/View/Maps/CoordinateControlView.h"
#include "app/FunctionPanes/View/Maps/CoordinateWidget.h"
#include "app/FunctionPanes/View/Maps/CoordinatesSelectionWidget.h"
#include "app/FunctionPanes/View/Maps/FindMissingCoordinatesForPlacesSheet.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Geo/FindCoordinatesWrapper.h"
#include "KinweaveCore/Geo/Gazetteer.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"

#include "platform/MapCanvas.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/MapView.h"

#include <QLocale>

namespace {

// The new place has no coordinate. Callers that need one chain createCoordinate() on the returned
// pointer, and leaving out the country gives a place whose country is empty.
Place *addPlace(ManagedObjectContext *context, const QString &name, const QString &country = QString())
{
    auto *place = context->insertNew<Place>();
    place->setPlace(name);
    place->setCountry(country);
    return place;
}

// Matches on the name and on whether a coordinate exists, so two places of one name can be told
// apart. The default finds the one still lacking a coordinate; passing true after an assignment
// proves that the coordinate arrived. Without a match the result is null.
Place *placeNamed(ManagedObjectContext *context, const QString &name, bool withCoordinate = false)
{
    for (Place *place : context->objectsOfEntityAs<Place>(QStringLiteral("Place")))
        if (place->place() == name && place->hasCoordinate() == withCoordinate)
            return place;
    return nullptr;
}

// The place names of the two lists, and the source of each result.
QStringList column(QTreeWidget *list, int column, int role = Qt::DisplayRole)
{
    QStringList values;
    // Only top-level items are read, top to bottom, so an index in the returned list is also the
    // row number in the widget.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        values << list->topLevelItem(row)->data(column, role).toString();
    return values;
}

void clickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    // visualItemRect() is given in viewport coordinates, so a row scrolled out of view has a
    // rectangle outside the viewport and the click would miss it. Scrolling has to come first.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Gives the first matching row, or -1 when none matches. Callers check for a non-negative row
// before they use it.
int rowWhere(QTreeWidget *list, const std::function<bool(QTreeWidgetItem *)> &matches)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (matches(list->topLevelItem(row)))
            return row;
    return -1;
}

void saveScreenshot(QWidget *widget, const QString &name)
{
    // Does nothing unless the environment variable names a folder, so ordinary runs don't pay for
    // the wait of one and a half seconds.
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty() && widget) {
        QTest::qWait(1500); // the map's tiles
        widget->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

// Polls until the topmost floating widget is a lookup popover that reports itself open. The cast
// gives null while another kind of widget is on top, which keeps the wait going.
CoordinatesSelectionWidget *openLookup()
{
    CoordinatesSelectionWidget *widget = nullptr;
    (void)QTest::qWaitFor([&] {
        widget = qobject_cast<CoordinatesSelectionWidget *>(BaseFloatingWidget::currentTopmostWidget());
        return widget && widget->isOpen();
    });
    return widget;
}

// Goes through the sheets open on the window instead of the topmost floating widget, since the
// batch tool is a sheet. The sheet object can exist before its widget is shown, so the wait also
// asks for a visible sheet().
FindMissingCoordinatesForPlacesSheet *openBatchSheet(QWidget *window)
{
    FindMissingCoordinatesForPlacesSheet *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (BaseSheet *sheet : BaseSheet::openSheetsOnWindow(window))
            if (auto *batch = qobject_cast<FindMissingCoordinatesForPlacesSheet *>(sheet))
                found = batch;
        return found && found->sheet() && found->sheet()->isVisible();
    });
    return found;
}

// A GeoNames search answer with one row.
QByteArray geonamesAnswer(
    const QString &name, double lat, double lng, qint64 population, const QString &alternates)
{
    // Coordinates are quoted and the population is a bare number: 48.137 becomes "lat":"48.137"
    // and 1260391 becomes "population":1260391. Each arg() call fills the lowest marker left, so
    // the calls must stay in the order %1 to %5.
    return QStringLiteral(
        R"({"totalResultsCount":1,"geonames":[{"name":"%1","lat":"%2","lng":"%3",)"
        R"("countryName":"Germany","countryCode":"DE","adminName1":"Bavaria","adminName2":"Upper Bavaria",)"
        R"("population":%4,"alternatenames":"%5"}]})")
        .arg(name)
        .arg(lat)
        .arg(lng)
        .arg(population)
        .arg(alternates)
        .toUtf8();
}

// Points the geocoder at a given address and account name for as long as the object lives. A
// failed check returns from the test function early, and the destructor still removes both
// settings then, so later tests don't search at a server that is gone.
struct ServiceSettings
{
    explicit ServiceSettings(const QUrl &address)
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->setObjectForKey(
            address.toString(), QLatin1String(FindCoordinatesWrapper::serviceAddressKey));
        defaults->setObjectForKey(
            QStringLiteral("tester"), QLatin1String(FindCoordinatesWrapper::serviceAccountNameKey));
    }
    ~ServiceSettings()
    {
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        defaults->removeObjectForKey(QLatin1String(FindCoordinatesWrapper::serviceAddressKey));
        defaults->removeObjectForKey(QLatin1String(FindCoordinatesWrapper::serviceAccountNameKey));
    }
};

} // namespace

class TestCoordinateLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Number texts depend on the locale. The geocoder test expects 1,260,391 with commas, and
        // the entry test treats "52,5" as the variant with the other separator.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The lookups expect rows from the built-in list. Checking it here makes an empty
        // gazetteer fail once, before any test runs, instead of as puzzling missing rows later.
        QVERIFY(!Gazetteer::sharedWaitingForLoad()->isEmpty());
    }

    // Edit ▸ Places: the lookup of a place without coordinate lists the built-in places of its name;
    // the chosen one is stored with its names, and shown in the coordinate rows. A latitude of 0 is
    // stored like any other.
    void lookupFromThePlaceEditorStoresTheChoice()
    {
        // Two places are called Equatorville. The one in Ecuador has a coordinate and serves as
        // the database's answer; the other has neither coordinate nor country and is the one being
        // looked up.
        EditorPaneTestDatabase db(QStringLiteral("CoordinateLookup"), [](ManagedObjectContext *context) {
            addPlace(context, QStringLiteral("Berlin"), QStringLiteral("Germany"));
            Place *known = addPlace(context, QStringLiteral("Equatorville"), QStringLiteral("Ecuador"));
            known->createCoordinate()->setLatitude(0.0);
            known->coordinate()->setLongitude(-78.5);
            addPlace(context, QStringLiteral("Equatorville"));
        });
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        // Clicks are sent to widget positions, so the pane must exist and its animations must have
        // ended before the test goes on.
        QVERIFY(db.waitUntil([&] {
            return db.pane<EditPlaceSheetPane>() && !db.controller()->areAnyPaneAnimationsInProgress();
        }));
        auto *pane = db.pane<EditPlaceSheetPane>();
        Place *berlin = placeNamed(db.context(), QStringLiteral("Berlin"));
        pane->selectObject(berlin);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(berlin));
        auto *block = db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>(pane->editSheetView());
        QVERIFY(block);
        auto *latitude = block->findChild<CoordinateControlView *>(QStringLiteral("latitude"));
        QVERIFY(latitude);
        // Empty before the lookup, so the text compared after the commit can only come from the
        // stored choice.
        QVERIFY(latitude->displayedText().isEmpty());

        QTest::mouseClick(block->lookupCoordinateButton(), Qt::LeftButton);
        CoordinatesSelectionWidget *lookup = openLookup();
        QVERIFY(lookup);
        // The popover starts with the fields of the selected place and searches with them at once,
        // without any typing.
        QCOMPARE(lookup->placeField()->text(), QStringLiteral("Berlin"));
        QCOMPARE(lookup->countryField()->text(), QStringLiteral("Germany"));
        // Rows may be counted only after the search has ended; until then the list may be
        // incomplete.
        QTRY_VERIFY(!lookup->isSearching());
        QTreeWidget *list = lookup->resultList();
        QVERIFY(list->topLevelItemCount() >= 1);
        // Only German places of that name (the country narrowed them), from the built-in list.
        QVERIFY(column(list, 4).count(QStringLiteral("Germany")) == list->topLevelItemCount());
        // Under the user role, column 0 holds the name of the source icon. Comparing the count of
        // one name with the number of rows shows that no row came from another source.
        QVERIFY(column(list, 0, Qt::UserRole).count(QStringLiteral("CoordinatesWidgetFromKinweave"))
            == list->topLevelItemCount());
        QVERIFY(!lookup->emptyListLabel()->isVisible());
        // Nothing chosen: the map is dimmed, without pin.
        QCOMPARE(lookup->mapView()->mapOpacity(), 0.5);
        QVERIFY(lookup->mapCanvas()->pins().isEmpty());
        // The name alone may fit several German places, so column 3 has to contain Berlin as well.
        // The check of the stored state after the commit relies on this choice.
        const int capital = rowWhere(list, [](QTreeWidgetItem *item) {
            return item->text(1) == QLatin1String("Berlin")
                && item->text(3).contains(QLatin1String("Berlin"));
        });
        QVERIFY(capital >= 0);
        clickRow(list, capital);
        // Selecting a row brings the map to full opacity, sets a single pin and places the camera
        // at an altitude of 500000, all before anything is committed.
        QCOMPARE(lookup->mapView()->mapOpacity(), 1.0);
        QCOMPARE(lookup->mapCanvas()->pins().size(), 1);
        QCOMPARE(lookup->mapCanvas()->camera().altitude, 500000.0);
        // The test has not touched the box, so it must start ticked. That is why the commit below
        // also writes the place's names.
        QVERIFY(lookup->assignNamesCheckBox()->isChecked());
        saveScreenshot(lookup->popoverWindow(), QStringLiteral("coordinate-lookup"));
        QTest::mouseClick(lookup->popoverWindow()->findChild<QPushButton *>(QStringLiteral("commitButton")),
            Qt::LeftButton);

        QVERIFY(berlin->hasCoordinate());
        // Rounding tenths leaves room for small differences in the gazetteer's data: 525 accepts
        // latitudes from 52.45 up to just under 52.55, and 134 accepts longitudes from 13.35 up to
        // just under 13.45.
        QCOMPARE(qRound(berlin->coordinate()->latitude() * 10), 525);
        QCOMPARE(qRound(berlin->coordinate()->longitude() * 10), 134);
        QCOMPARE(berlin->place(), QStringLiteral("Berlin"));
        QCOMPARE(berlin->country(), QStringLiteral("Germany"));
        QVERIFY(berlin->state().contains(QStringLiteral("Berlin")));
        // The row in the editor may be refreshed after the commit has returned, so this comparison
        // is retried while the model values above are checked at once.
        QTRY_COMPARE(latitude->displayedText(),
            Coordinate::userReadableLatitude(float(berlin->coordinate()->latitude())));
        QVERIFY(latitude->displayedText().endsWith(QLatin1String("N")));

        // The database's own place of that name answers first, with its icon; its latitude 0 is
        // stored. The box stays as the user left it.
        Place *equator = placeNamed(db.context(), QStringLiteral("Equatorville"));
        // placeNamed() was called with its default, so this is the Equatorville without a
        // coordinate and not the one in Ecuador.
        pane->selectObject(equator);
        QTRY_COMPARE(pane->currentObject(), static_cast<ManagedObject *>(equator));
        // The block and the popover are fetched again, as the earlier pointers belong to Berlin's
        // selection and to a popover that has already been committed.
        block = db.sheetBlock<EditPlaceSheetPane_CoordinateContentView>(pane->editSheetView());
        QVERIFY(block);
        QTest::mouseClick(block->lookupCoordinateButton(), Qt::LeftButton);
        lookup = openLookup();
        QVERIFY(lookup);
        QTRY_VERIFY(!lookup->isSearching());
        list = lookup->resultList();
        // A single row means that the gazetteer adds nothing for this name and that the selected
        // place, having no coordinate, is not offered as its own answer.
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->data(0, Qt::UserRole).toString(),
            QStringLiteral("CoordinatesWidgetFromDatabase"));
        // Unticked before the commit, so that only the position is taken. The source has Ecuador
        // as its country, which makes the empty country checked below meaningful.
        QTest::mouseClick(lookup->assignNamesCheckBox(), Qt::LeftButton);
        QVERIFY(!lookup->assignNamesCheckBox()->isChecked());
        clickRow(list, 0);
        QTest::mouseClick(lookup->popoverWindow()->findChild<QPushButton *>(QStringLiteral("commitButton")),
            Qt::LeftButton);
        // Has to be checked apart from the latitude, because a stored 0 is a valid position on the
        // equator and the value by itself cannot show that a coordinate exists.
        QVERIFY(equator->hasCoordinate());
        QCOMPARE(equator->coordinate()->latitude(), 0.0);
        QCOMPARE(equator->coordinate()->longitude(), -78.5);
        QVERIFY(equator->country().isEmpty()); // the names were not taken over
        // Unticking the box is remembered as a user setting, beyond the life of the popover.
        QCOMPARE(UserDefaults::standardUserDefaults()->boolForKey(
                     QLatin1String(CoordinatesSelectionWidget::assignNamesKey)),
            false);
        // A setting left at false would make the next lookup start with the box unticked, and the
        // check further up that expects it ticked would fail on a later run with the same
        // settings.
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QLatin1String(CoordinatesSelectionWidget::assignNamesKey));
    }

    // The popover on its own: an unknown name says so; typing searches anew with every field; four
    // empty fields search nothing; a commit without choice answers none.
    void searchFieldsSearchAnew()
    {
        auto *anchor = new QWidget;
        anchor->resize(200, 100);
        anchor->show();
        QVERIFY(QTest::qWaitForWindowExposed(anchor));
        // Built directly, without an editor or a database context: the four texts are the search
        // fields, and only the place name is filled.
        auto *lookup = new CoordinatesSelectionWidget(
            QStringLiteral("Xqzzyville"), QString(), QString(), QString(), nullptr);
        lookup->showAttachedToView(anchor, QSizeF(), 1);
        // The popover searches for its initial name by itself, so the wait comes before the look
        // at the empty list.
        QTRY_VERIFY(!lookup->isSearching());
        QCOMPARE(lookup->resultList()->topLevelItemCount(), 0);
        QVERIFY(lookup->emptyListLabel()->isVisible());
        QCOMPARE(lookup->emptyListLabel()->text(),
            L("Localizable", "_CoordinatesSelectionWidget_NoPlacesFoundMessage"));
        QVERIFY(!lookup->selectedProposal());

        lookup->placeField()->clear();
        QTest::keyClicks(lookup->placeField(), QStringLiteral("Aachen"));
        // The flag must be set as soon as the last key has been handled. Otherwise the wait on the
        // next line could end at once and the old, empty list would be examined.
        QVERIFY(lookup->isSearching());
        QTRY_VERIFY(!lookup->isSearching());
        QVERIFY(lookup->resultList()->topLevelItemCount() >= 1);
        QVERIFY(column(lookup->resultList(), 1).contains(QStringLiteral("Aachen")));
        // Everything emptied: no search, no rows.
        lookup->placeField()->selectAll();
        // Backspace on the selected text empties the field the way a user would. The other three
        // fields were empty from the start, so nothing is left to search for; the rows must go at
        // once, hence no wait.
        QTest::keyClick(lookup->placeField(), Qt::Key_Backspace);
        QVERIFY(!lookup->isSearching());
        QCOMPARE(lookup->resultList()->topLevelItemCount(), 0);
        // The popover is attached to the anchor, so it is closed before the anchor is deleted.
        lookup->close();
        delete anchor;
    }

    // Edit ▸ Find Missing Coordinates of Places…: the places without coordinate (an empty one
    // counts) in the order of their names, looked up one at a time; "-" until each has answered.
    void batchSheetFromTheMenu()
    {
        // Berlin gets a coordinate object without a position and still counts as missing, while
        // Rome has a full position and must not be listed. Paris is inserted first, so the order
        // in the table cannot simply be the order of insertion.
        EditorPaneTestDatabase db(QStringLiteral("BatchCoordinates"), [](ManagedObjectContext *context) {
            addPlace(context, QStringLiteral("Paris"), QStringLiteral("France"));
            addPlace(context, QStringLiteral("Berlin"), QStringLiteral("Germany"))->createCoordinate();
            addPlace(context, QStringLiteral("Aachen"), QStringLiteral("Germany"));
            Place *rome = addPlace(context, QStringLiteral("Rome"), QStringLiteral("Italy"));
            rome->createCoordinate()->setLatitude(41.9);
            rome->coordinate()->setLongitude(12.5);
        });
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        // The action is found by its object name inside the menu bar and then triggered, so the
        // test also covers the connection from the menu to the sheet.
        QAction *item = db.window->menuBar()->findChild<QAction *>(
            QString::fromLatin1(MainMenu::openFindMissingCoordinatesForPlacesSheetAction));
        QVERIFY(item);
        item->trigger();
        FindMissingCoordinatesForPlacesSheet *sheet = openBatchSheet(db.window);
        QVERIFY(sheet);
        QTreeWidget *places = sheet->placesTableView();
        QCOMPARE(column(places, 1), (QStringList {"Aachen, Germany", "Berlin, Germany", "Paris, France"}));
        // One at a time: the answered places are always the first ones, the others show "-".
        QStringList seen;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The condition does two jobs on each poll: it checks the order of the answers and
                // collects the states that column 2 goes through.
                const QStringList counts = column(places, 2);
                const qsizetype answered = std::count_if(
                    counts.begin(), counts.end(), [](const QString &c) { return c != QLatin1String("-"); });
                // For "2|-|-" one place has answered: row 0 is below 1 and shows a number, rows 1
                // and 2 are not and show "-", so the state fits. For "-|2|-" row 0 is below 1 yet
                // shows "-", so the poll returns false and the state is not recorded.
                for (qsizetype i = 0; i < counts.size(); ++i)
                    if ((i < answered) == (counts[i] == QLatin1String("-")))
                        return false;
                // Only a change is added, so the length of the list counts different successive
                // states and not the number of polls.
                if (seen.isEmpty() || seen.last() != counts.join(QLatin1Char('|')))
                    seen << counts.join(QLatin1Char('|'));
                return !sheet->isEvaluating();
            },
            10000));
        // Three places answering one after another pass through at least three states, such as
        // one, two and three answered. Answers arriving together would leave fewer.
        QVERIFY2(seen.size() >= 3, qPrintable(seen.join(QLatin1Char(' '))));
        // The first poll may come before any answer, giving "-|-|-", or just after the first one,
        // giving something like "2|-|-". Two or more answers in the first recorded state would
        // fail.
        QVERIFY(
            seen.first().startsWith(QLatin1String("-|-|-")) || seen.first().endsWith(QLatin1String("-|-")));
        QVERIFY(!column(places, 2).contains(QStringLiteral("-")));
        QVERIFY(!sheet->progressIndicator()->isVisible());
        // The search only gathers proposals; asking for an Aachen that has a coordinate must still
        // find none before the user assigns one.
        QVERIFY(!placeNamed(db.context(), QStringLiteral("Aachen"), true)); // nothing written yet

        // Assigning moves the check mark; the names are taken over with the box on.
        clickRow(places, 0);
        // The second table shows the proposals of the place selected in the first. The button
        // needs a proposal to be selected too, so it is still disabled here, and it is disabled
        // again once that proposal has been assigned.
        QTreeWidget *proposals = sheet->proposedPlacesTableView();
        QVERIFY(proposals->topLevelItemCount() >= 1);
        QVERIFY(!sheet->assignThisCoordinateButton()->isEnabled());
        clickRow(proposals, 0);
        QVERIFY(sheet->assignThisCoordinateButton()->isEnabled());
        QTest::mouseClick(sheet->assignThisCoordinateButton(), Qt::LeftButton);
        Place *aachen = placeNamed(db.context(), QStringLiteral("Aachen"), true);
        QVERIFY(aachen);
        // Whole degrees are enough here: 51 accepts latitudes from 50.5 up to just under 51.5.
        QCOMPARE(qRound(aachen->coordinate()->latitude()), 51);
        // The assignment is marked twice, on the place in the upper list and on the chosen
        // proposal.
        QCOMPARE(column(places, 0, Qt::UserRole).at(0), QStringLiteral("CheckMark"));
        QCOMPARE(column(proposals, 0, Qt::UserRole).at(0), QStringLiteral("CheckMark"));
        QVERIFY(!sheet->assignThisCoordinateButton()->isEnabled());
        saveScreenshot(sheet->sheet(), QStringLiteral("find-missing-coordinates"));
        sheet->close();
    }

    // Closing the sheet ends its lookups; a proposal's numbers with "," are read with "." and the
    // check mark moves to a later choice.
    void batchSheetStopsAndAssigns()
    {
        EditorPaneTestDatabase db(QStringLiteral("BatchCoordinatesStop"), [](ManagedObjectContext *context) {
            addPlace(context, QStringLiteral("Paris"), QStringLiteral("France"));
            addPlace(context, QStringLiteral("Berlin"), QStringLiteral("Germany"));
            addPlace(context, QStringLiteral("Aachen"), QStringLiteral("Germany"));
        });
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        // A closed sheet may be destroyed once release() has given up the test's hold on it.
        // QPointer then turns null, so the checks after close() accept either a null pointer or a
        // sheet that has stopped.
        QPointer<FindMissingCoordinatesForPlacesSheet> sheet =
            new FindMissingCoordinatesForPlacesSheet(db.context());
        sheet->openAsSheetModalForWindow(db.window);
        sheet->release();
        // Of three places, two pending means that the first has left the queue and the run is
        // under way, so closing now interrupts it with work left.
        QTRY_VERIFY(sheet->pendingCount() == 2);
        sheet->close();
        QTRY_VERIFY(!sheet || !sheet->isEvaluating());
        // Gives a run that had not stopped the time to take another place from the queue, which
        // would bring the pending count below 2.
        QTest::qWait(300);
        QVERIFY(!sheet || sheet->pendingCount() == 2);

        // The row object works without a sheet, so matching and assigning can be tested directly
        // on a place.
        FindMissingCoordinatesForPlacesSheet_Place row(placeNamed(db.context(), QStringLiteral("Paris")));
        // Three answers are told apart: "-" for not yet looked up, an empty text for looked up
        // without a match, and otherwise the number of matches.
        QCOMPARE(row.matchCount(), QStringLiteral("-"));
        row.setProposedPlaces({});
        QCOMPARE(row.matchCount(), QString());
        QVariantMap first {
            {"place", "Paris"}, {"country", "France"}, {"latitude", "48,85"}, {"longitude", "2,35"}};
        QVariantMap second {{"place", "Paris"}, {"state", "Texas"}, {"country", "United States"},
            {"latitude", "33.66"}, {"longitude", "-95.55"}, {"isFromLocalDatabase", true}};
        row.setProposedPlaces({first, second});
        QCOMPARE(row.matchCount(), QStringLiteral("2"));
        // The second argument decides whether names are taken over. With false only the position
        // is written, and the decimal comma in "48,85" must still give 48.85.
        QVERIFY(row.assignProposedPlace(0, false));
        QCOMPARE(row.place()->coordinate()->latitude(), 48.85);
        QCOMPARE(row.place()->coordinate()->longitude(), 2.35);
        QCOMPARE(row.place()->country(), QStringLiteral("France"));
        // Assigning again replaces the earlier position, 48.85 by 33.66, and this time brings the
        // state along.
        QVERIFY(row.assignProposedPlace(1, true));
        QCOMPARE(row.place()->coordinate()->latitude(), 33.66);
        QCOMPARE(row.place()->state(), QStringLiteral("Texas"));
        // The proposal that lost the mark gets its source icon back. It has no isFromLocalDatabase
        // entry, so that is the icon of the built-in list.
        QCOMPARE(row.proposedPlaces().at(0).value("assignedImage").toString(),
            QStringLiteral("CoordinatesWidgetFromKinweave"));
        QCOMPARE(row.proposedPlaces().at(0).value("isAssignedPlace").toBool(), false);
        QCOMPARE(row.proposedPlaces().at(1).value("assignedImage").toString(), QStringLiteral("CheckMark"));
        QCOMPARE(row.assignedImage(), QStringLiteral("CheckMark"));
    }

    // Typing a coordinate: decimals with this axis's hemisphere letters and either separator,
    // degrees, minutes and seconds with the hemisphere menu; out of range and the other axis's
    // letters refused, the stored value kept.
    void coordinateEntry_data()
    {
        // Mode 0 edits the latitude and mode 1 the longitude. The test starts from latitude 10 and
        // longitude 20, so a refused row normally expects one of these two values back.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("field"); // "decimal" or "d m s" with "S"/"W" for the menu
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("stored");
        QTest::newRow("east after") << 1 << "decimal"
                                    << "13.4E" << false << 13.4;
        QTest::newRow("west before") << 1 << "decimal"
                                     << "W13.4" << false << -13.4;
        // Hemisphere letters count only in upper case, so the start value of 20 stays.
        QTest::newRow("lower-case letter") << 1 << "decimal"
                                           << "13.4w" << true << 20.0;
        QTest::newRow("north before") << 0 << "decimal"
                                      << "N52.5" << false << 52.5;
        QTest::newRow("south after") << 0 << "decimal"
                                     << "52.5S" << false << -52.5;
        QTest::newRow("other separator") << 0 << "decimal"
                                         << "52,5" << false << 52.5;
        QTest::newRow("other axis's letter") << 0 << "decimal"
                                             << "13.4E" << true << 10.0;
        QTest::newRow("beyond the pole") << 0 << "decimal"
                                         << "95" << true << 10.0;
        QTest::newRow("equator") << 0 << "decimal"
                                 << "0" << false << 0.0;
        // 52 + 31/60 + 12/3600 = 52.52, negative because of the south.
        QTest::newRow("degrees minutes seconds") << 0 << "dms"
                                                 << "52 31 12 S" << false << -52.52;
        // Each field is committed by itself. 52 replaces the 10 degrees at once, 75 minutes are
        // refused as too many, and the seconds of 0 change nothing, which leaves 52.0 although the
        // row counts as refused.
        QTest::newRow("75 minutes") << 0 << "dms"
                                    << "52 75 0" << true << 52.0; // the degrees were taken
        // Here the degrees themselves are refused, so the zeros that follow leave the 10 degrees
        // as they were.
        QTest::newRow("latitude 95") << 0 << "dms"
                                     << "95 0 0" << true << 10.0;
        // 170 + 30/60 = 170.5, negative because of the west.
        QTest::newRow("longitude 170 W") << 1 << "dms"
                                         << "170 30 0 W" << false << -170.5;
    }
    void coordinateEntry()
    {
        QFETCH(int, mode);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(double, stored);
        ManagedObjectContext context;
        Place *place = context.insertNew<Place>();
        // Different start values for the two axes show at once if a control edits the wrong one.
        place->createCoordinate()->setLatitude(10.0);
        place->coordinate()->setLongitude(20.0);
        auto *control = new CoordinateControlView(mode);
        control->resize(100, 24);
        control->setPlace(place);
        control->setEditable(true);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control));
        QTest::mouseClick(control, Qt::LeftButton);
        auto *entry = qobject_cast<CoordinateWidget *>(BaseFloatingWidget::currentTopmostWidget());
        QVERIFY(entry && entry->isOpen());
        // The menu's order differs by axis: north comes first for latitudes, west first for
        // longitudes.
        QCOMPARE(entry->directionPopUpButton()->itemText(0),
            L("CoreCoordinate", mode == 0 ? "_Coordinate_North" : "_Coordinate_West"));
        bool wasRefused = false;
        if (field == QLatin1String("decimal")) {
            entry->decimalField()->setFocus();
            // The field already shows the stored value, so it is selected and replaced by the
            // typing; Return then commits it.
            entry->decimalField()->selectAll();
            QTest::keyClicks(entry->decimalField(), typed);
            QTest::keyClick(entry->decimalField(), Qt::Key_Return);
            wasRefused = entry->lastInputWasRefused();
        } else {
            const QStringList parts = typed.split(QLatin1Char(' '));
            QLineEdit *fields[] = {entry->degreesField(), entry->minutesField(), entry->secondsField()};
            // A fourth part stands for the southern or western hemisphere. Which letter it is does
            // not matter, since the mode already fixes the axis.
            if (parts.size() > 3) {
                // Found by its data and not by its position, because the menus are ordered
                // differently. Data 1 stands for the negative direction, south or west, and data 0
                // for north or east.
                entry->directionPopUpButton()->setCurrentIndex(entry->directionPopUpButton()->findData(1));
            } else {
                entry->directionPopUpButton()->setCurrentIndex(entry->directionPopUpButton()->findData(0));
            }
            for (int i = 0; i < 3; ++i) {
                fields[i]->setFocus();
                fields[i]->selectAll();
                QTest::keyClicks(fields[i], parts[i]);
                QTest::keyClick(fields[i], Qt::Key_Return);
                // Refusals are collected over the three fields, since lastInputWasRefused() speaks
                // of the latest input only. In "52 75 0" the accepted seconds would otherwise hide
                // the refused minutes.
                wasRefused = wasRefused || entry->lastInputWasRefused();
            }
        }
        QCOMPARE(wasRefused, refused);
        const double value = mode == 0 ? place->coordinate()->latitude() : place->coordinate()->longitude();
        // Adding up degrees, minutes and seconds may leave a tiny rounding error, so a difference
        // below a millionth of a degree is accepted.
        QVERIFY2(std::abs(value - stored) < 1e-6, qPrintable(QString::number(value)));
        // The field shows the stored coordinate.
        QTRY_COMPARE(control->displayedText(),
            mode == 0 ? Coordinate::userReadableLatitude(float(value))
                      : Coordinate::userReadableLongitude(float(value)));
        entry->close();
        delete control;
    }

    // A coordinate made by opening the entry and left without a position is gone on close; a
    // control that is not editable opens nothing.
    void emptyCoordinateIsRemoved()
    {
        ManagedObjectContext context;
        Place *place = context.insertNew<Place>();
        auto *control = new CoordinateControlView(0);
        control->resize(100, 24);
        control->setPlace(place);
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control));
        // Nothing has called setEditable() yet, so this must return null and open no popover.
        QVERIFY(!control->openCoordinatesWidget());
        control->setEditable(true);
        CoordinateWidget *entry = control->openCoordinatesWidget();
        QVERIFY(entry);
        QTRY_VERIFY(entry->isOpen());
        // Degrees typed and emptied again: the coordinate was made and holds nothing.
        entry->degreesField()->setText(QStringLiteral("12"));
        // setText() does not count as typing, so the test calls the handler itself. The first
        // value makes the coordinate on the place.
        entry->valueChanged();
        QVERIFY(place->hasCoordinate());
        entry->degreesField()->clear();
        entry->valueChanged();
        entry->close();
        // Emptying the field only clears the value; the coordinate object goes when the popover
        // closes, possibly a little later, hence the retry.
        QTRY_VERIFY(!place->hasCoordinate());
        delete control;
    }

    // The network geocoder: its rows join the built-in ones with population and other names; a
    // search typed while another runs replaces it; a refusal shows its message, the other rows stay.
    void networkGeocoder()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        // Declared after the server and therefore destroyed before it, so the address is removed
        // from the settings while the server still exists.
        ServiceSettings settings(server.address());
        server.setHandler([](const LoopbackHttpServer::Request &request)
                              -> std::optional<LoopbackHttpServer::Response> {
            LoopbackHttpServer::Response response;
            response.contentType = "application/json";
            // A wrong path or account name gets a 404, so rows in the list also prove that the
            // request was formed correctly. Aachen is answered with Munich to tell the network's
            // row from the built-in ones; other names are sent back unchanged with a population of
            // 0.
            const QString name = request.query.queryItemValue(QStringLiteral("name"));
            if (request.path != QLatin1String("/searchJSON")
                || request.query.queryItemValue(QStringLiteral("username")) != QLatin1String("tester"))
                response.status = 404;
            else if (name == QLatin1String("Refused")) {
                response.status = 401;
                response.body =
                    R"({"status":{"message":"user account not enabled to use the free webservice.","value":10}})";
            } else if (name == QLatin1String("Aachen"))
                response.body = geonamesAnswer(QStringLiteral("Munich"), 48.137, 11.575, 1260391,
                    QStringLiteral("Monaco,München,Munique"));
            else
                response.body = geonamesAnswer(name, 1, 2, 0, QString());
            return response;
        });

        auto *anchor = new QWidget;
        anchor->resize(200, 100);
        anchor->show();
        QVERIFY(QTest::qWaitForWindowExposed(anchor));
        // With four empty fields no search starts, so the first request the server sees is the one
        // for Oldtown.
        auto *lookup = new CoordinatesSelectionWidget(QString(), QString(), QString(), QString(), nullptr);
        lookup->showAttachedToView(anchor, QSizeF(), 1);
        QTRY_VERIFY(lookup->isOpen());

        // A search typed during another: only the last one answers.
        server.holdAnswers(QStringLiteral("/searchJSON"));
        lookup->setPlaceName(QStringLiteral("Oldtown"));
        // The first request must have reached the server before the name changes. Otherwise the
        // second name might replace the first without two searches ever overlapping.
        QTRY_COMPARE(server.heldAnswerCount(), 1);
        lookup->setPlaceName(QStringLiteral("Aachen"));
        // The replaced request may or may not still be held, so at least one answer is asked for
        // instead of an exact number.
        QTRY_VERIFY(server.heldAnswerCount() >= 1);
        server.releaseHeldAnswers();
        QTRY_VERIFY(!lookup->isSearching());
        // The server would have answered Oldtown with a row of that very name, so its absence
        // shows that the late answer was dropped.
        QVERIFY(!column(lookup->resultList(), 1).contains(QStringLiteral("Oldtown")));
        const int munich = rowWhere(lookup->resultList(),
            [](QTreeWidgetItem *item) { return item->text(1) == QLatin1String("Munich"); });
        QVERIFY(munich >= 0);
        QTreeWidgetItem *row = lookup->resultList()->topLevelItem(munich);
        QCOMPARE(row->text(5), QStringLiteral("1,260,391"));
        // The service sends the names with bare commas; the column shows them with a space after
        // each.
        QCOMPARE(row->text(6), QStringLiteral("Monaco, München, Munique"));
        QCOMPARE(row->data(0, Qt::UserRole).toString(), QStringLiteral("CoordinatesWidgetFromGeocoder"));
        QVERIFY(column(lookup->resultList(), 1).contains(QStringLiteral("Aachen"))); // built-in rows too
        QVERIFY(!lookup->messageLabel()->isVisible());

        lookup->setPlaceName(QStringLiteral("Nowhere"));
        QTRY_VERIFY(!lookup->isSearching());
        QCOMPARE(lookup->resultList()->topLevelItem(0)->text(5), QString()); // population 0 shows none

        lookup->setPlaceName(QStringLiteral("Refused"));
        QTRY_VERIFY(!lookup->isSearching());
        QVERIFY(lookup->messageLabel()->isVisible());
        QVERIFY(lookup->messageLabel()->text().contains(QStringLiteral("user account not enabled")));
        lookup->close();
        delete anchor;
    }
};

KW_TEST_MAIN(TestCoordinateLookup)
#include "tst_coordinatelookup.moc"
