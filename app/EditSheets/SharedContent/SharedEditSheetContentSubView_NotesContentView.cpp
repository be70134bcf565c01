/*
 * Lists the notes of the root NoteContainer, oldest first, with a label image, editable text and a
 * date column, and lets the user add, remove, label and mark notes as private. Edits go directly
 * to the Note or its container; the display follows through the watches on the root's notes and on
 * the listed notes, with updateRows calling refillNotes to sort and store them in m_allNotes.
 * Column positions are shared knowledge between the column table, the value methods and the code
 * that puts the caret into a new note. Handlers check that a note is alive before changing it,
 * since menus and the label widget act later than they are built.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_NotesContentView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/Lists/SelectLabelsWidget.h"

#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/NoteContainer.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const char textTable[] = "SharedEditSheetContentSubViews";

QString text(const char *key)
{
    return L(textTable, key);
}

Note *noteOf(const QVariant &object)
{
    return kvcObjectAs<Note>(object);
}

} // namespace

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_NotesContentView)

SharedEditSheetContentSubView_NotesContentView::SharedEditSheetContentSubView_NotesContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_objectForNotes(contentView ? dynamic_cast<NoteContainer *>(contentView->rootObject()) : nullptr)
{
    watchRootObject(m_objectForNotes, {QStringLiteral("notes")});
    updateRows();
}

SharedEditSheetContentSubView_NotesContentView::~SharedEditSheetContentSubView_NotesContentView() = default;

// The change date is added only if it lies more than 60 seconds from the creation date, in either
// direction. A note created at 10:00:00 and changed at 10:01:00 shows one date; changed at
// 10:01:01, it shows both. Without a valid creation date the result is empty, even if a change
// date exists.
QString SharedEditSheetContentSubView_NotesContentView::dateStringForNote(
    const QDateTime &creationDate, const QDateTime &changeDate)
{
    if (!creationDate.isValid())
        return QString();
    const QLocale locale;
    auto format = [&locale](const QDateTime &date) {
        return locale.toString(date, QLocale::ShortFormat);
    };
    QString line = L("CoreCommon", "_Common_CreationDate") + QStringLiteral(": \n") + format(creationDate);
    if (changeDate.isValid() && std::abs(creationDate.secsTo(changeDate)) > 60)
        line += QStringLiteral("\n\n") + L("CoreCommon", "_Common_ChangeDate") + QStringLiteral(": \n")
            + format(changeDate);
    return line;
}

void SharedEditSheetContentSubView_NotesContentView::updateRows()
{
    reloadRowsAnnouncingCount([this] { refillNotes(); });
}

void SharedEditSheetContentSubView_NotesContentView::refillNotes()
{
    // The sort below works on this local list, so the container's own order is left alone.
    QList<Note *> notes =
        m_objectForNotes && m_objectForNotes->isAlive() ? m_objectForNotes->notes() : QList<Note *>();
    QCollator collator;
    // Compares creation date, then change date, then text by the collator's rules, each step
    // deciding only when the one before is equal. The validity tests keep the order consistent: an
    // invalid date against a valid one gives true, the reverse gives false. Notes equal in all
    // three keep the container's order.
    std::stable_sort(notes.begin(), notes.end(), [&collator](const Note *a, const Note *b) {
        // Invalid dates come first, as the earliest.
        const QDateTime ac = a->creationDate(), bc = b->creationDate();
        if (ac != bc)
            return !ac.isValid() || (bc.isValid() && ac < bc);
        const QDateTime ad = a->changeDate(), bd = b->changeDate();
        if (ad != bd)
            return !ad.isValid() || (bd.isValid() && ad < bd);
        return collator.compare(a->text(), b->text()) < 0;
    });
    m_allNotes = notes;
    // watchRows takes ManagedObject pointers, and a QList of Note pointers does not convert by
    // itself, hence the copy. The keys cover what the three columns and the private menu item
    // show.
    QList<ManagedObject *> watched(notes.cbegin(), notes.cend());
    watchRows(watched,
        {QStringLiteral("text"), QStringLiteral("changeDate"), QStringLiteral("creationDate"),
            QStringLiteral("labelImage"), QStringLiteral("labelRelations"), QStringLiteral("isPrivate")});
}

QVariant SharedEditSheetContentSubView_NotesContentView::representedObjectForRow(qint64 row)
{
    return row >= 0 && row < m_allNotes.size() ? kvcVariant(m_allNotes.at(row)) : QVariant();
}

const QList<EditSheetListColumn> &SharedEditSheetContentSubView_NotesContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // The order here is relied on elsewhere by number: valueForRow switches on 0 to 2,
    // setValueOfRow accepts only 1, and delayedSetFirstResponderForNote takes the control at index
    // 1 as the text. Moving a column means changing all of them.
    static const QList<EditSheetListColumn> columns = {
        Column::imageColumn("labels", "LabelTableHeader"),
        {.key = "text",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Text",
            .width = Column::shareLessFixedColumns(0.8f),
            .cell = Cell::Text},
        {.key = "date",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Date",
            .width = Column::share(0.2f),
            .cell = Cell::Label},
    };
    return columns;
}

void SharedEditSheetContentSubView_NotesContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    BaseEditSheetListContentSubView::configureControl(control, object, column);
    // The branch is picked by the kind of control, not by the column number, so a second column of
    // the same kind would get the same settings.
    if (auto *image = qobject_cast<EditSheetListImageControl *>(control)) {
        image->setTarget(this);
        // The action is given as a string, so renaming selectLabels would not be caught here by
        // the compiler.
        image->setAction("selectLabels");
    } else if (auto *textControl = qobject_cast<EditSheetListTextControl *>(control)) {
        textControl->setPlaceholder(Note::placeholderText());
    } else if (auto *label = qobject_cast<EditSheetListLabelControl *>(control)) {
        label->setLabelFontSize(10);
        label->setHasPlaceholderColoring(true);
        // The date text contains line breaks: with both dates it has five lines, one of them
        // blank, which a single-line label could not show.
        label->setIsMultilineAware(true);
        label->setWraps(true);
    }
}

QVariant SharedEditSheetContentSubView_NotesContentView::valueForRow(const QVariant &object, qint64 column)
{
    Note *note = noteOf(object);
    if (!note || !note->isAlive())
        return QVariant();
    switch (column) {
    case 0: {
        const QImage image = ListDisplayKeys::labelImage(note);
        return image.isNull() ? QVariant() : QVariant(image);
    }
    case 1:
        return note->text();
    case 2:
        return dateStringForNote(note->creationDate(), note->changeDate());
    default:
        return QVariant();
    }
}

void SharedEditSheetContentSubView_NotesContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    Note *note = noteOf(object);
    // Only the text column is written. Unchanged text is skipped, so leaving the editor without
    // typing does not touch the note; a null and an empty string count as equal.
    if (column == 1 && note && note->isAlive() && note->text() != value.toString())
        note->setText(value.toString());
}

QList<QWidget *> SharedEditSheetContentSubView_NotesContentView::buttonsForRow(const QVariant &object)
{
    if (isReadOnly())
        return {};
    ImagePopUpButton *button = optionsButtonForRow(object);
    button->setToolTip(text("_NoteOptionsButtonToolTip"));
    return {button};
}

// The menu deletes itself when closed. If the list is read-only or the button carries no note, the
// caller gets an empty menu, not null.
QMenu *SharedEditSheetContentSubView_NotesContentView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Note *note = noteOf(button->userData());
    if (isReadOnly() || !note)
        return menu;
    QPointer<SharedEditSheetContentSubView_NotesContentView> self(this);
    menu->addAction(text("_RemoveNoteButton"), this, [self, note] {
        if (self)
            self->removeNote(note);
    });
    menu->addSeparator();
    // The wording reflects the flag when the menu is built, whereas togglePrivate reads the flag
    // again when the item is chosen.
    menu->addAction(note->isPrivate() ? text("_MarkAsNotPrivateMenuItem") : text("_MarkAsPrivateMenuItem"),
        this, [self, note] {
            if (self)
                self->togglePrivate(note);
        });
    return menu;
}

void SharedEditSheetContentSubView_NotesContentView::buildButtons()
{
    BaseEditSheetListContentSubView::buildButtons();
    if (isReadOnly())
        return;
    m_addButton = standardButton();
    m_addButton->setText(text("_AddNewNoteButton"));
    connect(
        m_addButton, &QPushButton::clicked, this, &SharedEditSheetContentSubView_NotesContentView::addNote);
    addButton(m_addButton);
}

void SharedEditSheetContentSubView_NotesContentView::placeholderTextHasBeenClicked()
{
    // The check is needed here because addNote does not test for read-only itself; the add button
    // is simply not built in that case.
    if (!isReadOnly())
        addNote();
}

void SharedEditSheetContentSubView_NotesContentView::addNote()
{
    if (!m_objectForNotes || !m_objectForNotes->isAlive())
        return;
    Note *note = m_objectForNotes->createEmptyNoteWithoutPlaceholder();
    if (!note)
        return;
    // The row comes with the next change notice and slides in; the caret follows once it is there.
    delete m_firstResponderTimer;
    // Only the latest request stays pending. If notes are added at 0 ms and 400 ms, the first
    // timer is dropped and the caret goes to the second note at about 1400 ms.
    m_firstResponderTimer = new QTimer(this);
    m_firstResponderTimer->setSingleShot(true);
    connect(m_firstResponderTimer, &QTimer::timeout, this,
        [this, note] { delayedSetFirstResponderForNote(note); });
    m_firstResponderTimer->start(1000);
}

void SharedEditSheetContentSubView_NotesContentView::delayedSetFirstResponderForNote(Note *note)
{
    // The note may have been removed during the delay. This compares pointers only, so a note that
    // has left the list is turned away before anything is called on it.
    if (!m_allNotes.contains(note))
        return;
    BaseEditSheetListContentSubViewRowView *row = findRowForRepresentedObject(kvcVariant(note));
    // The text control is at index 1, so at least two controls are needed before at(1) may be
    // called.
    if (!row || row->controls().size() < 2)
        return;
    auto *textControl = qobject_cast<EditSheetListTextControl *>(row->controls().at(1));
    if (!textControl)
        return;
    QWidget *editor = textControl->beginEditing(Qt::OtherFocusReason);
    if (!editor)
        return;
    // Scrolling comes after beginEditing, because the widget to scroll to is the editor that call
    // returns.
    if (EditSheetViewContentView *content = editSheetViewContentView())
        content->scrollViewToVisible(editor);
}

// Removal goes through the container, not the row list; m_allNotes is corrected by the next
// refill.
void SharedEditSheetContentSubView_NotesContentView::removeNote(Note *note)
{
    if (m_objectForNotes && note && note->isAlive())
        m_objectForNotes->removeNote(note);
}

void SharedEditSheetContentSubView_NotesContentView::togglePrivate(Note *note)
{
    if (note && note->isAlive())
        note->setIsPrivate(!note->isPrivate());
}

void SharedEditSheetContentSubView_NotesContentView::selectLabels(BaseEditSheetListControl *control)
{
    if (isReadOnly() || !control || !m_objectForNotes)
        return;
    Note *note = noteOf(control->rowView()->representedObject());
    if (!note || !note->isAlive())
        return;
    // Closes the floating widget now on top, so that the new one does not open over it.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new SelectLabelsWidget(
        note->assignedLabels(), note->isPrivate(), m_objectForNotes->managedObjectContext(), window());
    // The note travels with the widget, and both callbacks below take it from there. They write
    // nothing if this view is gone or the note is no longer alive.
    widget->setUserData(kvcVariant(note));
    QPointer<SharedEditSheetContentSubView_NotesContentView> self(this);
    widget->setChangesTarget(this);
    widget->setChangesAction([self](const QSet<Label *> &labels, SelectLabelsWidget *from) {
        Note *target = self ? kvcObjectAs<Note>(from->userData()) : nullptr;
        // Receives the whole selection, not a difference, so labels missing from the set are meant
        // to be dropped from the note.
        if (target && target->isAlive())
            target->setAssignedLabels(QList<Label *>(labels.cbegin(), labels.cend()));
    });
    widget->setIsPrivateChangesTarget(this);
    widget->setIsPrivateChangesAction([self](bool isPrivate, SelectLabelsWidget *from) {
        Note *target = self ? kvcObjectAs<Note>(from->userData()) : nullptr;
        if (target && target->isAlive())
            target->setIsPrivate(isPrivate);
    });
    m_labelsWidget = widget;
    const QRect cell = control->geometry();
    // QWidget::geometry is relative to the control's parent, which is why the row view is passed
    // with the rectangle and not the control.
    widget->showWithRect(QRectF(cell), control->rowView(), 1);
}

QString SharedEditSheetContentSubView_NotesContentView::title() const
{
    return text("_SharedEditSheetContentSubView_NotesContentView_Title");
}

QString SharedEditSheetContentSubView_NotesContentView::countDisplayString() const
{
    // Counts the container's notes, not m_allNotes, so the number does not depend on a refill
    // having run; a root that is gone counts as 0.
    return countString(
        m_objectForNotes && m_objectForNotes->isAlive() ? m_objectForNotes->notes().size() : 0);
}

QString SharedEditSheetContentSubView_NotesContentView::placeholderStringForEmptyList()
{
    return text("_NoNotesFound");
}

void SharedEditSheetContentSubView_NotesContentView::teardown()
{
    // The timer goes first, so that a pending caret request cannot fire into a list that has been
    // taken down.
    delete m_firstResponderTimer;
    m_objectForNotes = nullptr;
    m_allNotes.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
