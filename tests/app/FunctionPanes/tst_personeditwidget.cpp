/*
 * Drives the quick editor popover that a right click on a relative's tile opens, and checks that
 * what is typed, ticked, dropped or deleted there reaches the person in the database. The tests
 * start from Kim's sheet with her husband Lee as the relative: openLeesQuickEditor() opens the
 * sheet, finds Lee's tile in the bar below and returns the open popover. From there each test
 * picks a tab, acts through real mouse, key or drag events, and compares the model, the popover
 * and sometimes the pane behind it. Much of the interface updates through the event loop, so many
 * checks wait or let events run first.
 */
#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/Controls/AlertBoxWidget.h"
#include "app/Controls/ButtonsOptionsWidget.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/GUIAnimations.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPanes.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane.h"
#include "app/FunctionPanes/Edit/EditPersonSheetPane/EditPersonSheetPane_PartnersAndChildsBorderBarView.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"
#include "app/FunctionPanes/Edit/PersonEditWidget/PersonEditWidget.h"
#include "app/FunctionPanes/View/ImagesViewer.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Drawing/ButtonLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableWidget>
#include <QUrl>

namespace {

// The names are read as UTF-8, so they may hold letters outside ASCII. Gender 1 is used for the
// woman and 0 for the man in kimAndLee().
Person *newPerson(ManagedObjectContext *context, const char *first, const char *last, int gender)
{
    Person *person = context->createNewPerson();
    person->setFirstName(QString::fromUtf8(first));
    person->setLastName(QString::fromUtf8(last));
    person->setGender(gender);
    return person;
}

// Skips people who are no longer alive in the context, so a deleted person is not found by name.
// The first match wins, and nullptr means there is none.
Person *personNamed(ManagedObjectContext *context, const QString &first)
{
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person->isAlive() && person->firstName() == first)
            return person;
    return nullptr;
}

