/*
 * Drives the sheets for conclusion types, labels and source repositories mostly the way a user
 * would, with clicks, keys and drops sent to a shown window, and then reads the result from the
 * database objects. Each test builds its own SheetFixture, opens one sheet on the fixture's
 * window, acts through the small helpers and closes the sheet at the end. Changes reach the undo
 * history and the sorted lists through the event loop, so settle() stands between an action and
 * the checks that rely on it. PostRecorder listens for the notifications by which the sheets tell
 * the rest of the program about a change.
 */
#include "tests/support/TestSupport.h"

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/Controls/DropTargetImageView.h"
#include "app/Controls/GUIAnimations.h"
#include "app/ManagementSheets/EditConclusionTypesSheet.h"
#include "app/ManagementSheets/EditLabelsSheet.h"
#include "app/ManagementSheets/EditSourceRepositoriesSheet.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QCollator>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace {
// The window a sheet hangs from, and the database it works on.
struct SheetFixture
{
    // Puts the standard types into the empty database, so tests can look up Birth, Death or
    // Occupation by identifier. The closing settle() keeps this seeding out of the undo step that
    // the test's first change belongs to.
    SheetFixture()
    {
        window.resize(1000, 640);
        window.show();
        // A window that stays inactive gives just a warning here, and the test goes on. The strict
        // check is the one openSheet makes for the sheet's own window.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("The sheet's window did not become active");
        ConclusionType::addOrUpdateStandardConclusionTypes(&context, false);
        settle();
    }
    // Ends the pass of the event loop, so what was done so far is one step of undo.
    void settle() { QCoreApplication::processEvents(); }

    // Declared before the window, so it is destroyed after it: whatever hangs from the window goes
    // while the database still exists.
    ManagedObjectContext context;
    QWidget window;
};

// Opens the sheet on the fixture's window and waits until it has the keyboard, as a user sees it.
void openSheet(BaseSheet *sheet, QWidget *window)
{
    sheet->openAsSheetModalForWindow(window);
    sheet->sheet()->activateWindow();
    // QVERIFY returns from the function it stands in. A failure here is recorded, but the calling
    // test carries on after openSheet; the same holds for click and clickRow.
    QVERIFY(QTest::qWaitForWindowActive(sheet->sheet()));
}

// The offscreen platform may hand activation back to the parent window a moment after the sheet
// took it; the user's pointer over the sheet makes it the active window again.
void pointAt(QWidget *widget)
{
    QTest::mouseMove(widget);
    if (QApplication::activeWindow() != widget->window())
        QApplication::setActiveWindow(widget->window());
}

// Doesn't clear the field: the characters go in at the cursor or replace what is selected. Nor
// does it end the editing, so callers send Return when the model must take the text.
void typeInto(QWidget *field, const QString &text)
{
    pointAt(field);
    field->setFocus();
    QTest::keyClicks(field, text);
}

// Checks the widget before touching it. A null pointer means that a findChild or alertButton
// lookup found nothing, and a disabled button would swallow the click, leaving a later check to
// fail for no visible reason.
void click(QWidget *widget)
{
    QVERIFY(widget);
    pointAt(widget);
    QVERIFY(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Clicks the middle of the row's first cell. Negative rows are refused because they have no index
// to click.
void clickRow(QAbstractItemView *view, int row)
{
    QVERIFY(row >= 0);
    pointAt(view);
    // visualRect gives viewport coordinates, so a row outside the visible part has to be scrolled
    // in first or the click would miss it.
    view->scrollTo(view->model()->index(row, 0));
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

// Creates the folder on each call, since saving an image doesn't create missing folders. The tests
// ignore the result of saving, so a screenshot that can't be written fails nothing.
QString shotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KW_BINARY_DIR "/screenshots"));
    return QStringLiteral(KW_BINARY_DIR "/screenshots/") + name + QStringLiteral(".png");
}

