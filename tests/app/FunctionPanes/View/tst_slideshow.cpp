/*
 * Drives the slideshow through real widgets, from the configuration sheet to the closing of the
 * fullscreen window, and checks what the user would see. The document-based tests fill a database
 * with solid-colour pictures, open the sheet from a media box or the menu, press start and then
 * look the show up among the application's top-level windows. Two further tests build a
 * SlideshowView directly, to control its picture list, settings or size. Settings pass from the
 * sheet to the show through the shared user defaults, so these are reset before each test. Layers
 * load and windows close through the event loop, which is why many checks wait and retry.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Application/Menus/MainMenu.h"
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/MediaContent/SharedEditSheetContentSubView_MediaContentView.h"
#include "app/FunctionPanes/View/SlideshowConfigurationSheet.h"
#include "app/FunctionPanes/View/SlideshowController.h"
#include "app/FunctionPanes/View/SlideshowControllerLayer.h"
#include "app/FunctionPanes/View/SlideshowInformationLayer.h"
#include "app/FunctionPanes/View/SlideshowPictureLayer.h"
#include "app/FunctionPanes/View/SlideshowView.h"
#include "app/FunctionPanes/View/SlideshowViewFullscreenWindow.h"
#include "app/MainWindow/ObjectEditDescriptions.h"

#include "KinweaveCore/Drawing/ButtonLayer.h"
#include "KinweaveCore/Drawing/TextButtonLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/NarrativeReportGenerator.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Encodes a picture of one solid colour in memory. Because it is uniform, reading any single pixel
// is enough to tell which picture a layer shows. The default size is 4:3.
QByteArray pngBytes(const QColor &color, const QSize &size = QSize(160, 120))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    // The buffer writes straight into data, so data holds the complete PNG once save() returns.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Ann with two pictures, Bob with one; the pictures are titled after their colours.
void annAndBob(ManagedObjectContext *context)
{
    // Red is created before Green, so creation order and title order differ. The test that sorts
    // by title relies on this: Green must come first there.
    Person *ann = context->createNewPerson();
    ann->setFirstName(QStringLiteral("Ann"));
    ann->setLastName(QStringLiteral("Lind"));
    ann->setBirthDate(QStringLiteral("12 MAR 1901"));
    ann->createNewMediaPicture(pngBytes(Qt::red))->setTitle(QStringLiteral("Red"));
    ann->createNewMediaPicture(pngBytes(Qt::green))->setTitle(QStringLiteral("Green"));
    Person *bob = context->createNewPerson();
    bob->setFirstName(QStringLiteral("Bob"));
    bob->setLastName(QStringLiteral("Lind"));
    bob->createNewMediaPicture(pngBytes(Qt::blue))->setTitle(QStringLiteral("Blue"));
}

// A person without media, so the database is not empty but a show would have nothing to display.
void nobodyWithPictures(ManagedObjectContext *context)
{
    context->createNewPerson()->setFirstName(QStringLiteral("Cid"));
}

// Gives the first person with that first name, or null if there is none, so callers check the
// result before using it.
Person *personNamed(ManagedObjectContext *context, const QString &firstName)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person"))) {
        if (person->firstName() == firstName)
            return person;
    }
    return nullptr;
}

// Null and objects that are not pictures both give an empty string, so a comparison with an
// expected title fails instead of crashing.
QString titleOf(BaseObject *object)
{
    auto *picture = dynamic_cast<MediaPicture *>(object);
    return picture ? picture->title() : QString();
}

// The titles are sorted, so a comparison tells which pictures a show holds but nothing about their
// order. Order has to be checked through the current object or its index.
QStringList titlesOf(const QList<BaseObject *> &objects)
{
    QStringList titles;
    for (BaseObject *object : objects)
        titles.append(titleOf(object));
    titles.sort();
    return titles;
}

// Finds the sheet by object name among the window's children. Hidden ones are skipped, since a
// dismissed dialog can remain a child until it is deleted. Null means no sheet is showing.
QDialog *openSheet(QWidget *window)
{
    for (QDialog *dialog : window->findChildren<QDialog *>(QStringLiteral("SlideshowConfigurationSheet"))) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The show has a top-level window of its own, so it is searched for across the application rather
// than below the document's window. A hidden show window counts as none.
SlideshowView *openSlideshow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<SlideshowViewFullscreenWindow *>(top);
        if (window && window->isVisible())
            return qobject_cast<SlideshowView *>(window->contentView());
    }
    return nullptr;
}

// A failed check in here returns from this helper only. The test is marked as failed, but its
// caller carries on with the next line.
void clickStart(QDialog *sheet)
{
    auto *start = sheet->findChild<QPushButton *>(QStringLiteral("startButton"));
    QVERIFY(start);
    QCOMPARE(start->text(), L("Localizable", "_SlideshowConfigurationSheet_StartButton"));
    QTest::mouseClick(start, Qt::LeftButton);
}

// Clicks a button of the control panel where it shows.
void clickLayer(SlideshowView *view, DrawingLayer *button)
{
    // The mouse click needs a position in the view, while bounds() is in the button layer's own
    // coordinates, so the rectangle is converted before its centre is taken.
    const QPoint centre = button->convertRect(button->bounds(), nullptr).center().toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, centre);
}

// Switches the application-wide interface animations. This is a separate setting from
// SlideshowKeys::Animate, which governs the change from picture to picture.
void setAnimations(bool on)
{
    UserDefaults::standardUserDefaults()->setBoolForKey(
        on, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
}

// Saves a PNG of the widget only when KW_SCREENSHOT_DIR is set; ordinary runs write nothing. The
// name is given without its suffix.
void grab(QWidget *widget, const QString &name)
{
    if (const QByteArray folder = qgetenv("KW_SCREENSHOT_DIR"); !folder.isEmpty())
        widget->grab().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// Qt Test runs each private slot as a test of its own, apart from init() and cleanup(), which it
// calls before and after each one. A helper added among these slots would therefore run as a test.
class TestSlideshow : public QObject
{
    Q_OBJECT

private slots:
    // User defaults outlive a single test, so values left by an earlier one would change what the
    // sheet shows. Removing the keys makes the sheet meet them as missing and fill in its
    // defaults.
    void init()
    {
        setAnimations(false);
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        for (const char *key : {SlideshowKeys::SecondsToNextObject, SlideshowKeys::Animate,
                 SlideshowKeys::SortingOrder, SlideshowKeys::ShowNarrativeReportInDescription,
                 SlideshowKeys::UpscaleImages, SlideshowKeys::Background})
            defaults->removeObjectForKey(QString::fromLatin1(key));
    }
    // Runs after a failed test too. A failed check leaves the test early, and without this its
    // fullscreen window would stay on top of the next test's windows.
    void cleanup()
    {
        if (SlideshowView *view = openSlideshow())
            delete view->fullscreenWindow();
    }

    // From one person's media box: the sheet writes its settings, the show holds that person's
    // pictures only, its panel names the picture and the person, and Escape ends it.
    void aShowOfOnePersonsPictures()
    {
        EditorPaneTestDatabase db(QStringLiteral("AnnAndBob"), annAndBob);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        Person *ann = personNamed(db.context(), QStringLiteral("Ann"));
        QVERIFY(ann);
        QVERIFY(ObjectEditDescriptions::showEditorOfObject(db.controller(), ann, true));
        // The pane may appear only after events have run, so it is waited for before its sheet
        // view is used.
        QTRY_VERIFY(db.pane<EditPersonSheetPane>());
        auto *box = db.sheetBlock<SharedEditSheetContentSubView_MediaContentView>(
            db.pane<EditPersonSheetPane>()->editSheetView());
        QVERIFY(box && box->slideshowButton());
        QTRY_VERIFY(box->slideshowButton()->isEnabled());
        QTest::mouseClick(box->slideshowButton(), Qt::LeftButton);
        QDialog *sheet = openSheet(db.window);
        QVERIFY(sheet);
        QCOMPARE(sheet->windowTitle(), L("Localizable", "_SlideshowConfigurationSheet_Title"));
        grab(sheet, QStringLiteral("slideshow-sheet"));

        // The sheet wrote the settings it found missing, and its controls show them.
        UserDefaults *defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->doubleForKey(QString::fromLatin1(SlideshowKeys::SecondsToNextObject)), 4.0);
        QVERIFY(defaults->boolForKey(QString::fromLatin1(SlideshowKeys::Animate)));
        QCOMPARE(defaults->integerForKey(QString::fromLatin1(SlideshowKeys::SortingOrder)), 0);
        QVERIFY(defaults->boolForKey(QString::fromLatin1(SlideshowKeys::ShowNarrativeReportInDescription)));
        QVERIFY(defaults->boolForKey(QString::fromLatin1(SlideshowKeys::UpscaleImages)));
        // hasKey() tells a missing value from a stored 0. The background stays unwritten when the
        // sheet opens, and the view still reports 0 for it once the show runs.
        QVERIFY(!defaults->hasKey(QString::fromLatin1(SlideshowKeys::Background)));
        QCOMPARE(sheet->findChild<QDoubleSpinBox *>(QStringLiteral("secondsField"))->value(), 4.0);
        QVERIFY(sheet->findChild<QCheckBox *>(QStringLiteral("narrativeBox"))->isChecked());
        // The user picks the order by title.
        sheet->findChild<QComboBox *>(QStringLiteral("sortingPopUp"))->setCurrentIndex(1);
        // The choice is stored as soon as it changes, before the start button is pressed.
        QCOMPARE(defaults->integerForKey(QString::fromLatin1(SlideshowKeys::SortingOrder)), 1);

        clickStart(sheet);
        QTRY_VERIFY(!openSheet(db.window));
        SlideshowView *view = openSlideshow();
        QVERIFY(view);
        QCOMPARE(view->background(), 0);
        // Blue is Bob's and must be absent. This list is sorted by the helper, so the next check
        // is the one that proves the order by title: Green is current although Red was created
        // first.
        QCOMPARE(titlesOf(view->slideshowController()->objects()), (QStringList {"Green", "Red"}));
        QCOMPARE(titleOf(view->slideshowController()->currentObject()), QStringLiteral("Green"));
        // The window covers the screen of the document's window and has the keyboard.
        QCOMPARE(view->window()->geometry(), db.window->screen()->geometry());
        QCOMPARE(view->geometry(), view->window()->rect());
        QVERIFY(view->window()->windowFlags() & Qt::WindowStaysOnTopHint);
        QTRY_VERIFY(view->currentLayer() && view->currentLayer()->hasPicture());
        QCOMPARE(view->currentLayer()->picture().pixelColor(5, 5), QColor(Qt::green));

        // The panel: title, the person, and her story.
        const QString panel = view->informationLayer()->plainText();
        QVERIFY2(panel.startsWith(QStringLiteral("Green\n\n")), qPrintable(panel));
        QVERIFY2(panel.contains(ann->objectDescription()), qPrintable(panel));
        NarrativeReportGenerator story(db.context());
        story.setPerson(ann);
        const QString narrative = story.generateNarrativeString().trimmed();
        QVERIFY(!narrative.isEmpty());
        // Only the first 20 characters are compared, which leaves the panel free to shorten the
        // rest of the story.
        QVERIFY2(panel.contains(narrative.left(20)), qPrintable(panel));
        QCOMPARE(view->informationLayer()->frame().topLeft(), QPointF(16, 16));
        QVERIFY(view->informationLayer()->frame().width() <= 316);
        QVERIFY(view->informationLayer()->frame().height() > 60);

        // The control panel: the counter, and the next button moves on to the last picture.
        SlideshowControllerLayer *controls = view->controllerLayer();
        QCOMPARE(controls->countLayer()->string(), QStringLiteral("1 of 2"));
        // The buttons stop at the ends instead of wrapping round. At "1 of 2" previous is
        // disabled; one click on next gives "2 of 2", where next is disabled.
        QVERIFY(!controls->previousButtonLayer()->isEnabled());
        clickLayer(view, controls->nextButtonLayer());
        QCOMPARE(titleOf(view->slideshowController()->currentObject()), QStringLiteral("Red"));
        QCOMPARE(controls->countLayer()->string(), QStringLiteral("2 of 2"));
        QVERIFY(!controls->nextButtonLayer()->isEnabled());
        // The controller's current object changes at once, but the layer showing it may follow
        // later, so only the layer is waited for.
        QTRY_VERIFY(view->currentLayer() && titleOf(view->currentLayer()->object()) == QStringLiteral("Red"));
        QVERIFY(view->informationLayer()->plainText().startsWith(QStringLiteral("Red")));
        grab(view, QStringLiteral("slideshow-frame"));

        // Escape ends the show; the document's window stays.
        QPointer<QWidget> window = view->window();
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!window);
        QVERIFY(db.window->isVisible());
    }

    // From the menu: every picture of the database. The keys step and pause; the panel hides itself
    // and comes back when the mouse moves; its close button ends the show.
    void aShowOfEveryPictureFromTheMenu()
    {
        EditorPaneTestDatabase db(QStringLiteral("AnnAndBobAll"), annAndBob);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        // Stored before the sheet opens, to show that the sheet keeps an existing value and fills
        // in only what is missing. The box must therefore come up unchecked.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(SlideshowKeys::ShowNarrativeReportInDescription));
        QAction *item = db.window->menuBar()->findChild<QAction *>(
            QString::fromLatin1(MainMenu::showSlideshowConfigurationSheetAction));
        QVERIFY(item);
        item->trigger();
        QDialog *sheet = openSheet(db.window);
        QVERIFY(sheet);
        QVERIFY(!sheet->findChild<QCheckBox *>(QStringLiteral("narrativeBox"))->isChecked());
        clickStart(sheet);
        SlideshowView *view = openSlideshow();
        QVERIFY(view);
        SlideshowController *show = view->slideshowController();
        QCOMPARE(titlesOf(show->objects()), (QStringList {"Blue", "Green", "Red"}));
        QTRY_VERIFY(view->currentLayer() && view->currentLayer()->hasPicture());
        // Without the stories the panel holds the title and the person only.
        QCOMPARE(view->informationLayer()->plainText(),
            titleOf(show->currentObject()) + QStringLiteral("\n\n")
                + static_cast<BaseMedia *>(show->currentObject())
                      ->objectDescriptionsForAllRelatedMediaContainers());

        // With three pictures the index runs 0, then 1 after Right, 2 after Down, 1 after Up and 0
        // after Left. Both pairs of arrow keys thus step the same way, and stepping does not pause
        // the show.
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(show->currentObjectIndex(), 1);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(show->currentObjectIndex(), 2);
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(show->currentObjectIndex(), 0);
        QVERIFY(!show->isPaused());
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(show->isPaused());
        // While paused, the button offers play. Clicking it resumes the show, so the key and the
        // button act on the same state.
        QVERIFY(view->controllerLayer()->showsPlayButton());
        clickLayer(view, view->controllerLayer()->playPauseButtonLayer());
        QVERIFY(!show->isPaused());

        // Calls the timer's handler directly instead of waiting for the timer to run out. The
        // panel must be hidden by the time the call returns, with interface animations turned off
        // by init().
        view->hideControllerTimerFired();
        QVERIFY(view->controllerLayer()->isHidden());
        // The pointer moves over the show, as the window system hands it on.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), view->mapToGlobal(QPointF(200, 200)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent() delivers the event before it returns, so the panel can be checked straight
        // away without a wait.
        QApplication::sendEvent(view, &move);
        QVERIFY(!view->controllerLayer()->isHidden());
        QCOMPARE(view->controllerLayer()->opacity(), 1.0);

        QPointer<QWidget> window = view->window();
        clickLayer(view, view->controllerLayer()->closeButtonLayer());
        QTRY_VERIFY(!window);
    }

    // Without animation a new picture takes the place of the last at once; with it, the last fades
    // out under the new one. Escape ends the show during a transition and in its closing fade, and a
    // second Escape does nothing more.
    void transitionsAndEscape()
    {
        EditorPaneTestDatabase db(QStringLiteral("AnnAndBobFade"), annAndBob);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        // Undoes the setting made by init(), because the checks on the closing fade need interface
        // animations. The next init() turns them off again.
        setAnimations(true);
        // The second round starts from what the first one stored. The box first comes up checked
        // from the sheet's default and is clicked off; next time it comes up unchecked and is
        // clicked on.
        for (const bool animate : {false, true}) {
            db.window->menuBar()
                ->findChild<QAction *>(QString::fromLatin1(MainMenu::showSlideshowConfigurationSheetAction))
                ->trigger();
            QDialog *sheet = openSheet(db.window);
            QVERIFY(sheet);
            auto *animateBox = sheet->findChild<QCheckBox *>(QStringLiteral("animateBox"));
            // The click lands near the left edge, where a left-to-right check box draws its
            // indicator, because the centre of a wide widget may lie beyond its label.
            if (animateBox->isChecked() != animate)
                QTest::mouseClick(animateBox, Qt::LeftButton, {}, QPoint(4, animateBox->height() / 2));
            // A black background this time.
            sheet->findChild<QComboBox *>(QStringLiteral("backgroundPopUp"))->setCurrentIndex(1);
            QCOMPARE(
                UserDefaults::standardUserDefaults()->boolForKey(QString::fromLatin1(SlideshowKeys::Animate)),
                animate);
            clickStart(sheet);
            SlideshowView *view = openSlideshow();
            QVERIFY(view);
            QCOMPARE(view->animateSlideshow(), animate);
            QCOMPARE(view->background(), 1);
            QTRY_VERIFY(view->currentLayer() && view->currentLayer()->hasPicture());
            // The first picture may arrive with a transition of its own. It has to finish here, or
            // the checks below could not tell it from the transition started by the key.
            QTRY_VERIFY(!view->isAnimating());
            // Kept only to compare addresses. Without animation this layer is replaced at once, so
            // it must not be dereferenced after the step.
            SlideshowPictureLayer *first = view->currentLayer();

            QTest::keyClick(view, Qt::Key_Right);
            QTRY_VERIFY(view->currentLayer() != first);
            if (!animate) {
                QCOMPARE(view->pictureLayers().size(), 1);
                QVERIFY(!view->isAnimating());
                QCOMPARE(view->currentLayer()->opacity(), 1.0);
                QVERIFY(view->currentLayer()->transform().isIdentity());
            } else {
                // During the fade both layers exist: the outgoing one first in the list, the new
                // one after it and not yet opaque. These checks hold only while the transition
                // runs, so nothing slow may be put between the step and here.
                QCOMPARE(view->pictureLayers().size(), 2);
                QCOMPARE(view->pictureLayers().first(), first);
                QVERIFY(view->isAnimating());
                QVERIFY(view->currentLayer()->opacity() < 1);
            }

            QPointer<QWidget> window = view->window();
            QTest::keyClick(view, Qt::Key_Escape);
            QVERIFY(view->slideshowController()->isPaused());
            // Closing is asynchronous here: Escape pauses the show and marks the view as closing
            // at once, while the window lives on until the fade ends.
            QVERIFY(window && view->isClosing());
            // Another Escape in the closing fade changes nothing.
            QTest::keyClick(view, Qt::Key_Escape);
            QVERIFY(window);
            QTRY_VERIFY(!window);
            // And one more, to the document's window, closes nothing there.
            QTest::keyClick(db.window, Qt::Key_Escape);
            QVERIFY(db.window->isVisible());
            // The next round finds its view through openSlideshow(), so no show of this round may
            // remain visible.
            QVERIFY(!openSlideshow());
        }
    }

    // With no pictures the menu item brings up an alert in place of the sheet, with a single
    // button that dismisses it.
    void noPicturesTellsSoInsteadOfOpening()
    {
        EditorPaneTestDatabase db(QStringLiteral("NoPictures"), nobodyWithPictures);
        QVERIFY(db.window && QTest::qWaitForWindowExposed(db.window));
        db.window->menuBar()
            ->findChild<QAction *>(QString::fromLatin1(MainMenu::showSlideshowConfigurationSheetAction))
            ->trigger();
        QMessageBox *alert = nullptr;
        // The assignment is part of the retried condition, so the lookup is repeated until the
        // alert exists and the pointer is set for the lines after it.
        QTRY_VERIFY(
            (alert = db.window->findChild<QMessageBox *>(QStringLiteral("slideshowNoPicturesAlert"))));
        QTRY_VERIFY(alert->isVisible());
        QCOMPARE(alert->text(), L("Localizable", "_SlideshowConfigurationSheet_NoPicturesMessageText"));
        QCOMPARE(alert->informativeText(),
            L("Localizable", "_SlideshowConfigurationSheet_NoPicturesInformativeText"));
        QCOMPARE(alert->buttons().size(), 1);
        QVERIFY(!alert->iconPixmap().isNull());
        QVERIFY(!openSheet(db.window));
        // Dismissing the alert must also delete it. From the click on, only the guard may be
        // consulted, as the plain pointer may dangle.
        QPointer<QMessageBox> guard(alert);
        QTest::mouseClick(alert->buttons().first(), Qt::LeftButton);
        QTRY_VERIFY(!guard);
    }

    // A picture deleted while it shows makes way for the next; a database that closes ends the show.
    void deletedPicturesAndAClosingDatabase()
    {
        // Held by pointer so that the test can destroy the database at a chosen moment, while the
        // show is still open.
        auto context = std::make_unique<ManagedObjectContext>();
        Person *person = context->createNewPerson();
        QList<BaseObject *> pictures;
        for (const QColor &color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            pictures.append(person->createNewMediaPicture(pngBytes(color)));
        // No document window or sheet is involved. The test does not delete the view itself: it
        // goes with its window, and cleanup() removes a visible show if a check fails first.
        auto *view = new SlideshowView(QRect(0, 0, 600, 400));
        // With this value the pictures are expected in the order they are handed over: red, green,
        // blue. It is set before the objects so that it applies to them.
        view->setSortingOrder(-1);
        view->setObjects(pictures);
        view->openInFullscreenWindow();
        QPointer<QWidget> window = view->window();
        QTRY_VERIFY(view->currentLayer() && view->currentLayer()->object() == pictures.at(0));
        context->deleteObject(pictures.at(0));
        // Makes the context handle the deletion now, so the controller's list must already be down
        // to two on the next line.
        context->processPendingChanges();
        QCOMPARE(view->slideshowController()->objects().size(), 2);
        QTRY_VERIFY(view->currentLayer() && view->currentLayer()->object() == pictures.at(1));
        // The deleted picture was at index 0 and green moved into its place, so the counter still
        // starts at 1 while the total falls from 3 to 2.
        QCOMPARE(view->controllerLayer()->countLayer()->string(), QStringLiteral("1 of 2"));
        // Destroys the context and its objects under the running show, which must then close its
        // own window. None of the object pointers above may be used after this.
        context.reset();
        QTRY_VERIFY(!window);
    }

    // A small picture without enlarging stands at its own size on a mount as small; enlarged, it
    // fills the space.
    void smallPicturesWithAndWithoutUpscaling()
    {
        // Declared before the views, so it is destroyed after them and the picture outlives each
        // view that shows it.
        ManagedObjectContext context;
        Person *person = context.createNewPerson();
        MediaPicture *picture = person->createNewMediaPicture(pngBytes(Qt::yellow, QSize(120, 90)));
        QVERIFY(picture);
        for (const bool upscale : {false, true}) {
            // The view is never opened in a window. Its fixed size of 1000 by 800 makes the
            // expected rectangles computable whatever the screen.
            SlideshowView view(QRect(0, 0, 1000, 800));
            view.setAnimateSlideshow(false);
            view.setUpscaleImages(upscale);
            view.setObjects({picture});
            QTRY_VERIFY(view.currentLayer() && view.currentLayer()->hasPicture());
            const QRectF mount = view.currentLayer()->mountRect();
            if (upscale) {
                // The height is 800 - 100 - 100 = 600. The picture is 4:3, so the width is 600 * 4
                // / 3 = 800, which fits into the 1000 available.
                QCOMPARE(mount.height(), 800.0 - 2 * 50 - 2 * 50);
                QCOMPARE(mount.width(), mount.height() * 4 / 3);
            } else {
                QCOMPARE(mount.size(), QSizeF(120, 90));
            }
            // The picture lies on the mount, 20 in from its edges where it reaches them.
            const QRectF inner = mount.adjusted(20, 20, -20, -20);
            const QRectF shown = view.currentLayer()->pictureRect();
            // The margin of 0.01 absorbs floating-point rounding where the picture touches the
            // inner edge exactly.
            QVERIFY(inner.adjusted(-0.01, -0.01, 0.01, 0.01).contains(shown));
            // One matching side is enough: it shows that the picture is as large as the inner area
            // allows, while the other side may fall short when the proportions differ.
            QVERIFY(
                qFuzzyCompare(shown.width(), inner.width()) || qFuzzyCompare(shown.height(), inner.height()));
        }
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
KW_TEST_MAIN(TestSlideshow)
#include "tst_slideshow.moc"