// Polls up to 250 times with 20 ms of running events in between, about five seconds in all. The
// condition is asked once more at the end, so it has to bear being called again after it has come
// true.
bool waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 250 && !done(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Kim Smith married to Lee Brown, whose own parents' family holds nobody but Lee.
void kimAndLee(ManagedObjectContext *context)
{
    Person *kim = newPerson(context, "Kim", "Smith", 1);
    Person *lee = newPerson(context, "Lee", "Brown", 0);
    // Birth and death give Lee two events, the two rows that removingEventsAsksOnceAndIsOneStep()
    // expects in the table and removes.
    lee->setBirthDate(QStringLiteral("3 MAR 1950"));
    lee->setDeathDate(QStringLiteral("2010"));
    Family *marriage = context->createNewFamily();
    marriage->setWoman(kim);
    marriage->setMan(lee);
    // With Lee as its one member, this family would be empty without him;
    // deletingThePersonAsksInTheAlertBox() expects it to go when he does.
    context->createNewFamily()->addChildToFamily(lee);
    // One label, so the editor's label table has two rows: this one and the private flag.
    Label *label = context->insertNew<Label>();
    label->setTitle(QStringLiteral("Research"));
    // Kim is the start person, so the person editor opens on her sheet and Lee appears there as
    // her partner.
    context->setStartPerson(kim);
}

// Right-clicks Lee's tile in the bar below Kim's sheet and answers the popover that opens.
PersonEditWidget *openLeesQuickEditor(
    EditorPaneTestDatabase &db, QPointer<PersonConnectionBorderBarViewSubView> *tileOut)
{
    // Waits for the window to hold a placeholder view before a function is opened in it. Each step
    // that fails ends in nullptr, which the tests check first.
    if (!db.window || !QTest::qWaitFor([&] { return db.window->findChild<PlaceholderPaneContentView *>(); }))
        return nullptr;
    if (!db.openFunction(QStringLiteral("EditPersonSheet")))
        return nullptr;
    // Set anew on each poll, because the pane and its sheet can change while events run. It counts
    // once the sheet has stopped animating, the bar is visible and no pane animation is under way.
    EditPersonSheetPane_PartnersAndChildsBorderBarView *bar = nullptr;
    (void)waitUntil([&] {
        auto *pane = db.pane<EditPersonSheetPane>();
        bar = pane && pane->editSheetView() && !pane->editSheetView()->isAnimationRunning()
            ? qobject_cast<EditPersonSheetPane_PartnersAndChildsBorderBarView *>(
                pane->editSheetView()->bottomBorderView())
            : nullptr;
        return bar && bar->isVisible() && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    // An empty list has to be caught here, since first() below needs at least one entry.
    if (!bar || bar->partnerInfoDictionaries().isEmpty())
        return nullptr;
    // The partner's place can hold another kind of view, as it does after Lee is deleted, so the
    // cast may give null.
    auto *tile = qobject_cast<PersonConnectionBorderBarViewSubView *>(
        bar->partnerInfoDictionaries().first().partner.data());
    if (!tile)
        return nullptr;
    *tileOut = tile;
    // Dates the tile one second back, so the click meets a tile that is 1000 ms old and not one
    // made a moment ago.
    tile->setCreationTime(QDateTime::currentMSecsSinceEpoch() - 1000);
    QTest::mouseClick(tile, Qt::RightButton, {}, tile->rect().center());
    PersonEditWidget *widget = tile->currentPersonEditWidget();
    // The popover is returned once it is open. Without a popover the wait is skipped, and a
    // popover that doesn't open in time also gives nullptr.
    return widget && QTest::qWaitFor([widget] { return widget->isOpen(); }) ? widget : nullptr;
}

// Writes a file into the test's own folder and returns its path. Without data it becomes a 30 by
// 20 green picture, whose format QImage takes from the name's ending; with data the bytes are
// written as they are. The name matters too, since a medium made from portrait.png is titled
// "portrait".
QString fileOf(const char *name, const QByteArray &data = QByteArray())
{
    const QString path = TestEnvironment::current()->path() + QLatin1Char('/') + QLatin1String(name);
    if (data.isEmpty()) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path);
    } else {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
    }
    return path;
}

// Lee of kimAndLee with five pictures, red to blue, "Picture 1" to "Picture 5".
void kimAndLeeWithPictures(ManagedObjectContext *context)
{
    // Builds on kimAndLee, so openLeesQuickEditor() works for this family as well.
    kimAndLee(context);
    Person *lee = personNamed(context, QStringLiteral("Lee"));
    for (int i = 0; i < 5; ++i) {
        const QString path =
            TestEnvironment::current()->path() + QStringLiteral("/Picture %1.png").arg(i + 1);
        QImage image(90, 60, QImage::Format_RGB32);
        // The hues are 0, 60, 120, 180 and 240. Picture 2 therefore is yellow, red 220, green 220,
        // blue 0, and the check of the mirror image depends on that lack of blue.
        image.fill(QColor::fromHsv(i * 60, 255, 220));
        image.save(path);
        lee->createNewMediaWithPath(path);
    }
}

// Accepts a null widget or one without a viewer and gives null, so callers can check the result in
// one place.
ImagesViewer *viewerOf(PersonEditWidget *widget)
{
    ImagesViewerOperations *viewer = widget ? widget->imagesViewer() : nullptr;
    return viewer ? qobject_cast<ImagesViewer *>(viewer->viewerWidget()) : nullptr;
}

// Where a picture of the row shows in its viewer, at a point of its drawn picture given in fractions.
QPoint pointOnPicture(ImagesViewer *viewer, qint32 index, const QPointF &fraction)
{
    // Fractions from 0 to 1 lie on the picture, larger ones beyond it. For a picture 100 high
    // whose top is at 10, a fraction of 1.15 gives y = 10 + 115 = 125, which is 15 below its lower
    // edge. The index has to be valid.
    ImagesViewerPictureLayer *picture = viewer->pictureLayers().at(index);
    const QRectF rect = picture->usedRectForImage();
    const QPointF own(rect.left() + rect.width() * fraction.x(), rect.top() + rect.height() * fraction.y());
    // The point is in the layer's own coordinates until here; the conversion makes it a position
    // that can be clicked in the viewer.
    return picture->convertPoint(own, nullptr).toPoint();
}

// The events of a user's double click: press, release, the second press as a double click, release.
void doubleClick(QWidget *target, const QPoint &at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // On a release the left button is the one that changed, but no button is held any more, so
        // the two button arguments differ.
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// Drags the files onto the viewer and lets go, as a file manager does; answers whether the
// drop was taken.
bool dropFiles(QWidget *target, const QStringList &paths)
{
    // Lives on the stack through both events. That is enough because sendEvent() returns after the
    // event has been handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPointF at = QPointF(target->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    // A target that refuses the drag gets no drop, just as in a real drag, and the refusal is the
    // answer.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace

// Each test opens a database and a popover of its own. Apart from the media tests' pictures, Lee
// starts with the same names, dates and families each time, so the counts below can be exact.
class TestPersonEditWidget : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        auto *defaults = UserDefaults::standardUserDefaults();
        // Without animated controls, popovers and tabs settle sooner and the waits are short.
        defaults->setBoolForKey(false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
        // If an earlier run had stored that the question is not to be asked again, removing events
        // would go ahead without it and the test would wait for a message box in vain.
        defaults->removeObjectForKey(QString::fromLatin1(ApplicationKeys::SuppressDeletePersonEventAlertKey));
    }

    void theQuickEditorEditsTheRelativeInTabs()
    {
        EditorPaneTestDatabase db(QStringLiteral("KimAndLee"), kimAndLee);
        QPointer<PersonConnectionBorderBarViewSubView> tile;
        QPointer<PersonEditWidget> widget = openLeesQuickEditor(db, &tile);
        QVERIFY(widget);
        Person *lee = personNamed(db.context(), QStringLiteral("Lee"));
        QCOMPARE(widget->person(), lee);
        QTabWidget *tabs = widget->tabView();
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(1), L(TabbedEditWidgetKeys::TextTable, "_PersonEditWidget_EventsTabViewName"));
        // Each tab fits the popover to its own size, 16 points more each way.
        for (int index : {1, 3, 0}) {
            // The order 1, 3, 0 first leaves the tab that is open and ends on it again, where the
            // name fields used below are.
            tabs->setCurrentIndex(index);
            const QSizeF original = widget->tabViewItemOriginalSizes().at(index);
            // An original size of 300 by 200, for instance, has to give a content view of 316 by
            // 216.
            QCOMPARE(widget->contentView()->size(), (original + QSizeF(16, 16)).toSize());
        }
        // With equal sizes the loop above would also pass if the popover didn't follow the tabs at
        // all.
        QVERIFY(widget->tabViewItemOriginalSizes().at(0) != widget->tabViewItemOriginalSizes().at(3));

        // The fields show and write the person.
        QCOMPARE(widget->firstNameComboBox()->currentText(), QStringLiteral("Lee"));
        QCOMPARE(widget->birthDateTextField()->text(), QStringLiteral("3 MAR 1950"));
        QCOMPARE(widget->genderPopUpButton()->currentData().toInt(), 0);
        QLineEdit *firstName = widget->firstNameComboBox()->lineEdit();
        // Selecting the old name makes the first key replace it instead of adding to it.
        firstName->selectAll();
        // As a person types: a pass of the event loop between the keys.
        for (QChar key : QStringLiteral("Lo")) {
            QTest::keyClicks(firstName, QString(key));
            QTest::qWait(0);
        }
        // Return ends the editing; the name then reaches the person, which may take a few passes
        // of the event loop.
        QTest::keyClick(firstName, Qt::Key_Return);
        QTRY_COMPARE(lee->firstName(), QStringLiteral("Lo"));
        // Typing over the name (completed from "Lee" on the way) is one step: Undo brings the old
        // name back whole.
        QTest::qWait(0);
        // One call to undo() must be enough. If each key were a step of its own, or the completed
        // text were, something other than "Lee" would come back.
        db.context()->undoManager()->undo();
        QCOMPARE(lee->firstName(), QStringLiteral("Lee"));
        // Puts the new name back, because the tile is expected to show "Lo Brown" at the end.
        db.context()->undoManager()->redo();
        QCOMPARE(lee->firstName(), QStringLiteral("Lo"));
        // The labels with the private flag last; ticking writes the person.
        QTableWidget *labels = widget->labelsCheckBoxSelectionView()->tableView();
        // The label "Research" and the private flag.
        QCOMPARE(labels->rowCount(), 2);
        QCOMPARE(labels->item(1, CheckBoxSelectionView::LabelColumn)->text(),
            L("SharedEditSheetContentSubViews", "_IsPrivateLabel"));
        // Row 1 is the private flag and row 0 the label; the two ticks must arrive in different
        // places, isPrivate() and assignedLabels().
        clickTableCell(labels, 1, CheckBoxSelectionView::CheckboxColumn);
        QVERIFY(lee->isPrivate());
        clickTableCell(labels, 0, CheckBoxSelectionView::CheckboxColumn);
        QCOMPARE(lee->assignedLabels().size(), qsizetype(1));
        // The tile follows the new name.
        QTRY_VERIFY(tile && tile->person()->fullName() == QStringLiteral("Lo Brown"));
        widget->close();
    }

    void removingEventsAsksOnceAndIsOneStep()
    {
        EditorPaneTestDatabase db(QStringLiteral("KimAndLee"), kimAndLee);
        QPointer<PersonConnectionBorderBarViewSubView> tile;
        QPointer<PersonEditWidget> widget = openLeesQuickEditor(db, &tile);
        QVERIFY(widget);
        Person *lee = widget->person();
        widget->tabView()->setCurrentIndex(1);
        // Lee's birth and death.
        QCOMPARE(widget->personEvents()->rowCount(), 2);
        widget->personEventsTableView()->selectAll();
        QCOMPARE(widget->selectedEvents().size(), qsizetype(2));
        // Lets the table's new selection reach the remove button before its state is checked.
        QCoreApplication::processEvents();
        QPushButton *remove = widget->removeEventButton();
        QVERIFY(remove && remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QMessageBox *question = nullptr;
        // The question is a child of the main window and may appear some passes of the event loop
        // after the click, so it is looked for until it is there.
        QVERIFY(waitUntil([&] { return (question = db.window->findChild<QMessageBox *>()); }));
        // Nothing may be removed while the question is still open.
        QCOMPARE(lee->events().size(), qsizetype(2));
        QAbstractButton *confirm = nullptr;
        // The button is found by its translated text, so the test doesn't depend on the order of
        // the buttons or on the language.
        for (QAbstractButton *button : question->buttons())
            if (button->text() == L("CoreCommon", "_Common_DeleteButton"))
                confirm = button;
        QVERIFY(confirm);
        confirm->click();
        QVERIFY(lee->events().isEmpty());
        // The birth date comes from the birth event, so it has to be empty once the event is gone.
        QVERIFY(lee->birthDate().isEmpty());
        QTRY_COMPARE(widget->personEvents()->rowCount(), 0);
        QCoreApplication::processEvents();
        // Two events were removed, and this single undo must bring both back, along with the birth
        // date.
        db.context()->undoManager()->undo();
        // Has the context work through its pending changes before the restored events are counted.
        db.context()->processPendingChanges();
        QCOMPARE(lee->events().size(), qsizetype(2));
        QCOMPARE(lee->birthDate(), QStringLiteral("3 MAR 1950"));
        widget->close();
    }

    void droppedFilesBecomeMediaOnlyWhenAllCan()
    {
        EditorPaneTestDatabase db(QStringLiteral("KimAndLee"), kimAndLee);
        QPointer<PersonConnectionBorderBarViewSubView> tile;
        QPointer<PersonEditWidget> widget = openLeesQuickEditor(db, &tile);
        QVERIFY(widget);
        Person *lee = widget->person();
        // Tab 3 holds the media.
        widget->tabView()->setCurrentIndex(3);
        ImagesViewer *viewer = viewerOf(widget);
        QVERIFY(viewer && viewer->isVisible());
        // Without media the viewer says so, over its splash picture.
        QCOMPARE(viewer->numberOfPictures(), 0);
        // -1 asks for the text that stands for no picture at all. The check after it makes sure
        // that this text isn't simply empty on both sides.
        QCOMPARE(viewer->labelLayer()->string(), widget->labelForImageAtIndex(-1));
        QVERIFY(!viewer->labelLayer()->string().isEmpty());
        QVERIFY(viewer->noImagesPresentLayer());
        if (const QString dir = qEnvironmentVariable("KW_SCREENSHOT_DIR"); !dir.isEmpty())
            compositeWithPopovers(widget->tabView()).save(dir + QStringLiteral("/carousel-empty.png"));
        const QString picture = fileOf("portrait.png");
        const QString text = fileOf("letter.txt", QByteArray("Dear Lee"));
        // The picture would be taken on its own, as the drop further down shows. Together with a
        // text file the whole drop is refused, and no medium may be left behind from its first
        // half.
        QVERIFY(!dropFiles(viewer, {picture, text}));
        QVERIFY(lee->allMedia().isEmpty());
        // A drag of web addresses only brings no file.
        QMimeData web;
        // Built by hand because dropFiles() turns its paths into local file addresses. The address
        // ends in .png, so the ending alone must not be enough.
        web.setUrls({QUrl(QStringLiteral("https://example.org/portrait.png"))});
        QDragEnterEvent enter(viewer->rect().center(), Qt::CopyAction, &web, Qt::LeftButton, {});
        QApplication::sendEvent(viewer, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(dropFiles(viewer, {picture}));
        QCOMPARE(lee->allMedia().size(), qsizetype(1));
        // The title is the file's name without its ending.
        QCOMPARE(lee->allMedia().first()->title(), QStringLiteral("portrait"));
        QTRY_COMPARE(viewer->numberOfPictures(), 1);
        QCOMPARE(viewer->labelLayer()->string(), QStringLiteral("portrait"));
        QVERIFY(!viewer->noImagesPresentLayer());
        // The picture is loaded after the medium has been counted, so its image is waited for
        // separately.
        QTRY_VERIFY(!viewer->pictureLayers().first()->cachedImage().isNull());
        // The medium in front goes with the remove button.
        QPushButton *remove = widget->removeMediaButton();
        // The medium is gone right after the click, without a question in between.
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(lee->allMedia().isEmpty());
        widget->close();
    }

    void theAddButtonAddsAPictureFromAFile()
    {
        EditorPaneTestDatabase db(QStringLiteral("KimAndLee"), kimAndLee);
        QPointer<PersonConnectionBorderBarViewSubView> tile;
        QPointer<PersonEditWidget> widget = openLeesQuickEditor(db, &tile);
        QVERIFY(widget);
        Person *lee = widget->person();
        widget->tabView()->setCurrentIndex(3);
        QPushButton *add = widget->addMediaButton();
        QVERIFY(add && add->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        // The popover of sources hangs from the button; its first row takes picture files.
        ButtonsOptionsWidgetButton *pictureFiles = nullptr;
        // The popover of sources is not a child of the editor, so the search goes through all
        // top-level windows and takes a visible button with the right translated text.
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                for (auto *button : top->findChildren<ButtonsOptionsWidgetButton *>())
                    if (button->isVisible()
                        && button->text() == L("Localizable", "_AddMediaController_AddPictureFromFileButton"))
                        pictureFiles = button;
            return pictureFiles != nullptr;
        }));
        QTest::mouseClick(pictureFiles, Qt::LeftButton);
        QFileDialog *panel = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            // Cleared on each poll, so a dialog seen earlier but closed since doesn't count.
            panel = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(top); dialog && dialog->isVisible())
                    panel = dialog;
            return panel != nullptr;
        }));
        // Written before the name is entered, since the dialog has to find an existing file when
        // it is accepted.
        const QString picture = fileOf("wedding.png");
        panel->setDirectory(QFileInfo(picture).absolutePath());
        // fileNameEdit is the name Qt gives the line edit in its own file dialog; a native dialog
        // of the platform has no such child.
        auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("wedding.png"));
        // Return accepts the dialog as a user would. The bare file name is enough because the
        // dialog's folder was set before.
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(lee->allMedia().size(), qsizetype(1));
        QCOMPARE(lee->allMedia().first()->title(), QStringLiteral("wedding"));
        QTRY_COMPARE(viewerOf(widget)->numberOfPictures(), 1);
        widget->close();
    }

    void thePersonsPicturesShowInTheCarousel()
    {
        EditorPaneTestDatabase db(QStringLiteral("KimAndLeeWithPictures"), kimAndLeeWithPictures);
        QPointer<PersonConnectionBorderBarViewSubView> tile;
        QPointer<PersonEditWidget> widget = openLeesQuickEditor(db, &tile);
        QVERIFY(widget);
        Person *lee = widget->person();
        widget->tabView()->setCurrentIndex(3);
        // The carousel, not a plain list, fills the media tab.
        ImagesViewer *viewer = viewerOf(widget);
        QVERIFY(viewer && viewer->isVisible());
        // Looks for a list view by name to make sure that none was built beside the carousel.
        QVERIFY(!widget->tabView()->findChild<QAbstractItemView *>(QStringLiteral("mediaList")));
        QCOMPARE(viewer->numberOfPictures(), 5);
        QCOMPARE(viewer->frontPictureIndex(), 0);
        QCOMPARE(viewer->labelLayer()->string(), QStringLiteral("Picture 1"));
        // The first picture is in front, so there is nothing to go back to.
        QVERIFY(!viewer->backButton()->isEnabled());
        QTRY_VERIFY(!viewer->isLoadingImages());
        // The second picture has to be loaded as well, although it isn't in front yet.
        QVERIFY(!viewer->pictureLayers().at(1)->cachedImage().isNull());

        // The right button brings the second picture to the front.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, viewer->forwardButton()->frame().center().toPoint());
        QCOMPARE(viewer->frontPictureIndex(), 1);
        QCOMPARE(viewer->labelLayer()->string(), QStringLiteral("Picture 2"));
        QVERIFY(viewer->backButton()->isEnabled());
        // The picture in front is drawn flat: its transform is the default one, without any turn
        // or shift.
        QCOMPARE(viewer->pictureLayers().at(1)->transform(), LayerTransform());

        // Under the front picture hangs its mirror image, pale yellow of the yellow picture; switched
        // off, the view draws again without it.
        QImage shot = viewer->grab().toImage();
        if (const QString dir = qEnvironmentVariable("KW_SCREENSHOT_DIR"); !dir.isEmpty())
            compositeWithPopovers(widget->tabView()).save(dir + QStringLiteral("/carousel.png"));
        // Halfway across and 15 percent of the picture's height below its lower edge, where the
        // mirror image lies.
        const QPoint below = pointOnPicture(viewer, 1, QPointF(0.5, 1.15));
        // The grabbed image counts device pixels and the point logical ones. At a ratio of 2, the
        // point (100, 150) is pixel (200, 300).
        const QColor mirrored = shot.pixelColor(below * shot.devicePixelRatio());
        // A yellow tint shows as blue being well below red. On a white or grey background the two
        // would be about equal.
        QVERIFY2(mirrored.blue() < mirrored.red() - 30, qPrintable(mirrored.name()));
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QStringLiteral("imagesViewerReflectionEnabled"));
        // The lambda grabs the viewer again on each try, since the change of the setting reaches
        // the drawing later. Red and blue less than 12 apart mean a neutral colour without the
        // yellow tint.
        QTRY_VERIFY([&] {
            shot = viewer->grab().toImage();
            const QColor plain = shot.pixelColor(below * shot.devicePixelRatio());
            return std::abs(plain.red() - plain.blue()) < 12;
        }());
        // Gives the later tests the default again, as init() doesn't touch this key.
        UserDefaults::standardUserDefaults()->removeObjectForKey(
            QStringLiteral("imagesViewerReflectionEnabled"));

        // A dropped file becomes the sixth medium.
        QVERIFY(dropFiles(viewer, {fileOf("harbour.png")}));
        QCOMPARE(lee->allMedia().size(), qsizetype(6));
        QTRY_COMPARE(viewer->numberOfPictures(), 6);

        // A double click on the front picture asks to edit it: the popover gives way to its editor.
        QTRY_VERIFY(!viewer->pictureLayers().at(viewer->frontPictureIndex())->needsToQueryImage());
        // Draws the viewer once, so the position computed next belongs to what is drawn with six
        // pictures.
        viewer->grab();
        const qint32 front = viewer->frontPictureIndex();
        // Read before the double click, because the popover closes and may be deleted afterwards.
        // The relations are in the order of the pictures, so the front index fits both.
        BaseMedia *shown = widget->mediaRelations().at(front)->baseMedia();
        doubleClick(viewer, pointOnPicture(viewer, front, QPointF(0.5, 0.5)));
        QTRY_VERIFY(db.pane<EditPictureMediaSheetPane>());
        // The editor must have opened on the very medium that was in front, not just on some
        // picture.
        QCOMPARE(db.pane<EditPictureMediaSheetPane>()->mediaObject(), shown);
        QTRY_VERIFY(!widget || !widget->isOpen());
    }

    void deletingThePersonAsksInTheAlertBox()
    {
        EditorPaneTestDatabase db(QStringLiteral("KimAndLee"), kimAndLee);
        QPointer<PersonConnectionBorderBarViewSubView> tile;
        QPointer<PersonEditWidget> widget = openLeesQuickEditor(db, &tile);
        QVERIFY(widget);
        Person *lee = widget->person();
        Person *kim = personNamed(db.context(), QStringLiteral("Kim"));
        // Both families are fetched while Lee still belongs to them; after the deletion his lists
        // could no longer lead to them.
        Family *parents = lee->familiesWithPersonAsChild().first();
        Family *marriage = lee->familiesWithPersonAsParent().first();

        // Cancel deletes nothing and keeps the popover.
        QTest::mouseClick(widget->deletePersonButton(), Qt::LeftButton);
        // Weak, since the alert goes away once it is answered.
        QPointer<AlertBoxWidget> alert = widget->deletePersonAlert();
        QVERIFY(alert && alert->isOpen());
        QPushButton *cancel = nullptr;
        QPushButton *confirm = nullptr;
        for (QPushButton *button : alert->contentView()->findChildren<QPushButton *>()) {
            // The button whose text is Cancel is told apart by its translation; the other one is
            // taken as the button that deletes.
            if (button->text() == L("CoreCommon", "_Common_CancelButton"))
                cancel = button;
            else
                confirm = button;
        }
        QVERIFY(cancel && confirm);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!alert || !alert->isOpen());
        // Checked after the alert has closed, so a deletion set off by its closing would show
        // here.
        QVERIFY(lee->isAlive());
        QVERIFY(widget && widget->isOpen());

        // Delete removes Lee and the family only Lee was in; the bars show Kim alone.
        QTest::mouseClick(widget->deletePersonButton(), Qt::LeftButton);
        // The first alert has been answered, so the one opened by the second click is fetched
        // anew, and its button as well.
        alert = widget->deletePersonAlert();
        QVERIFY(alert && alert->isOpen());
        for (QPushButton *button : alert->contentView()->findChildren<QPushButton *>())
            if (button->text() != L("CoreCommon", "_Common_CancelButton"))
                confirm = button;
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The Person object can still be asked after the deletion, and isAlive() then says that it
        // no longer counts.
        QVERIFY(!lee->isAlive());
        QVERIFY(!parents->isAlive());
        // Kim is still in the marriage, so this family stays, in contrast to the one that held
        // nobody but Lee.
        QVERIFY(marriage->isAlive() && marriage->woman() == kim);
        QTRY_VERIFY(!widget || !widget->isOpen());
        auto *pane = db.pane<EditPersonSheetPane>();
        // The bar is fetched again on each poll, because the sheet may replace it after the
        // deletion. One entry remains for the marriage, but the view in the partner's place is no
        // longer a person's tile, so the cast gives null.
        QVERIFY(waitUntil([&] {
            auto *bar = qobject_cast<EditPersonSheetPane_PartnersAndChildsBorderBarView *>(
                pane->editSheetView()->bottomBorderView());
            return bar && bar->partnerInfoDictionaries().size() == 1
                && !qobject_cast<PersonConnectionBorderBarViewSubView *>(
                    bar->partnerInfoDictionaries().first().partner.data());
        }));
    }
};

// As the test class is declared in this .cpp file, its moc output has to be included below for
// Q_OBJECT to link.
KW_TEST_MAIN(TestPersonEditWidget)
#include "tst_personeditwidget.moc"