// Finds the question a sheet is asking at the moment, or null. Visibility decides, not existence,
// because a dismissed box can remain a child of the sheet for a while. Tests use the null result
// to show that nothing was asked.
QMessageBox *openAlert(BaseSheet *sheet)
{
    for (QMessageBox *box : sheet->sheet()->findChildren<QMessageBox *>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

// Matches the whole title exactly. Null for an unknown title is caught by click().
QAbstractButton *alertButton(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// Counts the posts of a notification and what a callback saw at each.
struct PostRecorder
{
    // The probe runs while the notification is being delivered, so it captures what an observer
    // could read at that instant and not what is true later. Without a probe an empty string is
    // added, so the size of seen is the number of posts either way. The callback holds this, so a
    // recorder has to stay where it was built; its QObject member already rules out copying.
    PostRecorder(const char *name, std::function<QString()> probe = {})
    {
        NotificationCenter::defaultCenter()->addObserver(&owner, QString::fromLatin1(name),
            [this, probe](const Notification &) { seen.append(probe ? probe() : QString()); });
    }
    QObject owner;
    QStringList seen;
};

// Encodes a plain picture in memory, giving the drop tests bytes that really decode, to set
// against a file that merely has the right suffix.
QByteArray pngBytes(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// Qt Test calls the private slots in order and runs iconDrops once for each row of iconDrops_data.
// No test depends on what another left in a database, because every fixture has its own.
class TestManagementSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once, before the first test. The defaults object is shared, so the setting holds
        // for the tests that follow, and their checks right after a click don't have to wait for
        // an animation.
        UserDefaults::standardUserDefaults()->setBoolForKey(
            false, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    }

    void removingATypeInUseAsksFirstAndCanBeUndone()
    {
        SheetFixture f;
        auto *sheet = new EditConclusionTypesSheet(&f.context, QStringLiteral("ConclusionPersonEventType"));
        openSheet(sheet, &f.window);
        // The test gives up its reference while the sheet is open. The sheet has to live on until
        // it is closed, so the plain pointer remains usable below; the guard shows at the end that
        // it is then deleted.
        sheet->release();
        QPointer<EditConclusionTypesSheet> guard(sheet);
        QVERIFY(sheet->sheet()->isVisible());
        QCOMPARE(sheet->sheet()->minimumSize(), QSize(900, 500));

        // A type of the user's own, named in the sheet.
        click(sheet->addButton());
        ConclusionType *own = sheet->selectedConclusionType();
        QVERIFY(own && own->isUserCreated());
        // Adding puts the keyboard straight into the name field, so the user can type the name
        // without another click.
        QVERIFY(sheet->typeNameTextField()->hasFocus());
        typeInto(sheet->typeNameTextField(), QStringLiteral("Apprenticeship"));
        QTest::keyClick(sheet->typeNameTextField(), Qt::Key_Return);
        QCOMPARE(own->localizedTypeNameStringForDisplay(), QStringLiteral("Apprenticeship"));
        // The list is sorted by name, with the new name in its place.
        f.settle();
        QCollator collator;
        const auto &rows = sheet->conclusionTypesArrayController()->objects();
        // Comparing each neighbouring pair is enough to prove the whole order. Equal names are
        // allowed, hence <= 0 and not < 0.
        for (size_t i = 1; i < rows.size(); ++i)
            QVERIFY(collator.compare(
                        static_cast<ConclusionType *>(rows[i - 1])->localizedTypeNameStringForDisplay(),
                        static_cast<ConclusionType *>(rows[i])->localizedTypeNameStringForDisplay())
                <= 0);

        QList<PersonEvent *> events;
        // Twenty events are enough to fill the alert's list up to maxListedAssociatedObjects, on
        // which the line count further down depends.
        for (int i = 0; i < 20; ++i) {
            Person *person = f.context.createNewPerson();
            person->setFirstName(QStringLiteral("Apprentice %1").arg(i));
            PersonEvent *event = person->createNewPersonEvent();
            event->setConclusionType(own);
            events.append(event);
        }
        // Ends the step that created the persons and events, so the later undo takes back the
        // deletion and not this setup.
        f.settle();
        QCOMPARE(own->countOfAssociatedObjects(), 20);

        click(sheet->removeButton());
        QMessageBox *alert = openAlert(sheet);
        QVERIFY(alert);
        QCOMPARE(alert->text(), QStringLiteral("Do you want to delete this type?"));
        // Two lines come before the list of objects, so the first listed event is at index 2 and
        // the total is 2 plus the maximum. Which apprentice comes first is left open, so the check
        // stops before the number.
        const QStringList lines = alert->informativeText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2 + EditConclusionTypesSheet::maxListedAssociatedObjects);
        QVERIFY(lines.at(2).startsWith(QStringLiteral("Apprenticeship – Apprentice ")));
        alert->grab().save(shotPath(QStringLiteral("EditConclusionTypesSheet_DeleteAlert")));
        QCOMPARE(alert->buttons().size(), 2);
        click(alertButton(alert, QStringLiteral("Cancel")));
        // QTRY_VERIFY keeps the event loop running until the box has gone, or fails after its
        // timeout.
        QTRY_VERIFY(!openAlert(sheet));
        QVERIFY(own->isAlive());

        click(sheet->removeButton());
        alert = openAlert(sheet);
        QVERIFY(alert);
        click(alertButton(alert, QStringLiteral("Delete")));
        // A removed object can still be asked through its old pointer; isAlive() tells that it has
        // left the database. The event itself survives and merely loses its type.
        QVERIFY(!own->isAlive());
        QVERIFY(!events.first()->conclusionType());
        // Needed before Ctrl+Z: the deletion has to be a finished undo step by the time the key
        // arrives.
        f.settle();

        // Undo from the sheet brings the type back with its events.
        pointAt(sheet->conclusionTypesTableView());
        sheet->conclusionTypesTableView()->setFocus();
        QTest::keyClick(sheet->conclusionTypesTableView(), Qt::Key_Z, Qt::ControlModifier);
        // Undo revives the very object that own points to, and all 20 events are linked to it
        // again, not just the first.
        QVERIFY(own->isAlive());
        QCOMPARE(events.first()->conclusionType(), own);
        QCOMPARE(own->countOfAssociatedObjects(), 20);

        sheet->close();
        // The sheet may be deleted in a later pass of the event loop, so the test waits for the
        // guard to become null.
        QTRY_VERIFY(!guard);
    }

    void standardTypesAreKeptAndTheirTagsChecked()
    {
        SheetFixture f;
        auto *sheet = new EditConclusionTypesSheet(&f.context, QStringLiteral("ConclusionPersonEventType"));
        openSheet(sheet, &f.window);
        ConclusionType *birth =
            f.context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth"));
        ConclusionType *death =
            f.context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Death"));
        auto *table = sheet->conclusionTypesTableView();

        // A built-in type offers no removal, by button or by key.
        clickRow(table, sheet->conclusionTypesArrayController()->rowOfObject(birth));
        QCOMPARE(sheet->selectedConclusionType(), birth);
        QVERIFY(!sheet->removeButton()->isEnabled());
        QVERIFY(!sheet->typeNameTextField()->isEnabled());
        // Both keys are tried because either can mean removal in the table; neither may delete the
        // type or bring up the alert.
        QTest::keyClick(table, Qt::Key_Delete);
        QTest::keyClick(table, Qt::Key_Backspace);
        QVERIFY(birth->isAlive());
        QVERIFY(!openAlert(sheet));
        // isVisibleTo asks whether the label itself is hidden within the sheet, whether or not the
        // sheet's window is on screen at that moment.
        QVERIFY(!sheet->gedcomTagExportWarningLabel()->isVisibleTo(sheet->sheet()));

        // A type of the user's own given the tag of Birth: both show the warning, others do not.
        click(sheet->addButton());
        ConclusionType *own = sheet->selectedConclusionType();
        // Ends the editing of the name that adding began; the type keeps the name it came with.
        QTest::keyClick(sheet->typeNameTextField(), Qt::Key_Return);
        // Typed in small letters and stored as "BIRT", so it clashes with the tag of Birth despite
        // the different spelling.
        typeInto(sheet->gedcomTagTextField(), QStringLiteral("birt"));
        QTest::keyClick(sheet->gedcomTagTextField(), Qt::Key_Return);
        QCOMPARE(own->gedcomTag(), QStringLiteral("BIRT"));
        QVERIFY(sheet->gedcomTagExportWarningLabel()->isVisibleTo(sheet->sheet()));
        sheet->sheet()->grab().save(shotPath(QStringLiteral("EditConclusionTypesSheet")));
        clickRow(table, sheet->conclusionTypesArrayController()->rowOfObject(birth));
        QVERIFY(sheet->gedcomTagExportWarningLabel()->isVisibleTo(sheet->sheet()));
        clickRow(table, sheet->conclusionTypesArrayController()->rowOfObject(death));
        QVERIFY(!sheet->gedcomTagExportWarningLabel()->isVisibleTo(sheet->sheet()));
        // An empty tag never warns, however many types have none.
        clickRow(table, sheet->conclusionTypesArrayController()->rowOfObject(own));
        // Typing an empty string just moves the focus to the field. Selecting everything and
        // pressing Backspace empties it, and Return hands the empty tag to the type.
        typeInto(sheet->gedcomTagTextField(), QString());
        sheet->gedcomTagTextField()->selectAll();
        QTest::keyClick(sheet->gedcomTagTextField(), Qt::Key_Backspace);
        QTest::keyClick(sheet->gedcomTagTextField(), Qt::Key_Return);
        QVERIFY(own->gedcomTag().isEmpty());
        // Adding also selects the new type, so the label is now judged for that one and no longer
        // for own.
        click(sheet->addButton());
        QVERIFY(!sheet->gedcomTagExportWarningLabel()->isVisibleTo(sheet->sheet()));
        // The user's own type without events goes at once, without a question, by button or by key.
        ConclusionType *unused = sheet->selectedConclusionType();
        // Unlike Apprenticeship with its 20 events, this type has nothing attached, so there is
        // nothing to warn about.
        click(sheet->removeButton());
        QVERIFY(!openAlert(sheet));
        QVERIFY(!unused->isAlive());
        click(sheet->addButton());
        unused = sheet->selectedConclusionType();
        pointAt(table);
        // The key is sent to the table itself, although adding left the focus in the name field,
        // where Delete would edit text.
        QTest::keyClick(table, Qt::Key_Delete);
        QVERIFY(!openAlert(sheet));
        QVERIFY(!unused->isAlive());

        // A standard type lost from the database comes back with the reset.
        f.context.deleteObject(death);
        f.settle();
        QVERIFY(!f.context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Death")));
        click(sheet->sheet()->findChild<QPushButton *>(QStringLiteral("resetButton")));
        // Looked up afresh, because death still points to the object that was deleted.
        ConclusionType *restored =
            f.context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Death"));
        QVERIFY(restored && restored->isAlive());
        QCOMPARE(restored->gedcomTag(), QStringLiteral("DEAT"));
        QVERIFY(sheet->conclusionTypesArrayController()->rowOfObject(restored) >= 0);
        // Only this kind is touched.
        QVERIFY(!f.context.findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Marriage"))
            || f.context.findConclusionTypeForIdentifier(QStringLiteral("_FamilyEvent_Marriage"))->isAlive());
        // Here the test keeps its own reference until the sheet is closed, the reverse of the
        // tests that release right after opening. Both orders have to work.
        sheet->close();
        sheet->release();
    }

    // The column accepted is the answer to the drag entering the well; taken is the answer to the
    // drop and tells whether an icon gets stored. They differ where the name promises a picture
    // that the contents don't deliver: d.png is accepted and then not taken.
    void iconDrops_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("imageData");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("taken");
        const QByteArray png = pngBytes(QSize(300, 150));
        QTest::newRow("a.png") << QStringList {QStringLiteral("a.png")} << png << false << true << true;
        // The contents are empty because iconDrops writes a real JPEG itself for a name ending in
        // ".JPG".
        QTest::newRow("b.JPG in capitals")
            << QStringList {QStringLiteral("b.JPG")} << QByteArray() << false << true << true;
        QTest::newRow("c.gif") << QStringList {QStringLiteral("c.gif")} << png << false << false << false;
        // One unsuitable file refuses the whole drag, even next to a good one.
        QTest::newRow("a PNG and a GIF") << QStringList {QStringLiteral("a.png"), QStringLiteral("c.gif")}
                                         << png << false << false << false;
        QTest::newRow("unreadable PNG bytes") << QStringList {QStringLiteral("d.png")}
                                              << QByteArray("\x89PNG not really") << false << true << false;
        // The word "folder" is a marker, not file contents: iconDrops makes a directory of that
        // name instead of a file.
        QTest::newRow("a folder named e.png")
            << QStringList {QStringLiteral("e.png")} << QByteArray("folder") << false << true << false;
        // No file at all: the drag carries the picture itself, as when it comes from another
        // program's window.
        QTest::newRow("image data") << QStringList() << QByteArray() << true << true << true;
    }

    void iconDrops()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, contents);
        QFETCH(bool, imageData);
        QFETCH(bool, accepted);
        QFETCH(bool, taken);
        SheetFixture f;
        QTemporaryDir folder;
        auto *sheet = new EditConclusionTypesSheet(&f.context, QStringLiteral("ConclusionPersonFactType"));
        openSheet(sheet, &f.window);
        ConclusionType *occupation =
            f.context.findConclusionTypeForIdentifier(QStringLiteral("_PersonFact_Occupation"));
        // The icon goes to the selected type, so the selection has to be made before the drop.
        sheet->selectConclusionType(occupation);

        auto mime = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &name : files) {
            const QString path = folder.filePath(name);
            if (contents == "folder") {
                QDir().mkpath(path);
            } else {
                // The file is closed at the end of this block, so its bytes are written out before
                // the well reads them.
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                if (name.endsWith(QLatin1String(".JPG"))) {
                    QImage image(80, 80, QImage::Format_RGB32);
                    image.fill(Qt::darkGreen);
                    QVERIFY(image.save(&file, "JPEG"));
                } else {
                    file.write(contents);
                }
            }
            urls.append(QUrl::fromLocalFile(path));
        }
        // Without files no URL list is set, so the image data row offers the well a picture and
        // nothing else.
        if (!urls.isEmpty())
            mime->setUrls(urls);
        if (imageData) {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::red);
            mime->setImageData(image);
        }

        DropTargetImageView *well = sheet->iconImageView();
        const QPoint inside = well->rect().center();
        // The events refer to the mime data without owning it, so mime has to outlive both of
        // them.
        QDragEnterEvent enter(inside, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        // Qt delivers a drop just to a widget that accepted the drag, so a refused row ends with
        // the enter event.
        if (accepted) {
            QDropEvent drop(QPointF(inside), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(well, &drop);
            QCOMPARE(drop.isAccepted(), taken);
        }
        // Checked for refused rows too: there the type must still be without an icon.
        const QByteArray stored = occupation->iconPNGData();
        QCOMPARE(!stored.isEmpty(), taken);
        if (taken) {
            // Kept as PNG data, scaled down to an icon's size.
            QVERIFY(stored.startsWith("\x89PNG"));
            const QImage icon = QImage::fromData(stored, "PNG");
            QVERIFY(
                icon.width() <= ConclusionType::maxIconSide && icon.height() <= ConclusionType::maxIconSide);
            QVERIFY(!well->image().isNull());
            QVERIFY(sheet->removeIconButton()->isEnabled());
            // The button has to clear the data stored in the type, not just the picture in the
            // well.
            click(sheet->removeIconButton());
            QVERIFY(occupation->iconPNGData().isEmpty());
        }
        sheet->close();
        sheet->release();
    }

    // The typed name is never confirmed with Return, so closing the sheet is what must save it.
    // The post has to come after that saving, or listeners would read the old title.
    void theLabelsSheetCommitsTypingWhenClosed()
    {
        SheetFixture f;
        auto *red = f.context.insertNew<Label>();
        red->setTitle(QStringLiteral("Red"));
        red->setColorString(QStringLiteral("#E5484D"));
        f.settle();
        // Joins the titles as they are during the post. Reading them after the close would not
        // show whether the name was saved before or after the listeners were told.
        PostRecorder posts(SharedContentKeys::LabelsChangedNotificationName, [&f] {
            QStringList titles;
            for (Label *label : f.context.allLabelsInContext())
                titles.append(label->title());
            return titles.join(QLatin1Char(','));
        });
        auto *sheet = new EditLabelsSheet(&f.context);
        QPointer<EditLabelsSheet> guard(sheet);
        openSheet(sheet, &f.window);
        sheet->release();
        QCOMPARE(sheet->labelsArrayController()->rowCount(), 1);

        click(sheet->sheet()->findChild<QPushButton *>(QStringLiteral("addButton")));
        // One post for adding. The typing and the label added from outside cause none, so the next
        // one comes with the close and makes two.
        QCOMPARE(posts.seen.size(), 1);
        QCOMPARE(f.context.allLabelsInContext().size(), 2);
        // The new label's name is being edited: typing replaces it.
        QWidget *editor = sheet->sheet()->focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        QTest::keyClicks(editor, QStringLiteral("Ancestors"));
        // A label added meanwhile (in another window) re-reads the list without losing the typing.
        f.context.insertNew<Label>()->setTitle(QStringLiteral("Zulu"));
        f.settle();
        sheet->sheet()->grab().save(shotPath(QStringLiteral("EditLabelsSheet")));

        click(sheet->sheet()->findChild<QPushButton *>(QStringLiteral("closeButton")));
        QVERIFY(!sheet->isOpen());
        QCOMPARE(posts.seen.size(), 2);
        // The list comes sorted by title, and Ancestors is already in it, so the typing was saved
        // before this post.
        QCOMPARE(posts.seen.last(), QStringLiteral("Ancestors,Red,Zulu"));
        QTRY_VERIFY(!guard);
    }

    void theLabelsSheetRemovesTheSelectedLabels()
    {
        SheetFixture f;
        for (const char *title : {"Alpha", "Beta", "Gamma"})
            f.context.insertNew<Label>()->setTitle(QString::fromLatin1(title));
        auto *sheet = new EditLabelsSheet(&f.context);
        openSheet(sheet, &f.window);
        auto *remove = sheet->sheet()->findChild<QPushButton *>(QStringLiteral("removeButton"));
        auto *color = sheet->sheet()->findChild<QPushButton *>(QStringLiteral("colorButton"));
        // Nothing is selected when the sheet opens, so neither button has a label to work on.
        QVERIFY(!remove->isEnabled());
        QVERIFY(!color->isEnabled());
        clickRow(sheet->labelsTableView(), 0);
        QVERIFY(color->isEnabled());
        // Triggers the fifth entry, counted from 0, without popping up the menu. Row 0 is
        // selected, so the color goes to Alpha.
        color->menu()->actions().at(4)->trigger();
        QCOMPARE(f.context.allLabelsInContext().first()->colorString(), QStringLiteral("#0090FF"));
        // A plain click replaces the selection, so just Beta is removed: Alpha, Beta, Gamma
        // becomes Alpha, Gamma.
        clickRow(sheet->labelsTableView(), 1);
        click(remove);
        f.settle();
        QStringList titles;
        for (Label *label : f.context.allLabelsInContext())
            titles.append(label->title());
        QCOMPARE(titles, QStringList({QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
        QCOMPARE(sheet->labelsArrayController()->rowCount(), 2);
        sheet->close();
        sheet->release();
    }

    void theRepositoriesSheetAddsNamesAndRemoves()
    {
        SheetFixture f;
        f.context.createNewSourceRepository()->setName(QStringLiteral("Parish Office"));
        f.settle();
        // No probe, as just the number of posts matters: 0 for a removal without a selection, 1
        // after adding, 2 after removing, 3 after closing. Renaming posts nothing.
        PostRecorder posts(SharedContentKeys::SourceRepositoriesChangedNotificationName);
        auto *sheet = new EditSourceRepositoriesSheet(&f.context);
        openSheet(sheet, &f.window);
        sheet->release();
        QPointer<EditSourceRepositoriesSheet> guard(sheet);

        // Nothing selected: removing does nothing and tells nobody.
        auto *remove = sheet->sheet()->findChild<QPushButton *>(QStringLiteral("removeButton"));
        QVERIFY(!remove->isEnabled());
        // Called directly, past the disabled button, so the method itself has to cope with an
        // empty selection.
        sheet->remove();
        QCOMPARE(posts.seen.size(), 0);

        click(sheet->sheet()->findChild<QPushButton *>(QStringLiteral("addButton")));
        QCOMPARE(posts.seen.size(), 1);
        SourceRepository *added = sheet->selectedSourceRepository();
        QVERIFY(added && added->name().isEmpty());
        QVERIFY(sheet->nameTextField()->hasFocus());
        typeInto(sheet->nameTextField(), QStringLiteral("County Archive"));
        QTest::keyClick(sheet->nameTextField(), Qt::Key_Return);
        QCOMPARE(added->name(), QStringLiteral("County Archive"));
        f.settle();
        QCOMPARE(f.context.allSourceRepositoriesInContext().size(), 2);
        // County Archive sorts before Parish Office, so the new name moves its row to the top.
        QCOMPARE(sheet->sourceRepositoriesArrayController()->data(
                     sheet->sourceRepositoriesArrayController()->index(0, 0), Qt::DisplayRole),
            QVariant(QStringLiteral("County Archive")));
        sheet->sheet()->grab().save(shotPath(QStringLiteral("EditSourceRepositoriesSheet")));

        // The added repository is still selected, which is why the button can now be clicked.
        click(remove);
        QCOMPARE(posts.seen.size(), 2);
        QVERIFY(!added->isAlive());
        QCOMPARE(f.context.allSourceRepositoriesInContext().size(), 1);

        // Escape ends the sheet like its button, and tells once more.
        QTest::keyClick(sheet->sheet(), Qt::Key_Escape);
        QVERIFY(!sheet->isOpen());
        QCOMPARE(posts.seen.size(), 3);
        QTRY_VERIFY(!guard);
    }
};

// The include below is needed because the Q_OBJECT class is declared in a .cpp file: its generated
// code has to be compiled together with it.
KW_TEST_MAIN(TestManagementSheets)
#include "tst_managementsheets.moc"
