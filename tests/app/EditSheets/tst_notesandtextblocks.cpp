/*
 * Drives the text, date and notes blocks of an edit sheet with mouse clicks and keys, and compares
 * what the widgets show with what the records hold. Each test builds a SharedBlocksSheet with the
 * blocks it needs, creates records in the sheet's context and calls show() with one of them before
 * it asks for a block. Edits then travel from a field into the record, and changes made on the
 * record travel back into the blocks. Parts of this happen in the event loop, so the tests run it
 * with KW_RUN_UNTIL or runLoopFor before they check.
 */
#include "tests/support/TestSupport.h"

#include "tests/app/EditSheets/EditSheetTestSheet.h"

#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_NotesContentView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_TextContentView.h"

#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/ToDo.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Both blocks share one sheet in the text and date tests. The tests find each by its type, so the
// order here decides the layout but not the lookup.
const QStringList textBlocks {QStringLiteral("SharedEditSheetContentSubView_TextContentView"),
    QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")};
const QString notesBlock = QStringLiteral("SharedEditSheetContentSubView_NotesContentView");

// A sheet of the shared blocks over a new database, with a field outside the sheet to move the
// keyboard to.
struct SharedBlocksSheet : OpenSheet
{
    // The names, the read-only flag and the key have to be on the pane before a test calls show().
    // An empty textKey leaves the key to the text block, which then uses "text" for a source.
    explicit SharedBlocksSheet(const QStringList &blocks, bool readOnly = false, const QString &textKey = {})
        : OpenSheet(600, 900)
        , outside(&window)
    {
        // A hidden widget gets no keyboard focus until it is shown, so the field must be visible
        // for leaveField() to work. Ten pixels square are enough, as nothing clicks it.
        outside.setGeometry(0, 0, 10, 10);
        outside.show();
        pane.blockNames = blocks;
        pane.readOnly = readOnly;
        pane.textKey = textKey;
    }
    SharedEditSheetContentSubView_NotesContentView *notes() const
    {
        return block<SharedEditSheetContentSubView_NotesContentView>();
    }
    SharedEditSheetContentSubView_TextContentView *textBlock() const
    {
        return block<SharedEditSheetContentSubView_TextContentView>();
    }
    SharedEditSheetContentSubView_ChangeAndCreationDate *datesBlock() const
    {
        return block<SharedEditSheetContentSubView_ChangeAndCreationDate>();
    }
    // Rows are looked up by the object they represent, hence the variant. The result is null while
    // the list has no row for the note, and tests poll for both cases: a new row that appears and
    // a removed one that goes.
    BaseEditSheetListContentSubViewRowView *row(Note *note) const
    {
        return notes()->findRowForRepresentedObject(kvcVariant(note));
    }
    // One null check covers three cases: no row for the note, a column out of range (value() gives
    // null) and a control of another type (qobject_cast gives null). Column 0 holds the labels
    // image, 1 the text and 2 the dates.
    template<class T>
    T *cell(Note *note, int column) const
    {
        auto *r = row(note);
        return r ? qobject_cast<T *>(r->controls().value(column)) : nullptr;
    }
    // Taking the focus away is what ends the editing and stores the text. The events are processed
    // here so that the caller can read the record on its next line.
    void leaveField()
    {
        outside.setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    QLineEdit outside;
};

// Separators become "-", so a single list comparison covers the entries, their order and their
// grouping.
QStringList menuTitles(QMenu *menu)
{
    QStringList titles;
    for (QAction *action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

// Stops at the first entry with the title. Without a match QFAIL records the failure and returns
// from this function, while the calling test goes on with its next line.
void trigger(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text() == title) {
            action->trigger();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + title));
}

} // namespace

class TestNotesAndTextBlocks : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so settings do not carry over
    // from one to the next.
    void init() { resetSheetSettings(); }

    void textIsStoredUnderTheDelegatesKeyWhenTheFieldIsLeft_data()
    {
        QTest::addColumn<QString>("delegateKey");
        QTest::addColumn<QString>("storedKey");
        QTest::newRow("source text") << QString() << QStringLiteral("text");
        QTest::newRow("to-do note") << QStringLiteral("note") << QStringLiteral("note");
    }

    // Follows one text through its life: typed, held back while the field has the focus, stored on
    // leaving, then changed from the record's side. The record is read by key, not by a getter, so
    // the same steps serve a source and a to-do.
    void textIsStoredUnderTheDelegatesKeyWhenTheFieldIsLeft()
    {
        QFETCH(QString, delegateKey);
        QFETCH(QString, storedKey);
        SharedBlocksSheet open(textBlocks, false, delegateKey);
        // Both branches need a common type, and pointers to two sibling classes have none. The
        // first is cast to the base class and the second converts to it.
        ManagedObject *root = delegateKey.isEmpty()
            ? static_cast<ManagedObject *>(open.context.createNewSource())
            : open.context.createNewToDo();
        open.show(root);
        auto *block = open.textBlock();
        QVERIFY(block);
        // Empty: the placeholder shows, and a click on it starts the editing.
        QVERIFY(block->placeholderTextField() && block->placeholderTextField()->isVisible());
        block->placeholderTextHasBeenClicked();
        KW_RUN_UNTIL(block->textField()->hasFocus());
        QTest::keyClicks(block->textField(), QStringLiteral("First line"));
        QTest::keyClick(block->textField(), Qt::Key_Return);
        QTest::keyClicks(block->textField(), QStringLiteral("second"));
        // Return added a line instead of ending the editing.
        QVERIFY(root->valueForKey(storedKey).toString().isEmpty());
        // Measured while two lines are typed but not stored. The check further down needs more
        // than the title and one line of text, so the block has to grow during the typing.
        const qint64 heightWhileTyping = block->requiredHeightForWidth(block->width());
        open.leaveField();
        QCOMPARE(root->valueForKey(storedKey).toString(), QStringLiteral("First line\nsecond"));
        QVERIFY(!block->placeholderTextField() || !block->placeholderTextField()->isVisible());
        QVERIFY(heightWhileTyping > block->titleHeight() + block->textField()->fontMetrics().height());

        // A change from elsewhere shows, unless the user is typing.
        root->setValueForKey(QStringLiteral("From undo"), storedKey);
        KW_RUN_UNTIL(block->textField()->toPlainText() == QLatin1String("From undo"));
        block->textField()->setFocus();
        // Ctrl+End puts the caret behind the last character, so the "!" gives "From undo!"
        // wherever the caret was before.
        QTest::keyClick(block->textField(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(block->textField(), QStringLiteral("!"));
        root->setValueForKey(QStringLiteral("Elsewhere"), storedKey);
        // The expected result is that nothing changes, so there is no condition to wait for. The
        // 50 ms give a late update the chance to show itself.
        runLoopFor(50);
        QCOMPARE(block->textField()->toPlainText(), QStringLiteral("From undo!"));
        // Leaving stores the typed text over "Elsewhere", so the user's edit wins over the change
        // that came in meanwhile.
        open.leaveField();
        QCOMPARE(root->valueForKey(storedKey).toString(), QStringLiteral("From undo!"));
    }

    void readOnlyTextCannotBeEdited()
    {
        SharedBlocksSheet open(textBlocks, true);
        Source *source = open.context.createNewSource();
        source->setText(QStringLiteral("Fixed"));
        open.show(source);
        auto *block = open.textBlock();
        QVERIFY(block->textField()->isReadOnly());
        block->textField()->setFocus();
        QTest::keyClicks(block->textField(), QStringLiteral("typed"));
        open.leaveField();
        QCOMPARE(source->text(), QStringLiteral("Fixed"));
    }

    void dateLineFollowsTheRecordsDates()
    {
        SharedBlocksSheet open(textBlocks);
        Source *source = open.context.createNewSource();
        // Both dates are cleared so that the line starts empty, whatever dates a new source comes
        // with.
        source->setCreationDate(QDateTime());
        source->setChangeDate(QDateTime());
        open.context.processPendingChanges();
        open.show(source);
        auto *dates = open.datesBlock();
        QVERIFY(dates);
        QCOMPARE(dates->textField()->text(), QString());
        const QDateTime created(QDate(2020, 3, 4), QTime(10, 0));
        source->setCreationDate(created);
        open.context.processPendingChanges();
        QCOMPARE(dates->textField()->text(),
            SharedEditSheetContentSubView_ChangeAndCreationDate::changeDateString(created, QDateTime()));
        // Comparing with changeDateString() alone would still pass if that function left the date
        // out, so the long date is also looked for in the text.
        QVERIFY(dates->textField()->text().contains(QLocale().toString(created.date(), QLocale::LongFormat)));
        const QDateTime changed(QDate(2021, 5, 6), QTime(11, 30));
        source->setChangeDate(changed);
        open.context.processPendingChanges();
        QCOMPARE(dates->textField()->text(),
            SharedEditSheetContentSubView_ChangeAndCreationDate::changeDateString(created, changed));
        QVERIFY(dates->textField()->text().contains(QLocale().toString(changed.date(), QLocale::LongFormat)));
    }

    void addedNoteTakesTheCaretASecondLater()
    {
        SharedBlocksSheet open({notesBlock});
        Source *source = open.context.createNewSource();
        open.show(source);
        auto *notes = open.notes();
        QVERIFY(notes && notes->addNoteButton());
        // Without notes the count is an empty string, not "0". With one note it reads "1".
        QCOMPARE(notes->countDisplayString(), QString());
        QTest::mouseClick(notes->addNoteButton(), Qt::LeftButton);
        QCOMPARE(source->notes().size(), 1);
        Note *note = source->notes().first();
        KW_RUN_UNTIL(open.row(note));
        // Half of the second has passed here, so the text must not be in editing yet. The wait
        // after the two checks then covers the rest.
        runLoopFor(500);
        auto *text = open.cell<EditSheetListTextControl>(note, 1);
        QVERIFY(text && !text->isEditing());
        // The empty note shows the placeholder of a new note.
        QCOMPARE(text->placeholder(), Note::placeholderText());
        KW_RUN_UNTIL(text->isEditing());
        QTest::keyClicks(text->keyView(), QStringLiteral("Baptised in the old church"));
        // The typed text reaches the note without leaveField(), unlike in the text block, which
        // stores on leaving.
        KW_RUN_UNTIL(note->text() == QLatin1String("Baptised in the old church"));
        QCOMPARE(notes->countDisplayString(), QStringLiteral("1"));
        QCOMPARE(notes->titleView()->count(), QStringLiteral("1"));
    }

    void noteGoneBeforeItsCaretIsNoFault()
    {
        SharedBlocksSheet open({notesBlock});
        Source *source = open.context.createNewSource();
        open.show(source);
        QTest::mouseClick(open.notes()->addNoteButton(), Qt::LeftButton);
        // Another record before the second is over: the block goes, and its pending step with it.
        open.show(open.context.createNewSource());
        // 1200 ms run past the one-second delay, so a caret step that outlived its block would
        // fire inside this test.
        runLoopFor(1200);
        QCOMPARE(source->notes().size(), 1);
    }

    // The rows of 60 and 61 seconds lie on both sides of the limit: a change exactly one minute
    // later still counts as the same time.
    void dateColumnShowsTheChangeOnlyWhenItCameMoreThanAMinuteLater_data()
    {
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("showsChange");
        QTest::newRow("same time") << 0 << false;
        QTest::newRow("a minute") << 60 << false;
        QTest::newRow("61 seconds") << 61 << true;
        QTest::newRow("a day") << 86400 << true;
    }

    void dateColumnShowsTheChangeOnlyWhenItCameMoreThanAMinuteLater()
    {
        QFETCH(int, secondsLater);
        QFETCH(bool, showsChange);
        SharedBlocksSheet open({notesBlock});
        Source *source = open.context.createNewSource();
        Note *note = source->createNote();
        open.show(source);
        const QDateTime created(QDate(2022, 1, 2), QTime(9, 15));
        note->setCreationDate(created);
        note->setChangeDate(created.addSecs(secondsLater));
        // The label is looked up anew on each call, because the row may not exist yet or may be
        // replaced when the note's dates change.
        auto dates = [&] {
            return open.cell<EditSheetListLabelControl>(note, 2);
        };
        const QString createdText = QLocale().toString(created, QLocale::ShortFormat);
        KW_RUN_UNTIL(dates() && dates()->labelString().contains(createdText));
        QCOMPARE(dates()->labelString().contains(L("CoreCommon", "_Common_ChangeDate")), showsChange);
        QCOMPARE(dates()->labelString(),
            SharedEditSheetContentSubView_NotesContentView::dateStringForNote(
                created, created.addSecs(secondsLater)));
    }

    void notesAreSortedByCreationAndRemovedAndMadePrivateFromTheRowMenu()
    {
        SharedBlocksSheet open({notesBlock});
        Source *source = open.context.createNewSource();
        // The note with the later date is created first, so the order of creation calls and the
        // order by date differ and the sorting is really tested.
        Note *later = source->createNote();
        later->setText(QStringLiteral("later"));
        later->setCreationDate(QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
        Note *earlier = source->createNote();
        earlier->setText(QStringLiteral("earlier"));
        earlier->setCreationDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        open.show(source);
        auto *notes = open.notes();
        QCOMPARE(notes->allNotes(), (QList<Note *> {earlier, later}));
        QCOMPARE(notes->countDisplayString(), QStringLiteral("2"));

        auto *button = qobject_cast<ImagePopUpButton *>(open.row(earlier)->buttons().value(0));
        QVERIFY(button);
        std::unique_ptr<QMenu> menu(notes->menuForImagePopUpButton(button));
        const QString remove = L("SharedEditSheetContentSubViews", "_RemoveNoteButton");
        const QString makePrivate = L("SharedEditSheetContentSubViews", "_MarkAsPrivateMenuItem");
        QCOMPARE(menuTitles(menu.get()), (QStringList {remove, QStringLiteral("-"), makePrivate}));
        trigger(menu.get(), makePrivate);
        QVERIFY(earlier->isPrivate());
        // A menu shows the note's state from when it was built, so a new one is fetched after the
        // note became private. The caller owns each menu, and reset() deletes the old one.
        menu.reset(notes->menuForImagePopUpButton(button));
        QCOMPARE(
            menuTitles(menu.get()).last(), L("SharedEditSheetContentSubViews", "_MarkAsNotPrivateMenuItem"));

        trigger(menu.get(), remove);
        menu.reset();
        QCOMPARE(source->notes(), (QList<Note *> {later}));
        // The record loses the note at once, while the list and its rows may need the event loop
        // to catch up.
        KW_RUN_UNTIL(notes->allNotes().size() == 1 && !open.row(earlier));
        QCOMPARE(notes->countDisplayString(), QStringLiteral("1"));
    }

    void readOnlyLeavesNoWayToChangeNotes_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("addButton");
        QTest::addColumn<int>("rowButtons");
        QTest::addColumn<bool>("placeholderAdds");
        QTest::newRow("editable") << false << true << 1 << true;
        QTest::newRow("read-only") << true << false << 0 << false;
    }

    void readOnlyLeavesNoWayToChangeNotes()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, addButton);
        QFETCH(int, rowButtons);
        QFETCH(bool, placeholderAdds);
        SharedBlocksSheet open({notesBlock}, readOnly);
        Source *withNote = open.context.createNewSource();
        Note *note = withNote->createNote();
        open.show(withNote);
        auto *notes = open.notes();
        QCOMPARE(bool(notes->addNoteButton()), addButton);
        QCOMPARE(int(open.row(note)->buttons().size()), rowButtons);
        auto *labels = open.cell<EditSheetListImageControl>(note, 0);
        QVERIFY(labels);
        QTest::mouseClick(labels->rowView(), Qt::LeftButton, {}, labels->centerInRow());
        QCOMPARE(bool(notes->labelsWidget()), !readOnly);

        Source *empty = open.context.createNewSource();
        open.show(empty);
        // The handler is called directly, so in the read-only row it must itself refuse to add a
        // note; a hidden placeholder would not be enough.
        open.notes()->placeholderTextHasBeenClicked();
        QCOMPARE(empty->notes().size(), placeholderAdds ? 1 : 0);
    }

    void screenshot()
    {
        SharedBlocksSheet open({QStringLiteral("SharedEditSheetContentSubView_TextContentView"), notesBlock,
            QStringLiteral("SharedEditSheetContentSubView_ChangeAndCreationDate")});
        Source *source = open.context.createNewSource();
        source->setText(
            QStringLiteral("Parish register of St. Marien, 1820–1875.\nKept in the church archive."));
        Note *first = source->createNote();
        first->setText(QStringLiteral("The baptism entry names both godparents."));
        first->setCreationDate(QDateTime(QDate(2024, 2, 1), QTime(10, 5)));
        // This change lies weeks after the creation, so the date column shows both dates. The
        // second note has equal dates and shows one.
        first->setChangeDate(QDateTime(QDate(2024, 3, 9), QTime(16, 40)));
        Note *second = source->createNote();
        second->setText(QStringLiteral("Pages 40–52 are water-damaged; readings uncertain."));
        second->setIsPrivate(true);
        second->setCreationDate(QDateTime(QDate(2024, 4, 11), QTime(8, 0)));
        second->setChangeDate(QDateTime(QDate(2024, 4, 11), QTime(8, 0)));
        source->setCreationDate(QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
        source->setChangeDate(QDateTime(QDate(2024, 4, 11), QTime(8, 0)));
        // Otherwise the field used for moving the focus would be in the picture.
        open.outside.hide();
        open.show(source);
        runLoopFor(300);
        const QImage image = open.window.grab().toImage();
        QVERIFY(image.save(QStringLiteral(KW_BINARY_DIR "/shared_notes_text.png")));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
KW_TEST_MAIN(TestNotesAndTextBlocks)
#include "tst_notesandtextblocks.moc"
