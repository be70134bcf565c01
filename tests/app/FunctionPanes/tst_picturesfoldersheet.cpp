/*
 * Drives the import of pictures from a folder on disk into a place's media, by clicks and keys as
 * a user would and also through the sheet's own methods. A small tree of pictures is written under
 * the test environment's path and handed to PhotoLibraryProvider, whose folder setting is static
 * and so shared by the tests. Each test sets that folder before it opens any editor or sheet. The
 * helpers then open the place editor, find option rows by their localized text and click in the
 * album tree and the picture grid. The import is checked in the model and in the media box.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/FakeScannerBackend.h"

#include "app/Controls/ButtonsOptionsWidgetButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/AppleMediaLibrarySheet/AppleMediaLibrarySheet.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Media/PhotoLibraryProvider.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

namespace {

// Stamped on the picture files as their modification date, then expected back as the creation date
// and in the titles of the imported pictures.
const QDate kSummerDate(1999, 7, 4);

// A pictures folder as people have one: pictures at the top, albums in folders, and a link that
// leads out of it to pictures that are none of the program's business.
QString makePicturesFolder()
{
    const QString top = TestEnvironment::current()->path();
    const QString folder = top + QStringLiteral("/Pictures");
    // mkpath makes missing parents too, so the Pictures folder itself comes into being here.
    QDir().mkpath(folder + QStringLiteral("/Summer"));
    QDir().mkpath(folder + QStringLiteral("/Winter"));
    QDir().mkpath(top + QStringLiteral("/Elsewhere"));
    const auto picture = [](const QString &path, const QColor &color) {
        QImage image(48, 36, QImage::Format_RGB32);
        image.fill(color);
        image.save(path, "PNG");
        // The time is set after the image is saved, because writing the file would move its
        // modification time to now. setFileTime needs an open file, and ReadWrite opens it without
        // cutting off its contents.
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime(kSummerDate, QTime(10, 30)), QFileDevice::FileModificationTime);
    };
    picture(folder + QStringLiteral("/Harbour.png"), Qt::blue);
    // Names chosen for the search: two start with the word, one has it last and with an accent,
    // and Forest lacks it. The search for BEACH must thus keep three of the four.
    for (const QString &name : {QStringLiteral("Beach Ball"), QStringLiteral("Beach Day"),
             QStringLiteral("Cliff Béach"), QStringLiteral("Forest")})
        picture(folder + QStringLiteral("/Summer/") + name + QStringLiteral(".png"), Qt::yellow);
    picture(folder + QStringLiteral("/Winter/Snow.png"), Qt::white);
    picture(top + QStringLiteral("/Elsewhere/Beach Secret.png"), Qt::red);
    // Two kinds of link lead out: one to a single file, which would match the search for BEACH if
    // it were listed, and one to a directory, which would show up as a third album.
    QFile::link(top + QStringLiteral("/Elsewhere/Beach Secret.png"),
        folder + QStringLiteral("/Summer/Beach Secret.png"));
    QFile::link(top + QStringLiteral("/Elsewhere"), folder + QStringLiteral("/Away"));
    return folder;
}

// Fills the test database. The link the place already has lets the import test see that new
// pictures are added after existing media.
void onePlaceWithALink(ManagedObjectContext *context)
{
    Place *place = context->createNewPlace();
    place->setPlace(QStringLiteral("Seaside"));
    place->createNewMediaURL();
}

// Looks through all top-level windows, so the caller need not know which one holds the row. Hidden
// buttons are passed over, and null means that no such row is showing at the moment.
ButtonsOptionsWidgetButton *visibleRow(const char *key)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        for (auto *button : top->findChildren<ButtonsOptionsWidgetButton *>())
            if (button->isVisible() && button->text() == L("Localizable", key))
                return button;
    return nullptr;
}

ButtonsOptionsWidgetButton *anyVisibleRow()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        for (auto *button : top->findChildren<ButtonsOptionsWidgetButton *>())
            if (button->isVisible())
                return button;
    return nullptr;
}

// The place's editor as a user reaches it: Edit ▸ Places, the place; answers its media box.
SharedEditSheetContentSubView_MediaContentView *openPlace(EditorPaneTestDatabase &db)
{
    // Each step that fails or times out gives null, so callers check the result before they use
    // it.
    if (!db.window || !db.openFunction(QStringLiteral("EditPlaceSheet")))
        return nullptr;
    if (!QTest::qWaitFor([&db] { return db.pane<EditPlaceSheetPane>() != nullptr; }))
        return nullptr;
    EditPlaceSheetPane *pane = db.pane<EditPlaceSheetPane>();
    const QList<ManagedObject *> places = db.context()->objectsOfEntity(QStringLiteral("Place"));
    if (places.isEmpty())
        return nullptr;
    // The selection is waited for, since the media box is looked up in the edit sheet of the
    // object the pane currently shows.
    pane->selectObject(places.first());
    if (!QTest::qWaitFor([&] { return pane->currentObject() == places.first(); }))
        return nullptr;
    return db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(pane->editSheetView());
}

QStringList shownNames(QListView *grid)
{
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        names.append(grid->model()->index(row, 0).data().toString());
    return names;
}

void clickAlbum(QTreeView *outline, const QString &name)
{
    // The search starts at the first top-level row and goes down into its children, stopping at
    // the first hit. Without MatchContains or the like the whole name must be equal.
    const QModelIndexList found =
        outline->model()->match(outline->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    // QTreeView expands the parents of an item when it scrolls to it. Without that, an album in a
    // collapsed folder would have an empty visualRect and the click would miss it.
    outline->scrollTo(found.first());
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualRect(found.first()).center());
}

void clickPicture(QListView *grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = grid->model()->index(row, 0);
    grid->scrollTo(index);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the view
    // itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
}

} // namespace

class TestPicturesFolderSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }
    // QtTest runs this after each test function, even a failed one, so that a folder set by one
    // test does not carry over to the next.
    void cleanup() { PhotoLibraryProvider::setPicturesFolder(QString()); }

    void withoutAPicturesFolderTheRowIsAbsent()
    {
        FakeScanners::Installed scanners;
        PhotoLibraryProvider::setPicturesFolder(
            TestEnvironment::current()->path() + QStringLiteral("/NoPictures"));
        EditorPaneTestDatabase db(QStringLiteral("NoFolder"), onePlaceWithALink);
        SharedEditSheetContentSubView_MediaContentView *box = openPlace(db);
        QVERIFY(box);
        QTest::mouseClick(box->addMediaButton(), Qt::LeftButton);
        // Wait until some row is showing first. The check for an absent row would otherwise pass
        // merely because the list had not opened yet.
        QVERIFY(QTest::qWaitFor([] { return anyVisibleRow() != nullptr; }));
        QVERIFY(visibleRow("_AddMediaController_AddPictureFromFileButton"));
        QVERIFY(!visibleRow("_AddMediaController_AddPictureFromAppleMediaLibraryButton"));
    }

    void aUserImportsPicturesFoundBySearchingAnAlbum()
    {
        FakeScanners::Installed scanners;
        PhotoLibraryProvider::setPicturesFolder(makePicturesFolder());
        EditorPaneTestDatabase db(QStringLiteral("WithFolder"), onePlaceWithALink);
        SharedEditSheetContentSubView_MediaContentView *box = openPlace(db);
        QVERIFY(box);
        Place *place = dynamic_cast<Place *>(db.context()->objectsOfEntity(QStringLiteral("Place")).first());
        QVERIFY(place);
        QTest::mouseClick(box->addMediaButton(), Qt::LeftButton);
        ButtonsOptionsWidgetButton *row = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            return (row = visibleRow("_AddMediaController_AddPictureFromAppleMediaLibraryButton")) != nullptr;
        }));
        // First in the list, before picture files.
        QTest::mouseClick(row, Qt::LeftButton);

        // A QPointer turns null when the dialog is deleted, so the wait after the import can
        // accept both a hidden and a destroyed dialog.
        QPointer<QDialog> dialog;
        QVERIFY(QTest::qWaitFor([&] {
            dialog = db.window->findChild<QDialog *>(QStringLiteral("AppleMediaLibrarySheet"));
            return dialog && dialog->isVisible();
        }));
        auto *outline = dialog->findChild<QTreeView *>(QStringLiteral("outlineView"));
        auto *grid = dialog->findChild<QListView *>(QStringLiteral("mediaObjectsView"));
        auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("searchField"));
        auto *importButton = dialog->findChild<QPushButton *>(QStringLiteral("importButton"));
        QVERIFY(outline && grid && search && importButton);

        // The folder and its albums; the link that leads out is no album.
        QTRY_VERIFY(outline->isVisible() && outline->model()->rowCount() == 1);
        const QModelIndex top = outline->model()->index(0, 0);
        QCOMPARE(top.data().toString(), QStringLiteral("Pictures"));
        QCOMPARE(outline->model()->rowCount(top), 2);
        QCOMPARE(outline->model()->index(0, 0, top).data().toString(), QStringLiteral("Summer"));
        QCOMPARE(outline->model()->index(1, 0, top).data().toString(), QStringLiteral("Winter"));
        // The top folder lists just its own picture, not those of the albums below it.
        QTRY_COMPARE(shownNames(grid), QStringList {QStringLiteral("Harbour")});
        QVERIFY(!importButton->isEnabled());

        // The picture linked in from outside is not listed.
        clickAlbum(outline, QStringLiteral("Summer"));
        // The extra parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QTRY_COMPARE(shownNames(grid),
            (QStringList {QStringLiteral("Beach Ball"), QStringLiteral("Beach Day"),
                QStringLiteral("Cliff Béach"), QStringLiteral("Forest")}));
        QTRY_VERIFY(grid->isVisible());

        // The search ignores case and accents; the import takes what is selected in the list shown.
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("BEACH"));
        // Compared at once, without a retry: the list has to be filtered by the time the last key
        // has been handled.
        QCOMPARE(shownNames(grid),
            (QStringList {
                QStringLiteral("Beach Ball"), QStringLiteral("Beach Day"), QStringLiteral("Cliff Béach")}));
        clickPicture(grid, 0);
        // Control adds row 2 to the selection and leaves row 1, Beach Day, out. The import must
        // therefore bring two pictures, not the three shown.
        clickPicture(grid, 2, Qt::ControlModifier);
        QVERIFY(importButton->isEnabled());
        // The thumbnails of the pictures shown are made meanwhile.
        auto *images = dialog->findChild<AppleMediaLibrarySheet_ImagesModel *>();
        QVERIFY(images);
        // At least three, as the search leaves three pictures; Forest was listed before it and may
        // have been given a thumbnail as well.
        QTRY_VERIFY(images->thumbnailCount() >= 3);
        if (const QString screenshots = qEnvironmentVariable("KW_SCREENSHOT_DIR"); !screenshots.isEmpty())
            dialog->grab().save(screenshots + QStringLiteral("/AppleMediaLibrarySheet.png"));
        QTest::mouseClick(importButton, Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());

        // Two pictures at the end of the place's media, titled with their name and date.
        QList<BaseMedia *> media;
        for (MediaRelation *relation : place->orderedMediaRelations())
            media.append(relation->baseMedia());
        // One link from the start plus two imported pictures makes three.
        QCOMPARE(media.size(), qsizetype(3));
        QVERIFY(dynamic_cast<MediaURL *>(media.at(0)));
        // The expected date text comes from the program's own formatter, so the titles are not
        // tied to one spelling of the date. The check that it is not empty keeps a title ending in
        // empty brackets from passing.
        const QString date = DateParser::stringFromDateInDefaultFormat(kSummerDate);
        QVERIFY(!date.isEmpty());
        QVERIFY(dynamic_cast<MediaPicture *>(media.at(1)) && dynamic_cast<MediaPicture *>(media.at(2)));
        QCOMPARE(media.at(1)->title(), QStringLiteral("Beach Ball (%1)").arg(date));
        QCOMPARE(media.at(2)->title(), QStringLiteral("Cliff Béach (%1)").arg(date));
        QCOMPARE(media.at(1)->creationDate().date(), kSummerDate);
        // The model is already right here; the box on screen may need a few turns of the event
        // loop to catch up.
        QTRY_COMPARE(box->allMediaRelations().size(), 3);
    }

    void anotherAlbumClearsTheSearch()
    {
        PhotoLibraryProvider::setPicturesFolder(makePicturesFolder());
        auto *sheet = new AppleMediaLibrarySheet;
        QWidget window;
        window.resize(900, 600);
        window.show();
        sheet->openSheetWithSheetWindow(&window, nullptr);
        // Watches the heap-allocated sheet, which the test does not delete itself: closing it must
        // lead to its deletion, seen at the end when the guard turns null.
        QPointer<AppleMediaLibrarySheet> guard(sheet);
        // Loading is waited for at each stage: the root group before an album is selected by name,
        // and the album before its pictures are searched.
        QTRY_VERIFY(sheet->rootMediaGroupIsLoaded());
        QVERIFY(sheet->selectMediaGroup(QStringLiteral("Summer")));
        QTRY_VERIFY(sheet->selectedMediaGroupIsLoaded());
        QTest::keyClicks(sheet->searchField(), QStringLiteral("day"));
        QCOMPARE(shownNames(sheet->mediaObjectsView()), QStringList {QStringLiteral("Beach Day")});
        QVERIFY(sheet->selectMediaGroup(QStringLiteral("Winter")));
        QVERIFY(sheet->searchField()->text().isEmpty());
        // Were "day" still applied, Snow would not match and the list would stay empty.
        QTRY_COMPARE(shownNames(sheet->mediaObjectsView()), QStringList {QStringLiteral("Snow")});
        QVERIFY(!sheet->selectMediaGroup(QStringLiteral("Away")));
        sheet->close();
        QTRY_VERIFY(!guard);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
KW_TEST_MAIN(TestPicturesFolderSheet)
#include "tst_picturesfoldersheet.moc"
