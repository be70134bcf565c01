/*
 * Drives the media box of the place editor and the editors of single media through a window, with
 * made-up drops, drags and clicks, and checks the model as well as the widgets. The window tests
 * fill a database, open a pane, wait for it and then look up the block they need in its sheet.
 * Much of this settles in the event loop, so the checks often wait, and blocks are looked up again
 * after moving between panes. The splitter tests need no window, as they call static functions
 * with plain numbers.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/app/FunctionPanes/MediaDropping.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/ButtonsOptionsWidgetButton.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/BaseLargeTitleContentSubViewMediaHeaderView.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPaneContentViews.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaRelations.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"
#include "app/FunctionPanes/View/TiledImagesViewer.h"
#include "app/Lists/SectionedListView.h"
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"
#include "app/Lists/SelectionWidgets.h"
#include "app/MainWindow/BaseSheet.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/ObjectEditDescriptions.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

// Records the media it is given, as the slideshow's set-up takes them.
class StandInSlideshowSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit StandInSlideshowSheet(ManagedObjectContext *)
    {
        // The program creates the sheet itself, so this pointer is how a test gets hold of it.
        last = this;
        init();
    }
    // A sheet clears the pointer only if it is still the latest, so an old one destroyed late does
    // not hide a newer one. Tests wait for null here to know that the sheet is really gone.
    ~StandInSlideshowSheet() override
    {
        if (last == this)
            last = nullptr;
    }
    // Q_INVOKABLE lets this be called by name through the meta-object, without the caller knowing
    // this class.
    Q_INVOKABLE void setAvailableObjects(const QVariantList &objects) { available = objects; }
    QVariantList available;
    static inline StandInSlideshowSheet *last = nullptr;

protected:
    QWidget *manuallyCreateContentView() override { return new QWidget; }
};

namespace {

struct StandIns
{
    StandIns()
        : saved(ClassRegistry::savedRegistration(QStringLiteral("SlideshowConfigurationSheet")))
    {
        ClassRegistry::registerClass<StandInSlideshowSheet, BaseSheet, ManagedObjectContext *>(
            QStringLiteral("SlideshowConfigurationSheet"));
    }
    // The program's own sheet comes back for the tests after this one.
    ~StandIns() { ClassRegistry::restoreRegistration(saved); }
    ClassRegistry::SavedRegistration saved;
};

// Encodes a 40 by 40 picture of one colour in memory, for drops that carry bytes and no file.
QByteArray pngBytes(const QColor &color)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Drags a tile so that the pointer ends at a point given in the viewer's coordinates, using a
// press, two moves and a release.
void dragWithMouse(QWidget *tile, QWidget *viewer, const QPoint &to)
{
    QTest::mousePress(tile, Qt::LeftButton, {}, tile->rect().center());
    for (const QPoint &viewerPoint : {to + QPoint(20, 20), to}) {
        // Mapped afresh for each move, because the tile may follow the pointer, and a point in its
        // own coordinates would then mean another place in the viewer.
        const QPoint local = tile->mapFrom(viewer, viewerPoint);
        // Built by hand to say that the left button is held during the move. The button that
        // changed is NoButton, as a move changes none.
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(tile->mapToGlobal(local)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &move);
    }
    QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->mapFrom(viewer, to));
}

// Finds the button by its localized text, so it works in whatever language the tests run. The
// result is null if no button carries that text.
QPushButton *alertButton(AlertBoxWidget *alert, const char *key)
{
    for (QPushButton *button : alert->contentView()->findChildren<QPushButton *>())
        if (button->text() == L("CoreCommon", key))
            return button;
    return nullptr;
}

// init() empties this folder before each test, so a name listed here was left by the test that is
// running.
QStringList filesInTemporaryFolder()
{
    return QDir(DatabasesManager::pathToKinweaveTempFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

void onePlace(ManagedObjectContext *context)
{
    context->createNewPlace()->setPlace(QStringLiteral("A-town"));
}

// Takes the first place, so it suits databases filled with a single one. An empty database gives
// null.
Place *thePlace(ManagedObjectContext *context)
{
    const QList<ManagedObject *> places = context->objectsOfEntity(QStringLiteral("Place"));
    return places.isEmpty() ? nullptr : dynamic_cast<Place *>(places.first());
}

BaseMedia *mediaOf(MediaRelation *relation)
{
    return relation ? relation->baseMedia() : nullptr;
}

} // namespace

class TestMediaBox : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs init() before each test function. Animations are switched off so that
        // positions can be compared soon after an action, without catching a tile on its way.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        DatabasesManager::cleanupKinweaveTempFolder();
    }

    void aNewUserAddsOpensReordersAndDetachesMedia()
    {
        // Declared first and so destroyed last: the registration is restored after the window is
        // gone, also when a failed check returns early.
        StandIns standIns;
        QTemporaryDir files;
        const QDir dir(files.path());
        const QString red = pictureFile(dir, QStringLiteral("Red Barn.png"), Qt::red);
        const QString blue = pictureFile(dir, QStringLiteral("Blue Door.png"), Qt::blue);
        const QString broken = dir.filePath(QStringLiteral("Broken.png"));
        {
            // The name ends in .png but the content is text, so only looking into the file can
            // tell that it is no picture. The inner scope closes the file, which puts the text on
            // disk before the drop.
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture at all");
        }

        EditorPaneTestDatabase db(QStringLiteral("MediaBox"), onePlace);
        QVERIFY(db.window);
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        // The pane may appear only after events have run, so the test waits for it before taking
        // the pointer.
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        EditPlaceSheetPane *placePane = db.pane<EditPlaceSheetPane>();
        Place *place = thePlace(db.context());
        QVERIFY(place);
        placePane->selectObject(place);
        QTRY_COMPARE(placePane->currentObject(), static_cast<ManagedObject *>(place));
        auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(placePane->editSheetView());
        QVERIFY(box);

        // An empty box: its placeholder, no count, the slideshow waiting for media.
        QCOMPARE(box->placeholderText(), L("SharedEditSheetContentSubViews", "_NoMediaFoundPlaceholderText"));
        QVERIFY(box->countDisplayString().isEmpty());
        QVERIFY(box->slideshowButton() && !box->slideshowButton()->isEnabled());
        QVERIFY(box->addMediaButton());

        // A picture dropped anywhere on the sheet lands in the box; one more dropped on the grid
        // beyond the last tile comes at the end; a file that is no picture is refused.
        EditSheetViewContentView *content = box->editSheetViewContentView();
        std::unique_ptr<QMimeData> first(filesDrag({red}));
        QVERIFY(dropOn(content, QPoint(20, 20), first.get()));
        QTRY_COMPARE(box->allMediaRelations().size(), 1);
        TiledImagesViewer *viewer = box->tiledImageViewer();
        // The next drop aims 5 points in from the far corner of the grid. Without a finished
        // layout, width and height would give a point that is not beyond the last tile.
        QTRY_VERIFY(viewer->isVisible() && viewer->height() > 100);
        std::unique_ptr<QMimeData> second(filesDrag({blue}));
        QVERIFY(dropOn(viewer, QPoint(viewer->width() - 5, viewer->height() - 5), second.get()));
        std::unique_ptr<QMimeData> refused(filesDrag({broken}));
        QVERIFY(!dropOn(viewer, QPoint(20, 20), refused.get()));
        // One bad file refuses the whole drop: had the good red picture been taken from this pair,
        // the count below would be 3 and not 2.
        std::unique_ptr<QMimeData> mixed(filesDrag({red, broken}));
        QVERIFY(!dropOn(viewer, QPoint(20, 20), mixed.get()));
        QTRY_COMPARE(box->allMediaRelations().size(), 2);
        // The title is the file name without its extension.
        QCOMPARE(mediaOf(box->allMediaRelations().last())->title(), QStringLiteral("Blue Door"));
        QCOMPARE(box->countDisplayString(), QStringLiteral("2"));
        QVERIFY(box->placeholderText().isEmpty());
        QVERIFY(box->slideshowButton()->isEnabled());

        // Dragging the blue picture to the front writes the order, and the red one makes room.
        MediaRelation *redLink = box->allMediaRelations().first();
        MediaRelation *blueLink = box->allMediaRelations().last();
        TiledImagesViewerItemView *blueTile = viewer->findItemViewForRepresentedObject(blueLink);
        QVERIFY(blueTile);
        // The point (30, 30) lies in the first tile's place, which starts at (16, 16), while the
        // next column starts at 160.
        dragWithMouse(blueTile, viewer, QPoint(30, 30));
        // Blue was last of two and takes 0, which pushes red to 1. The stored order is checked at
        // once, the box's list with a wait.
        QCOMPARE(blueLink->order(), 0);
        QCOMPARE(redLink->order(), 1);
        QTRY_COMPARE(box->allMediaRelations().first(), blueLink);
        // The grid begins 16 points in from both edges, and the second column follows 144 points
        // later, at 160.
        QCOMPARE(blueTile->geometry().topLeft(), QPoint(16, 16));
        QCOMPARE(viewer->findItemViewForRepresentedObject(redLink)->geometry().topLeft(), QPoint(160, 16));
        // Tile images may arrive after the layout, so this one is waited for.
        QTRY_VERIFY(!viewer->findItemViewForRepresentedObject(redLink)->image().isNull());
        QCOMPARE(viewer->findItemViewForRepresentedObject(redLink)->title(), QStringLiteral("Red Barn"));

        // The slideshow gets the place's media in their order.
        QTest::mouseClick(box->slideshowButton(), Qt::LeftButton);
        QTRY_VERIFY(StandInSlideshowSheet::last);
        // Blue comes first, as the drag left it. Both sides hold the objects wrapped by
        // kvcVariant, so the lists compare as plain variants.
        QCOMPARE(StandInSlideshowSheet::last->available,
            (QVariantList {kvcVariant(mediaOf(blueLink)), kvcVariant(mediaOf(redLink))}));
        StandInSlideshowSheet::last->close();
        // Waits for the destructor and not just for the closing, so the sheet is out of the way
        // before the next click.
        QTRY_VERIFY(!StandInSlideshowSheet::last);

        // A web link added opens its editor at once.
        QTest::mouseClick(box->addMediaButton(), Qt::LeftButton);
        ButtonsOptionsWidgetButton *linkRow = nullptr;
        // The row is looked for among all top-level widgets, since the menu need not be a child of
        // the box. The search repeats until a visible button with the localized text turns up.
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                for (auto *button : top->findChildren<ButtonsOptionsWidgetButton *>())
                    if (button->isVisible()
                        && button->text() == L("Localizable", "_AddMediaController_AddURLButton"))
                        linkRow = button;
            return linkRow != nullptr;
        }));
        QTest::mouseClick(linkRow, Qt::LeftButton);
        QTRY_VERIFY(db.pane<EditURLMediaSheetPane>());
        auto *link = dynamic_cast<MediaURL *>(db.pane<EditURLMediaSheetPane>()->mediaObject());
        QVERIFY(link);
        // Blocks are looked up only once the panes have stopped moving.
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        auto *linkRelations = db.sheetBlock<SharedEditSheetContentSubView_MediaRelations>(
            db.pane<EditURLMediaSheetPane>()->editSheetView());
        QVERIFY(linkRelations);
        // A link has two columns here, while a picture has a third one for regions, as checked
        // further down.
        QCOMPARE(linkRelations->numberOfColumns(), qint64(2));
        QCOMPARE(linkRelations->mediaRelationsArray().size(), 1);
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        // Going back may bring another pane object than before, so box and viewer are fetched
        // again and the old pointers are not used.
        box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
            db.pane<EditPlaceSheetPane>()->editSheetView());
        QVERIFY(box);
        // Red, blue and the new link make three.
        QTRY_COMPARE(box->allMediaRelations().size(), 3);
        viewer = box->tiledImageViewer();

        // Picture data dropped on the grid becomes a picture; the file it passed through is gone.
        QMimeData picture;
        picture.setData(QStringLiteral("image/png"), pngBytes(Qt::green));
        QVERIFY(dropOn(viewer, QPoint(20, 20), &picture));
        QTRY_COMPARE(box->allMediaRelations().size(), 4);
        // Dropped at (20, 20), inside the first tile's place, the picture goes in at the front, so
        // it is the first relation and not the last.
        auto *dropped = dynamic_cast<MediaPicture *>(mediaOf(box->allMediaRelations().first()));
        QVERIFY(dropped);
        // A thumbnail proves that the dropped bytes were read as a picture and not merely stored.
        QVERIFY(!dropped->thumbnailWithSize(QSize(64, 64)).isNull());
        QVERIFY2(filesInTemporaryFolder().isEmpty(), qPrintable(filesInTemporaryFolder().join(u',')));
        // Data that is no picture adds nothing and leaves nothing behind.
        QMimeData junk;
        // The data claims to be a PNG but cannot be decoded, so the format name alone must not be
        // enough to accept it.
        junk.setData(QStringLiteral("image/png"), QByteArray("junk"));
        QVERIFY(!dropOn(viewer, QPoint(20, 20), &junk));
        QCOMPARE(box->allMediaRelations().size(), 4);
        QVERIFY(filesInTemporaryFolder().isEmpty());

        // Deleting from the box asks first when the medium would go with it; Cancel keeps it.
        redLink = nullptr;
        // The pointer was set to null first, so the check after the loop fails if no picture has
        // this title, and an earlier value cannot make it pass.
        for (MediaRelation *relation : box->allMediaRelations())
            if (mediaOf(relation)->title() == QLatin1String("Red Barn"))
                redLink = relation;
        QVERIFY(redLink);
        // Kept apart from the link, because the picture must still be asked whether it is alive
        // once the link has been removed.
        BaseMedia *redPicture = mediaOf(redLink);
        box->deleteMedia(redLink);
        // A QPointer becomes null if the alert is deleted after closing, so the wait below accepts
        // both a closed alert and one that is gone.
        QPointer<AlertBoxWidget> question = box->openDeleteQuestion();
        QVERIFY(question && question->isOpen());
        QTest::mouseClick(alertButton(question, "_Common_CancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!question || !question->isOpen());
        QVERIFY(redLink->isAlive() && redPicture->isAlive());

        // A click on a tile opens the picture's editor, with the region column of pictures.
        TiledImagesViewerItemView *redTile = viewer->findItemViewForRepresentedObject(redLink);
        QVERIFY(redTile);
        // Press and release at the same point, with no move between them, count as a click and
        // open the editor; the earlier drag reordered the tiles instead.
        QTest::mouseClick(redTile, Qt::LeftButton, {}, redTile->rect().center());
        QTRY_VERIFY(db.pane<EditPictureMediaSheetPane>());
        EditPictureMediaSheetPane *picturePane = db.pane<EditPictureMediaSheetPane>();
        QCOMPARE(picturePane->mediaObject(), redPicture);
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        auto *relations =
            db.sheetBlock<SharedEditSheetContentSubView_MediaRelations>(picturePane->editSheetView());
        QVERIFY(relations);
        QVERIFY(db.sheetBlock<EditPictureMediaSheetPane_TitleContentView>(picturePane->editSheetView()));
        QCOMPARE(
            db.sheetBlock<EditPictureMediaSheetPane_TitleContentView>(picturePane->editSheetView())->title(),
            QStringLiteral("Red Barn"));
        QCOMPARE(relations->numberOfColumns(), qint64(3));
        QCOMPARE(relations->valueForRow(kvcVariant(redLink), 1).toString(), place->objectDescription());
        // Setting column 2 to 1 gives the link a region assignment, which is read back from the
        // model and not from the table.
        relations->setValueOfRow(1, kvcVariant(redLink), 2);
        QVERIFY(redLink->hasMediaRelationAssignment());
        db.grab(QStringLiteral("media-picture-pane"));

        // Detaching its last link asks; OK deletes the picture and its editor leaves the path.
        const qsizetype pathLength = db.navigation()->functionPaneDescriptions().size();
        // The place is the picture's one record, so removing this link would leave the picture
        // without any, and the question has to come first.
        relations->removeMediaRelation(redLink);
        question = relations->openLastRelationQuestion();
        QVERIFY(question && question->isOpen());
        QTest::mouseClick(alertButton(question, "_Common_OKButton"), Qt::LeftButton);
        QTRY_VERIFY(!redPicture->isAlive());
        // The picture's editor was the last step of the path; with its object gone the path is one
        // shorter and the place is shown again.
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().size(), pathLength - 1);
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        // Of the four media, blue, the web link and the green picture remain.
        QCOMPARE(place->mediaRelations().size(), 3);
    }

    // A medium on two records: detaching one link asks nothing and keeps the medium; deleting the
    // medium elsewhere closes its editor.
    void detachingAnotherLinkAndDeletingElsewhere()
    {
        EditorPaneTestDatabase db(QStringLiteral("SharedMedium"), [](ManagedObjectContext *context) {
            Place *a = context->createNewPlace();
            a->setPlace(QStringLiteral("A-town"));
            Place *b = context->createNewPlace();
            b->setPlace(QStringLiteral("B-ville"));
            auto *link = context->insertNew<MediaURL>(QStringLiteral("MediaURL"));
            link->setTitle(QStringLiteral("Parish"));
            // Adding the same medium to both places gives it two relations, so that the first one
            // removed is not its last.
            a->addMedia(link);
            b->addMedia(link);
        });
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        // value(0) gives null for an empty list, and the cast gives null for another type, so the
        // one check below covers both.
        auto *link =
            dynamic_cast<MediaURL *>(db.context()->objectsOfEntity(QStringLiteral("MediaURL")).value(0));
        QVERIFY(link);
        ObjectEditDescriptions::showEditorOfObject(db.controller(), link, true);
        QTRY_VERIFY(db.pane<EditURLMediaSheetPane>());
        QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
        EditURLMediaSheetPane *pane = db.pane<EditURLMediaSheetPane>();
        // The title is the localized name of the kind, a space and the medium's own title.
        QCOMPARE(FunctionPaneClass::displayTitle(db.navigation()->functionPaneDescriptions().last()),
            L("EditMediaSheetPanes", "_MediaURLSheetPaneName") + QStringLiteral(" Parish"));
        auto *relations = db.sheetBlock<SharedEditSheetContentSubView_MediaRelations>(pane->editSheetView());
        QVERIFY(relations);
        // The shared blocks work on the medium as their record.
        EditSheetViewContentView *content = relations->editSheetViewContentView();
        // A missing block fails with its class name as the message, which tells which one of the
        // list it was.
        for (const char *block :
            {"EditURLMediaSheetPane_TitleContentView", "EditURLMediaSheetPane_InformationContentView",
                "SharedEditSheetContentSubView_LabelsContentView",
                "SharedEditSheetContentSubView_NotesContentView",
                "SharedEditSheetContentSubView_SourcesContentView",
                "SharedEditSheetContentSubView_ToDosContentView",
                "SharedEditSheetContentSubView_ChangeAndCreationDate"})
            QVERIFY2(content->subViewWithClass(block), block);
        QCOMPARE(relations->mediaRelationsArray().size(), 2);
        // One of two links goes, so there is no question, in contrast to the picture with a single
        // link in the test above.
        relations->removeMediaRelation(relations->mediaRelationsArray().first());
        QVERIFY(!relations->openLastRelationQuestion());
        QTRY_COMPARE(relations->mediaRelationsArray().size(), 1);
        QVERIFY(link->isAlive());
        // Attaching offers the records that carry media, never a medium.
        QTest::mouseClick(relations->addObjectButton(), Qt::LeftButton);
        QPointer<ObjectSelectionWidget> chooser =
            qobject_cast<ObjectSelectionWidget *>(relations->openObjectSelectionWidget());
        QVERIFY(chooser && chooser->isOpen());
        QCOMPARE(chooser->tabs().size(), 1);
        // Both places are offered, the one just detached and the one still attached. The link
        // itself would have made it three.
        QCOMPARE(
            chooser->tabs().first()->sectionedListView()->sectionedListController()->numberOfObjects(), 2);
        chooser->cancel();
        // The address typed into the form reaches the link.
        auto *form = db.sheetBlock<EditURLMediaSheetPane_InformationContentView>(pane->editSheetView());
        QVERIFY(form);
        auto *address = form->findChild<QLineEdit *>(QStringLiteral("urlField"));
        QVERIFY(address);
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("https://example.org"));
        // Compared straight after typing, with the field still in focus, so the address must be
        // written as it is typed and not only when editing ends.
        QCOMPARE(link->url(), QStringLiteral("https://example.org"));

        const qsizetype pathLength = db.navigation()->functionPaneDescriptions().size();
        // Deleted through the context and not through the pane, as another part of the program
        // would do it. Processing the changes then lets the open editor learn of it.
        db.context()->deleteObject(link);
        db.context()->processPendingChanges();
        QTRY_VERIFY(!db.pane<EditURLMediaSheetPane>());
        // The path keeps at least one entry: from 2 it goes to 1, but from 1 it stays at 1 and
        // does not become empty.
        QCOMPARE(db.navigation()->functionPaneDescriptions().size(), std::max<qsizetype>(1, pathLength - 1));
    }

    // The splitter keeps an offset from the middle, within 300 points for the sheet and 200 for the
    // viewer; a pane too narrow for both splits at its middle.
    void splitterPosition_data()
    {
        // Values in the rows are wrapped in qint64 because Qt Test wants the type of the column
        // exactly; a plain int would stop the test.
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("position");
        // At 400 wide the two limits cross: the sheet wants at least 300, the viewer leaves at
        // most 400 - 200 = 200. The middle is 200, which is below 300, so the sheet's limit
        // decides.
        QTest::newRow("400, offset 0") << qint64(0) << qint64(400) << qint64(300);
        QTest::newRow("400, offset 99") << qint64(99) << qint64(400) << qint64(300);
        // Here 200 + 100 = 300 is no longer below the sheet's limit but is above 200, so the
        // viewer's limit decides. With 99 it was 299 and gave 300, so the lower limit is tested
        // first and only one of them applies.
        QTest::newRow("400, offset 100") << qint64(100) << qint64(400) << qint64(200);
        QTest::newRow("1000, middle") << qint64(0) << qint64(1000) << qint64(500);
        // 500 - 400 = 100 is raised to 300; in the next row 500 + 450 = 950 is lowered to 1000 -
        // 200 = 800.
        QTest::newRow("1000, far left") << qint64(-400) << qint64(1000) << qint64(300);
        QTest::newRow("1000, far right") << qint64(450) << qint64(1000) << qint64(800);
        // The offset plays no part in so narrow a pane: the result is 250 / 2 = 125, not 45.
        QTest::newRow("250 splits in the middle") << qint64(-80) << qint64(250) << qint64(125);
        QTest::newRow("0") << qint64(0) << qint64(0) << qint64(0);
    }
    void splitterPosition()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, width);
        QFETCH(qint64, position);
        QCOMPARE(BaseEditMediaSheetPane::splitterPositionForOffset(offset, width), position);
    }

    void draggingTheSplitterStopsAtTheLimits()
    {
        // Far to the left: the offset that keeps the sheet exactly 300 wide.
        qint64 offset = BaseEditMediaSheetPane::offsetAfterDrag(0, -1000, 1000);
        // 500 - 1000 = -500 is held at position 300, and 300 - 500 gives the offset -200. The
        // limited offset is what is kept, so a drag back to the right takes effect at once.
        QCOMPARE(offset, qint64(-200));
        QCOMPARE(BaseEditMediaSheetPane::splitterPositionForOffset(offset, 1000), qint64(300));
        // Starts from -200: 500 - 200 + 2000 = 2300 is held at 800, the limit on the viewer's
        // side.
        offset = BaseEditMediaSheetPane::offsetAfterDrag(offset, 2000, 1000);
        QCOMPARE(BaseEditMediaSheetPane::splitterPositionForOffset(offset, 1000), qint64(800));
        // Within the limits the drag is simply added, giving position 550 and an offset of 50.
        QCOMPARE(BaseEditMediaSheetPane::offsetAfterDrag(0, 50, 1000), qint64(50));
    }

    // A sound, and a film whose first picture cannot be had, show their kind's icon on their tiles,
    // not a picture's.
    void soundAndFilmTilesShowTheirKindsIcon()
    {
        // Neither has a file to take a first picture from.
        EditorPaneTestDatabase db(QStringLiteral("SoundAndFilm"), [](ManagedObjectContext *context) {
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Visby"));
            for (const char *entity : {"MediaAudio", "MediaVideo"}) {
                // The cast is unchecked, so the list above may only name entities whose class
                // derives from BaseMedia.
                auto *media = static_cast<BaseMedia *>(context->insertNewObject(QLatin1String(entity)));
                media->setTitle(QLatin1String(entity));
                place->addMedia(media);
            }
        });
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        db.pane<EditPlaceSheetPane>()->selectObject(thePlace(db.context()));
        auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
            db.pane<EditPlaceSheetPane>()->editSheetView());
        QVERIFY(box);
        QTRY_COMPARE(box->tiledImageViewer()->itemViews().size(), 2);
        // Loading must be over first, or a tile could be compared before its final image is set.
        QTRY_VERIFY(!box->tiledImageViewer()->isLoadingImages());
        QStringList kinds;
        for (MediaRelation *relation : box->allMediaRelations()) {
            BaseMedia *media = mediaOf(relation);
            kinds << media->entityName();
            TiledImagesViewerItemView *tile =
                box->tiledImageViewer()->findItemViewForRepresentedObject(relation);
            QVERIFY(tile);
            QTRY_COMPARE(tile->image(), media->icon());
        }
        // Sorted because the order in the box does not matter here. The comparison also proves
        // that the loop met both kinds and did not pass on an empty list.
        kinds.sort();
        QCOMPARE(kinds, QStringList({QStringLiteral("MediaAudio"), QStringLiteral("MediaVideo")}));
    }

    // Six media in the box of a place, for a look (KW_SCREENSHOT_DIR).
    void sixTilesScreenshot()
    {
        QTemporaryDir files;
        const QDir dir(files.path());
        const QList<QColor> colors = {
            Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::darkMagenta, Qt::gray};
        QStringList paths;
        for (int i = 0; i < colors.size(); ++i)
            paths.append(pictureFile(dir, QStringLiteral("Picture %1.png").arg(i + 1), colors.at(i)));
        // The list is captured by reference, which holds because it is declared before the
        // database and so outlives it. The same goes for the folder with the picture files.
        EditorPaneTestDatabase db(QStringLiteral("SixMedia"), [&paths](ManagedObjectContext *context) {
            Place *place = context->createNewPlace();
            place->setPlace(QStringLiteral("Visby"));
            for (const QString &path : paths)
                place->createNewMediaWithPath(path);
        });
        QVERIFY(db.openFunction(QStringLiteral("EditPlaceSheet")));
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        db.pane<EditPlaceSheetPane>()->selectObject(thePlace(db.context()));
        auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
            db.pane<EditPlaceSheetPane>()->editSheetView());
        QVERIFY(box);
        // One tile for each of the six files; the count in the box is checked against the same
        // number below.
        QTRY_COMPARE(box->tiledImageViewer()->itemViews().size(), 6);
        QTRY_VERIFY(!box->tiledImageViewer()->isLoadingImages());
        for (TiledImagesViewerItemView *tileView : box->tiledImageViewer()->itemViews())
            QVERIFY(!tileView->image().isNull());
        QCOMPARE(box->countDisplayString(), QStringLiteral("6"));
        // The box is as tall as its grid needs.
        QVERIFY(box->tiledImageViewer()->geometry().bottom() <= box->height());
        // The height needed depends on how many tiles fit in a row, so it is asked for the
        // viewer's present width.
        QVERIFY(box->height()
            >= box->tiledImageViewer()->requiredHeightForWidth(box->tiledImageViewer()->width()));
        box->editSheetViewContentView()->scrollViewToVisible(box);
        // The picture is written only if the variable names a folder; without it the test still
        // makes all the checks above.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            box->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/media-box.png"));
        db.grab(QStringLiteral("media-box-window"));
    }
};

// The .moc file is included below because the classes with Q_OBJECT are declared in this source
// and not in a header.
KW_TEST_MAIN(TestMediaBox)
#include "tst_mediabox.moc"
