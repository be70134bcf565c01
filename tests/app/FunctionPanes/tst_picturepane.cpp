/*
 * Drives the picture's pane inside a window on a small database, from a click on a place's tile
 * down to the stored bytes. Each test builds its own EditorPaneTestDatabase, lets openPicturePane
 * walk to the pane, then clicks, drags and compares model, view and files. Windows and panes
 * appear with a delay and may be built anew, so the tests wait for them and fetch pointers again.
 * StandInPictureMapWidget and OpenedFiles record what the pane hands over. Settings, class
 * registry and URL handler are shared by the whole process, so what one test changes there must
 * not reach the next.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"
#include "tests/support/CameraPictures.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView_ImageView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureSheet.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PictureEditingGeometry.h"
#include "app/FunctionPanes/Edit/EditPlaceSheetPane/EditPlaceSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaRelations.h"
#include "app/FunctionPanes/View/Maps/MapKitWidget.h"
#include "app/FunctionPanes/View/TiledImagesViewer.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Media/MediaThumbnails.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaRelationAssignmentPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Reports/MapReportGenerator.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>

using CameraPictures::cameraJPEG;
using CameraPictures::encoded;
using CameraPictures::pngDeclaring;

// Stands in for the map popover: it keeps what it was opened with.
class StandInPictureMapWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    // The parameter list has to match the types given to ClassRegistry::registerClass in
    // barAndTouchBar, since the popover is created through the registry and not by the test.
    StandInPictureMapWidget(
        const QList<ManagedObject *> &objects, ManagedObjectContext *, MapKitWidgetDelegate *)
    {
        auto *content = new QWidget;
        content->resize(200, 200);
        setContentView(content);
        shownObjects = objects;
    }
    // Static because the test holds no pointer to the created widget. The list outlives the widget
    // and carries over to the next row, so it is cleared before use.
    static inline QList<ManagedObject *> shownObjects;
};

// Takes the files the program hands to the desktop's viewer.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    // Qt calls the handler by its name, so open must stay a slot that takes a QUrl. The
    // registration covers file URLs in the whole process; the destructor takes it back, or Qt
    // would be left with a handler whose object is gone.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

namespace {

// The left half is yellow and the right half dark blue, so a turn can be told from the colours.
// With an odd width the middle column is blue.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, QColor(230, 190, 60));
    return image;
}

// A-town with a photograph of 400 × 300 pixels (a JPEG), which Ann Berg is on too.
void townWithPhotograph(ManagedObjectContext *context)
{
    // The place has one link to the picture, which openPicturePane insists on. The person's
    // addMedia adds a second link to the same picture, so the picture has two containers and can
    // carry two regions.
    Place *town = context->createNewPlace();
    town->setPlace(QStringLiteral("A-town"));
    MediaPicture *picture = town->createNewMediaPicture(encoded(halves(400, 300), "JPEG"));
    picture->setTitle(QStringLiteral("Market Square"));
    Person *ann = context->createNewPerson();
    ann->setFirstName(QStringLiteral("Ann"));
    ann->setLastName(QStringLiteral("Berg"));
    ann->addMedia(picture);
}

// Gives null both when the database holds no such entity and when the object has another type. The
// builders in these tests make one place and one picture each, so the first is the one meant.
template<class T>
T *firstOf(ManagedObjectContext *context, const char *entity)
{
    const QList<ManagedObject *> objects = context->objectsOfEntity(QLatin1String(entity));
    return objects.isEmpty() ? nullptr : dynamic_cast<T *>(objects.first());
}

// A picture has one relation for each object it is attached to; this finds the one leading to the
// given container. Null means the two are not linked, so callers check before they use it.
MediaRelation *relationTo(MediaPicture *picture, ManagedObject *container)
{
    for (MediaRelation *relation : picture->mediaContainerRelations())
        if (relation->mediaContainer() == static_cast<ManagedObject *>(container))
            return relation;
    return nullptr;
}

// A timeout here marks the test as failed but returns only from this helper; the caller goes on
// with its next line.
void waitForPanes(const EditorPaneTestDatabase &db)
{
    QTRY_VERIFY(!db.controller()->areAnyPaneAnimationsInProgress());
}

// Presses at from, moves in steps and lets go at to, as a hand does (widget coordinates).
void drag(QWidget *view, const QPointF &from, const QPointF &to)
{
    // Positions stay fractional, which QTest's own mouse functions with their whole-number QPoint
    // would not allow; the crop drag below is checked to a thousandth of a pixel. The events are
    // delivered directly, so their effect is there when drag returns.
    const auto send = [view](QEvent::Type type, const QPointF &at, Qt::MouseButton button,
                          Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Four moves at a quarter, half, three quarters and the full way. Qt's move events name no
    // button of their own and report the held one in buttons; the release reports none held.
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, from + (to - from) * (step / 4.0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QStringList names(const QList<QWidget *> &views)
{
    QStringList list;
    for (QWidget *view : views)
        list.append(view->objectName());
    return list;
}

// The picture's pane, opened as a new user gets there: Edit ▸ Places, the place, a click on its tile.
EditPictureMediaSheetPane *openPicturePane(EditorPaneTestDatabase &db)
{
    // Each step that fails ends in null instead of a failed check, because QVERIFY cannot return a
    // value from here. The results of the waits are dropped for the same reason: the check after
    // each wait decides.
    if (!db.openFunction(QStringLiteral("EditPlaceSheet")))
        return nullptr;
    (void)QTest::qWaitFor([&db] { return db.pane<EditPlaceSheetPane>() != nullptr; });
    EditPlaceSheetPane *placePane = db.pane<EditPlaceSheetPane>();
    auto *town = firstOf<Place>(db.context(), "Place");
    if (!placePane || !town)
        return nullptr;
    placePane->selectObject(town);
    (void)QTest::qWaitFor([&] { return placePane->currentObject() == static_cast<ManagedObject *>(town); });
    auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(placePane->editSheetView());
    // Exactly one relation is required, so the tile looked up next belongs to the picture the
    // test's builder made.
    if (!box || box->allMediaRelations().size() != 1)
        return nullptr;
    TiledImagesViewer *viewer = box->tiledImageViewer();
    TiledImagesViewerItemView *tile =
        viewer->findItemViewForRepresentedObject(box->allMediaRelations().first());
    if (!tile)
        return nullptr;
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    (void)QTest::qWaitFor([&db] { return db.pane<EditPictureMediaSheetPane>() != nullptr; });
    (void)QTest::qWaitFor([&db] { return !db.controller()->areAnyPaneAnimationsInProgress(); });
    return db.pane<EditPictureMediaSheetPane>();
}

} // namespace

class TestPicturePane : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each table row. Animations are switched off
    // to shorten the waits, and the suppressed delete question is brought back, because
    // deleteQuestionAndItsSuppression leaves it suppressed in the settings.
    void init()
    {
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QString::fromLatin1(ApplicationKeys::SuppressDeletePicturesAlertKey));
    }

    // Regions: ticked in the relations list, drawn with their record's name, dragged, deleted.
    // Then the picture is turned and cropped in the editor, and kept as a PNG of that size.
    void aNewUserTagsAndEditsAPicture()
    {
        EditorPaneTestDatabase db(QStringLiteral("PictureRegions"), townWithPhotograph);
        QVERIFY(db.window);
        EditPictureMediaSheetPane *pane = openPicturePane(db);
        QVERIFY(pane);
        auto *picture = dynamic_cast<MediaPicture *>(pane->mediaObject());
        QVERIFY(picture);
        EditPictureMediaSheetPane_PictureSubView *side = pane->pictureSubView();
        QVERIFY(side && side->imageView());
        EditPictureMediaSheetPane_PictureSubView_ImageView *view = side->imageView();
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->image().size(), QSize(400, 300));
        QVERIFY(view->isScaledToFit());
        // Compared with the viewport and not with the scroll area, whose frame would make the
        // available size larger.
        QCOMPARE(view->scaling(),
            PictureEditingGeometry::fittingScaling(
                QSizeF(side->scrollView()->viewport()->size()), QSizeF(400, 300)));

        // The region boxes of both links: two dashed regions, named after the place and the person.
        auto *relations = db.sheetBlock<SharedEditSheetContentSubView_MediaRelations>(pane->editSheetView());
        QVERIFY(relations);
        auto *town = firstOf<Place>(db.context(), "Place");
        auto *ann = firstOf<Person>(db.context(), "Person");
        MediaRelation *townLink = relationTo(picture, town);
        MediaRelation *annLink = relationTo(picture, ann);
        QVERIFY(townLink && annLink);
        // Rows are addressed by the link itself, and column 2 is the region box. Ticking it
        // creates the assignment that holds the region's rectangle.
        relations->setValueOfRow(true, kvcVariant(townLink), 2);
        relations->setValueOfRow(true, kvcVariant(annLink), 2);
        QVERIFY(townLink->hasMediaRelationAssignment() && annLink->hasMediaRelationAssignment());
        // Moves Ann's region up and right. It begins at 0.6 and 0.55, so the centre of the town's
        // region at 0.5, 0.5 stays outside it and the click further down finds the town's.
        annLink->mediaRelationAssignment()->setRect(QRectF(0.6, 0.55, 0.2, 0.3));
        MediaRelationAssignmentPicture *townRegion = townLink->mediaRelationAssignment();
        QCOMPARE(EditPictureMediaSheetPane_PictureSubView_ImageView::labelOfAssignment(townRegion),
            town->objectDescription());
        QCOMPARE(EditPictureMediaSheetPane_PictureSubView_ImageView::labelOfAssignment(
                     annLink->mediaRelationAssignment()),
            QStringLiteral("Ann Berg"));
        const QRectF shown = view->shownPictureRectInWidget();
        const QRectF region = view->rectForMediaRelationAssignment(townRegion);
        // The default region sits in the middle: half the width and height of the picture.
        QVERIFY(std::abs(region.width() - shown.width() / 2) < 0.5);
        // Its dashed outline is white where a dash falls: the top edge is all white or picture.
        const QImage drawn = view->grab().toImage();
        // Neither half of the photograph comes near the limit: the yellow has a lightness of (230
        // + 60) / 2 = 145 and the dark blue 64. A value above 240 therefore comes from the
        // outline. Ten points at both ends are left out.
        bool white = false;
        for (int x = int(region.left() + 10); x < int(region.right() - 10) && !white; ++x)
            white = drawn.pixelColor(x, int(region.top())).lightness() > 240;
        QVERIFY(white);

        // A click in the town's region selects it; a drag moves it by the same share of the picture.
        const QRectF before = townRegion->rect();
        // The region's rectangle is in fractions of the picture with y upwards, so 40 points to
        // the right add 40 / shown.width() to x, and −30 points on screen add 30 / shown.height()
        // to y.
        drag(view, region.center(), region.center() + QPointF(40, -30));
        QCOMPARE(view->selectedAssignment(), townRegion);
        QVERIFY(std::abs(townRegion->rect().x() - (before.x() + 40 / shown.width())) < 1e-6);
        // Up the screen is up the picture.
        QVERIFY(std::abs(townRegion->rect().y() - (before.y() + 30 / shown.height())) < 1e-6);
        QCOMPARE(townRegion->rect().size(), before.size());
        // Lets pending paint events run, so the screenshot shows the region at its new place.
        QCoreApplication::processEvents();
        db.grab(QStringLiteral("picture-pane-two-regions"));
        // One drag is one step to undo.
        db.context()->undoManager()->undo();
        // The drag sent four moves, yet a single undo brings back the starting position; a step
        // recorded per move would leave the region part of the way.
        QVERIFY(std::abs(townRegion->rect().x() - before.x()) < 1e-9);

        // Delete takes the region away and keeps the link, its box cleared.
        QTest::mouseClick(view, Qt::LeftButton, {}, region.center().toPoint());
        // The undo has put the region back, so the centre measured before the drag still lies on
        // it.
        QCOMPARE(view->selectedAssignment(), townRegion);
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(!townLink->hasMediaRelationAssignment());
        QVERIFY(townLink->isAlive());
        QVERIFY(picture->mediaContainerRelations().contains(townLink));
        QVERIFY(!relations->valueForRow(kvcVariant(townLink), 2).toBool());
        // The assignment no longer exists, so the view must let go of it as its selection.
        QVERIFY(!view->selectedAssignment());
        QVERIFY(annLink->hasMediaRelationAssignment());

        // Zoom by the bar: 8 × 2 stops at 10; the fit comes back with its button.
        ButtonBarButton *plus = pane->barButton(QStringLiteral("magnifyPlusButton"));
        QVERIFY(plus && plus->isVisible());
        view->setScaling(8);
        QVERIFY(!view->isScaledToFit());
        QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(view->scaling(), 10.f);
        QTest::mouseClick(pane->barButton(QStringLiteral("sizeToFitButton")), Qt::LeftButton);
        QVERIFY(view->isScaledToFit());

        // Edit: turn left, crop to 100 × 50 pixels with the upper-right handle, commit.
        const QByteArray original = picture->pictureData();
        const QString originalIdentifier = picture->pictureFileIdentifier();
        // Asks for a thumbnail while the old picture is still stored. One kept from before the
        // edit would give a 4:3 tile and fail the comparison at the end of this test.
        MediaThumbnails::shared().thumbnailForNow(picture);
        // Leaves the fitted state on purpose, so that finding the view fitted after the commit
        // shows that the new picture was fitted again.
        view->setScaling(0.5);
        QTest::mouseClick(pane->barButton(QStringLiteral("editPictureButton")), Qt::LeftButton);
        QTRY_VERIFY(side->editPictureSheet());
        EditPictureSheet *sheet = side->editPictureSheet();
        // The sheet must be on screen before its buttons are clicked and its rectangles read,
        // since the crop's place in the widget depends on the laid-out size.
        QTRY_VERIFY(sheet->sheet() && sheet->sheet()->isVisible());
        EditPictureView *editor = sheet->editPictureView();
        QTest::mouseClick(sheet->rotateLeftButton(), Qt::LeftButton);
        QCOMPARE(editor->pictureSize(), QSize(300, 400));
        const QRectF crop = editor->cropRectInWidget();
        const QRectF pictureOnScreen = editor->pictureRect();
        // Widget points for one picture pixel; 300 is the width after the turn.
        const double perPixel = pictureOnScreen.width() / 300;
        // From the upper-right corner to where 100 × 50 pixels from the lower left end.
        const QPointF upperRight = crop.topRight();
        // Widget coordinates run downwards, so bottom() is the picture's lower edge and 50 pixels
        // up means subtracting. In rectToCrop y runs upwards, which is why topLeft() below gives
        // (0, 0) for the lower left corner that stays fixed.
        const QPointF target(crop.left() + 100 * perPixel, crop.bottom() - 50 * perPixel);
        drag(editor, upperRight, target);
        QVERIFY(std::abs(editor->rectToCrop().width() - 100) < 1e-3);
        QVERIFY(std::abs(editor->rectToCrop().height() - 50) < 1e-3);
        QCOMPARE(editor->rectToCrop().topLeft(), QPointF(0, 0));
        db.grab(QStringLiteral("picture-editor-mid-crop"));
        // The extra picture of the sheet is saved just when the variable names a folder; the
        // test's outcome does not depend on it.
        if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
            sheet->sheet()->grab().save(
                QString::fromLocal8Bit(folder) + QStringLiteral("/picture-editor-sheet.png"));
        QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
        QTRY_VERIFY(!side->editPictureSheet() || !side->editPictureSheet()->isOpen());

        QVERIFY(picture->pictureData() != original);
        QVERIFY(picture->pictureFileIdentifier() != originalIdentifier);
        // QImageReader opens the closed buffer by itself and tells the format from the content, so
        // this proves what the stored bytes are, whatever name they carry. The format is asked
        // before read().
        QBuffer stored;
        stored.setData(picture->pictureData());
        QImageReader reader(&stored);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage kept = reader.read();
        QCOMPARE(kept.size(), QSize(100, 50));
        // Turned left, the picture's lower part is the original's left half: yellow.
        QVERIFY(kept.pixelColor(10, 25).red() > 150 && kept.pixelColor(90, 25).blue() < 120);
        QCOMPARE(view->image().size(), QSize(100, 50));
        QVERIFY(view->isScaledToFit());
        // The other region keeps its place on the picture.
        QCOMPARE(annLink->mediaRelationAssignment()->rect(), QRectF(0.6, 0.55, 0.2, 0.3));

        // Back in the place's editor the tile shows the new picture, twice as wide as high.
        db.navigation()->goBackInHistory();
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
        waitForPanes(db);
        auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
            db.pane<EditPlaceSheetPane>()->editSheetView());
        QVERIFY(box);
        // The tile is found by the link, which the edit leaves in place; the picture behind it is
        // what changed.
        QTRY_VERIFY(box->tiledImageViewer()->findItemViewForRepresentedObject(townLink));
        TiledImagesViewerItemView *tile = box->tiledImageViewer()->findItemViewForRepresentedObject(townLink);
        QTRY_COMPARE(tile->image().width(), tile->image().height() * 2);
    }

    // Cancel, Done without a change, or a turn and its way back leave the stored bytes alone.
    // Save writes PNG whatever the picture is; Preview hands a PNG copy to the desktop's viewer.
    // A photograph as today's phones take it (48 million pixels) shows at once, decoded no larger
    // than the pane needs, with the regions placed on the picture itself; Save as PNG writes the
    // whole picture.
    void aFortyEightMegapixelPhotographShowsAndSavesWhole()
    {
        // Only the encoded bytes leave the inner block. The decoded photograph takes 8000 × 6000 ×
        // 4 bytes, 192 MB, and is freed before the window opens.
        QByteArray jpeg;
        {
            QImage photo(8000, 6000, QImage::Format_RGB32);
            photo.fill(QColor(90, 140, 60));
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(photo.save(&buffer, "JPG", 80));
        }
        EditorPaneTestDatabase db(QStringLiteral("PictureLarge"), [&jpeg](ManagedObjectContext *context) {
            townWithPhotograph(context);
            // Replaces the data of the small photograph, so title and links stay as
            // townWithPhotograph made them.
            firstOf<MediaPicture>(context, "MediaPicture")->setPictureData(jpeg);
        });
        EditPictureMediaSheetPane *pane = openPicturePane(db);
        QVERIFY(pane);
        EditPictureMediaSheetPane_PictureSubView *side = pane->pictureSubView();
        QVERIFY(side && side->imageView());
        EditPictureMediaSheetPane_PictureSubView_ImageView *view = side->imageView();
        QTRY_VERIFY(view->isVisible());
        // The view knows two sizes: pictureSize() is that of the stored picture, image() that of
        // the reduced copy on screen, whose longer side is bounded by shownPictureEdge.
        QCOMPARE(view->pictureSize(), QSize(8000, 6000));
        QVERIFY(!view->image().isNull());
        QVERIFY(std::max(view->image().width(), view->image().height())
            <= EditPictureMediaSheetPane_PictureSubView_ImageView::shownPictureEdge);
        // The scaling refers to the 8000 × 6000 picture and not to the reduced copy; otherwise the
        // zoom factor would depend on how far the copy was reduced.
        QCOMPARE(view->scaling(),
            PictureEditingGeometry::fittingScaling(
                QSizeF(side->scrollView()->viewport()->size()), QSizeF(8000, 6000)));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("whole.png"));
        QVERIFY(side->writePNGFile(path));
        // size() takes the numbers from the file's header, so the check does not decode the 48
        // million pixels again.
        QCOMPARE(QImageReader(path).size(), QSize(8000, 6000));
    }

    // A file that declares more pixels than any picture has is not opened: the pane says why.
    void aPictureThatDeclaresTooManyPixelsIsRefusedWithAMessage()
    {
        // Declares 3.6 billion pixels, which at 4 bytes each would need 14.4 GB once decoded.
        const QByteArray bomb = pngDeclaring(60000, 60000);
        EditorPaneTestDatabase db(QStringLiteral("PictureTooLarge"), [&bomb](ManagedObjectContext *context) {
            townWithPhotograph(context);
            firstOf<MediaPicture>(context, "MediaPicture")->setPictureData(bomb);
        });
        EditPictureMediaSheetPane *pane = openPicturePane(db);
        QVERIFY(pane);
        EditPictureMediaSheetPane_PictureSubView *side = pane->pictureSubView();
        QVERIFY(side);
        // No image view is made for such a picture, so code that uses imageView() has to expect
        // null. The message takes its place inside the scroll view and names the declared size.
        QVERIFY(!side->imageView());
        auto *refusal = side->scrollView()->findChild<QLabel *>(QStringLiteral("pictureTooLargeLabel"));
        QVERIFY(refusal);
        QTRY_VERIFY(refusal->isVisible());
        QVERIFY(refusal->text().contains(QStringLiteral("60000")));
        db.grab(QStringLiteral("picture-too-large"));
    }

    void unchangedPicturesAndCopies()
    {
        EditorPaneTestDatabase db(QStringLiteral("PictureCopies"), townWithPhotograph);
        QVERIFY(db.window);
        EditPictureMediaSheetPane *pane = openPicturePane(db);
        QVERIFY(pane);
        auto *picture = dynamic_cast<MediaPicture *>(pane->mediaObject());
        EditPictureMediaSheetPane_PictureSubView *side = pane->pictureSubView();
        QVERIFY(picture && side);
        const QByteArray original = picture->pictureData();
        const QString identifier = picture->pictureFileIdentifier();

        // Opens the editor, waits until it shows, runs the steps and waits for it to close. The
        // steps must end with a click that closes the sheet, or the last wait runs out. The
        // QPointer turns null if the sheet is deleted on closing, which counts as closed. A failed
        // check returns from this lambda, not from the test.
        const auto edit = [&](const std::function<void(EditPictureSheet *)> &steps) {
            EditPictureSheet *sheet = side->editPicture();
            QVERIFY(sheet);
            QTRY_VERIFY(sheet->sheet() && sheet->sheet()->isVisible());
            QPointer<EditPictureSheet> guard(sheet);
            steps(sheet);
            QTRY_VERIFY(!guard || !guard->isOpen());
        };
        edit([](EditPictureSheet *sheet) { QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton); });
        // Committing an untouched picture must not encode it again: a JPEG stored as PNG would
        // have other bytes even with the same pixels.
        edit([](EditPictureSheet *sheet) { QTest::mouseClick(sheet->commitButton(), Qt::LeftButton); });
        edit([](EditPictureSheet *sheet) {
            QTest::mouseClick(sheet->rotateLeftButton(), Qt::LeftButton);
            QTest::mouseClick(sheet->rotateRightButton(), Qt::LeftButton);
            QTest::mouseClick(sheet->commitButton(), Qt::LeftButton);
        });
        // A filter moved and cancelled changes nothing either.
        edit([](EditPictureSheet *sheet) {
            QTest::mouseClick(sheet->filterButton(), Qt::LeftButton);
            QTRY_VERIFY(sheet->filterOptionsWidget()->isOpen());
            QCOMPARE(sheet->filterOptionsWidget()->title(),
                L("Localizable", "_EditPictureSheet_FilterWidgetTitle"));
            // The hue slider alone makes the picture count as altered, so it is the cancel that
            // keeps the stored data unchanged here.
            sheet->filterHueSlider()->setValue(150);
            QVERIFY(sheet->editPictureView()->pictureHasBeenAltered());
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        });
        // One comparison covers the four rounds above: had one of them stored something, the bytes
        // or the identifier would differ.
        QCOMPARE(picture->pictureData(), original);
        QCOMPARE(picture->pictureFileIdentifier(), identifier);

        // Save proposes the title and writes PNG, though the picture is a JPEG.
        QTemporaryDir folder;
        // The panel comes back while it is still open, so the test can read the proposed name and
        // choose a file of its own.
        QFileDialog *panel = side->saveAsFile();
        QVERIFY(panel);
        QCOMPARE(panel->selectedFiles().value(0).section(u'/', -1), QStringLiteral("Market Square.png"));
        const QString path = folder.filePath(QStringLiteral("Market Square.png"));
        panel->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // still reaches QFileDialog's version because the function is virtual.
        static_cast<QDialog *>(panel)->accept();
        QTRY_VERIFY(QFileInfo::exists(path));
        QCOMPARE(QImageReader(path).format(), QByteArray("png"));
        QCOMPARE(QImage(path).size(), QSize(400, 300));
        // A file that cannot be written says so.
        QString told;
        // Has to be set up before the write, because the message box appears as a result of it.
        // The folder in the path does not exist, so the file cannot be created.
        closeNextMessageBox([&told](QMessageBox *box) { told = box->text(); });
        QVERIFY(!side->writePNGFile(folder.filePath(QStringLiteral("no such folder/x.png"))));
        QTRY_COMPARE(told, L("EditMediaSheetPanes", "_EditPictureMediaSheetPane_SaveFailedMessage"));

        // Must exist before the click, or the file would go to the real viewer. At the end of the
        // test it gives the file scheme back.
        OpenedFiles opened;
        QTest::mouseClick(pane->barButton(QStringLiteral("openInPreviewButton")), Qt::LeftButton);
        QCOMPARE(opened.urls.size(), 1);
        const QString copy = opened.urls.first().toLocalFile();
        QCOMPARE(QImageReader(copy).format(), QByteArray("png"));
        // The copy for the viewer lies outside the folder the user saved to, so it does not appear
        // beside the saved file.
        QVERIFY(!copy.startsWith(folder.path()));
    }

    // The bar in the order of its groups, by the database's read-only state and the picture's EXIF
    // position; the map button only while the map popover is there. The Touch Bar offers edit and
    // delete when the database may be changed.
    // The map button of a picture with a recorded position: its pin, titled by the picture, in the
    // map popover; a picture's pin offers nothing more.
    void picturePositionInTheMapPopover()
    {
        EditorPaneTestDatabase db(QStringLiteral("PictureOnTheMap"), [](ManagedObjectContext *context) {
            Place *town = context->createNewPlace();
            town->setPlace(QStringLiteral("A-town"));
            town->createNewMediaPicture(cameraJPEG(halves(60, 40), 59.3, 18.1))
                ->setTitle(QStringLiteral("Harbour"));
        });
        QVERIFY(db.window);
        EditPictureMediaSheetPane *pane = openPicturePane(db);
        QVERIFY(pane);
        waitForPanes(db);
        // Fetched again after the wait, since the window may have replaced the pane in the
        // meantime.
        pane = db.pane<EditPictureMediaSheetPane>();
        ButtonBarButton *map = pane->barButton(QStringLiteral("showMapWidgetButton"));
        QVERIFY(map);
        QTRY_VERIFY(map->isVisible());
        QTest::mouseClick(map, Qt::LeftButton);
        MapKitWidget *widget = nullptr;
        // The assignment stands inside the condition because the macro evaluates it again on each
        // try; widget ends up with the popover that was open when the check passed.
        QTRY_VERIFY((widget = qobject_cast<MapKitWidget *>(BaseFloatingWidget::currentTopmostWidget()))
            && widget->isOpen());
        const QList<MapPin> pins = widget->mapView()->canvas()->pins();
        QCOMPARE(pins.size(), 1);
        QCOMPARE(pins.at(0).title, QStringLiteral("Harbour"));
        // EXIF keeps a position as rational degrees, minutes and seconds, so the value read back
        // may differ slightly from the decimal one.
        QVERIFY(qAbs(pins.at(0).latitude - 59.3) < 1e-6 && qAbs(pins.at(0).longitude - 18.1) < 1e-6);
        QCOMPARE(pins.at(0).color, MapPin::Green);
        QVERIFY(!pins.at(0).hasAccessory);
        BaseFloatingWidget::closeCurrentTopmostWidget();
    }

    void barAndTouchBar_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("exif");
        QTest::addColumn<bool>("mapWidget");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("centre");
        QTest::addColumn<QStringList>("right");
        const QStringList left = {QStringLiteral("openInPreviewButton"), QStringLiteral("saveAsFileButton")};
        const QStringList zoom = {QStringLiteral("magnifyPlusButton"), QStringLiteral("magnifyMinusButton"),
            QStringLiteral("sizeToFitButton")};
        const QString remove = QStringLiteral("deleteButton");
        const QString map = QStringLiteral("showMapWidgetButton");
        const QStringList edit = {QStringLiteral("editPictureButton")};
        // Two conditions decide on the map button: the picture has a position and the popover's
        // class is registered. The delete and edit buttons depend on the writable state alone.
        QTest::newRow("writable, with position")
            << false << true << true << left << (zoom + QStringList {remove, map}) << edit;
        QTest::newRow("writable, without position")
            << false << false << true << left << (zoom + QStringList {remove}) << edit;
        QTest::newRow("writable, no map popover")
            << false << true << false << left << (zoom + QStringList {remove}) << edit;
        QTest::newRow("read-only, with position")
            << true << true << true << left << (zoom + QStringList {map}) << QStringList();
        QTest::newRow("read-only, without position")
            << true << false << true << left << zoom << QStringList();
    }
    void barAndTouchBar()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, exif);
        QFETCH(bool, mapWidget);
        QFETCH(QStringList, left);
        QFETCH(QStringList, centre);
        QFETCH(QStringList, right);
        const QString name = QStringLiteral("PictureBar%1").arg(exif ? 1 : 0);
        EditorPaneTestDatabase db(name, [exif](ManagedObjectContext *context) {
            Place *town = context->createNewPlace();
            town->setPlace(QStringLiteral("A-town"));
            town->createNewMediaPicture(
                exif ? cameraJPEG(halves(60, 40), 59.3, 18.1) : encoded(halves(60, 40), "PNG"));
        });
        QVERIFY(db.window);
        MapReportGenerator::setAppleMapKitAvailable(true);
        const QString mapName = QString::fromLatin1(MapKitWidgetKeys::ClassName);
        // Taken before the registry is changed. The guard puts the entry back when the function
        // ends, also when a failed check returns early, so later rows and tests find the registry
        // as it was.
        const ClassRegistry::SavedRegistration saved = ClassRegistry::savedRegistration(mapName);
        const auto restore = qScopeGuard([&saved] { ClassRegistry::restoreRegistration(saved); });
        if (mapWidget)
            ClassRegistry::registerClass<StandInPictureMapWidget, BaseFloatingWidget, QList<ManagedObject *>,
                ManagedObjectContext *, MapKitWidgetDelegate *>(mapName);
        else
            ClassRegistry::unregisterClass(mapName);
        EditPictureMediaSheetPane *pane = openPicturePane(db);
        QVERIFY(pane);
        // Switched after the pane is open, because the way there is the same for all rows. The
        // guard below makes the database writable again before db is destroyed, since guards run
        // in reverse order of creation.
        if (readOnly)
            db.document->coreDataPackageController()->setReadOnlyMode(true);
        const auto writable =
            qScopeGuard([&db] { db.document->coreDataPackageController()->setReadOnlyMode(false); });
        // The window builds its panes again for the new state.
        waitForPanes(db);
        // The pane opened above may be gone once the window has rebuilt its panes, so the old
        // pointer is not used again before it is replaced here.
        QTRY_VERIFY(
            db.pane<EditPictureMediaSheetPane>() && db.pane<EditPictureMediaSheetPane>()->pictureSubView());
        pane = db.pane<EditPictureMediaSheetPane>();
        QCOMPARE(pane->isInReadOnlyMode(), readOnly);
        // A bar of the test's own is filled, so what populateBottomButtonBar adds can be read
        // group by group without touching the one in the window.
        ButtonBar bar;
        bar.beginPopulating();
        pane->populateBottomButtonBar(&bar);
        bar.endPopulating();
        QCOMPARE(names(bar.leftViews()), left);
        // Compares just the pane's own buttons at the front; the size check below lets at most one
        // more follow them.
        QCOMPARE(names(bar.centerViews()).mid(0, centre.size()), centre);
        // After the pane's own the bar may end with the to-do button of a writable database.
        QCOMPARE(names(bar.rightViews()).filter(QStringLiteral("editPictureButton")), right);
        QVERIFY(names(bar.centerViews()).size() <= centre.size() + 1);

        auto *touchBar = qobject_cast<TouchBar *>(pane->touchBar());
        QVERIFY(touchBar);
        QCOMPARE(touchBar->defaultItemIdentifiers(),
            (QStringList {QStringLiteral("editPicture"), QStringLiteral("deletePicture")}));
        // The identifiers are the same in both states. In a read-only database no items stand
        // behind them, so itemForIdentifier is asked only in the writable case.
        QCOMPARE(touchBar->items().size(), readOnly ? 0 : 2);
        if (!readOnly)
            QCOMPARE(touchBar->itemForIdentifier(QStringLiteral("deletePicture"))->bezelColor,
                CommonColorsHelper::deleteTouchBarButtonBezelColor());

        if (exif && mapWidget) {
            // Empties what an earlier row left in the static list, so the comparison sees this
            // opening alone.
            StandInPictureMapWidget::shownObjects.clear();
            pane->openMapWidget(pane->barButton(QStringLiteral("showMapWidgetButton")));
            QCOMPARE(StandInPictureMapWidget::shownObjects, QList<ManagedObject *> {pane->mediaObject()});
            BaseFloatingWidget::closeCurrentTopmostWidget();
        }
    }

    // Deleting asks first; the box ticked and Cancel keeps the picture and stops the question, so
    // the next delete happens at once and the pane leaves the path.
    void deleteQuestionAndItsSuppression()
    {
        EditorPaneTestDatabase db(QStringLiteral("PictureDelete"), townWithPhotograph);
        QVERIFY(db.window);
        EditPictureMediaSheetPane *pane = openPicturePane(db);
        QVERIFY(pane);
        auto *picture = dynamic_cast<MediaPicture *>(pane->mediaObject());
        QVERIFY(picture);
        // The question is returned while it is still open. The QPointer notices if the box is
        // deleted after it closes, which the wait below accepts as well.
        QPointer<QMessageBox> question = pane->pictureSubView()->deletePicture();
        QVERIFY(question);
        QCOMPARE(question->text(),
            L("EditMediaSheetPanes", "_EditPictureMediaSheetPane_DeletePictureAlertMessage"));
        question->checkBox()->setChecked(true);
        // Cancel is found by its localized text, the same string the box takes from the tables, so
        // the search works in whatever language the tests run.
        for (QAbstractButton *button : question->buttons())
            if (button->text() == L("CoreCommon", "_Common_CancelButton"))
                QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!question || !question->isVisible());
        QVERIFY(picture->isAlive());
        // The tick counts even though the answer was Cancel: the setting is written while the
        // picture stays alive.
        QVERIFY(UserDefaults::standardUserDefaults()->boolForKey(
            QString::fromLatin1(ApplicationKeys::SuppressDeletePicturesAlertKey)));

        // Taken before the delete. With the question suppressed the click removes the picture at
        // once, so isAlive() is checked without waiting, whereas the path gets shorter by one and
        // the place's pane returns a little later.
        const qsizetype depth = db.navigation()->functionPaneDescriptions().size();
        QTest::mouseClick(pane->barButton(QStringLiteral("deleteButton")), Qt::LeftButton);
        QVERIFY(!picture->isAlive());
        QTRY_COMPARE(db.navigation()->functionPaneDescriptions().size(), depth - 1);
        QTRY_VERIFY(db.pane<EditPlaceSheetPane>());
    }
};

// As the classes with Q_OBJECT are declared in this .cpp file, the moc output has to be included
// after them.
KW_TEST_MAIN(TestPicturePane)
#include "tst_picturepane.moc"
