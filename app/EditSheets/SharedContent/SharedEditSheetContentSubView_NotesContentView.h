/*
 * Declares a list section whose rows are the notes held in m_allNotes. The row count and allNotes
 * read that list directly, while the value, edit and button methods receive a row's object as a
 * QVariant instead of a row number. The button, timer and labels widget are kept in QPointer
 * members, so their accessors give null once Qt has destroyed the object behind them.
 */
#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QPointer>

class BaseEditSheetListControl;
class Label;
class Note;
class NoteContainer;
class ObjectsChangeObserver;
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Lists/SelectLabelsWidget.h"
class QTimer;

// The notes of the root object: label image, text edited in place, creation and change dates; add,
// remove, private toggle and labels per note.
class SharedEditSheetContentSubView_NotesContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_NotesContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_NotesContentView() override;

    // Returns a reference to the member itself, so a caller that adds or removes notes while
    // looping should copy the list first.
    const QList<Note *> &allNotes() const { return m_allNotes; }
    // The text of the date column: the creation date and, when it came more than a minute later, the
    // change date.
    static QString dateStringForNote(const QDateTime &creationDate, const QDateTime &changeDate);

    qint64 numberOfRows() override { return m_allNotes.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    void placeholderTextHasBeenClicked() override;
    void buildButtons() override;
    QString title() const override;
    QString countDisplayString() const override;
    QString placeholderStringForEmptyList() override;
    void teardown() override;

    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;
    QPushButton *addNoteButton() const { return m_addButton; }
    SelectLabelsWidget *labelsWidget() const { return m_labelsWidget; }

    void addNote();
    void removeNote(Note *note);
    void togglePrivate(Note *note);
    // Q_INVOKABLE lets this be called by its name through Qt's meta-object system; a caller using
    // the string is not caught by the compiler when the method is renamed.
    Q_INVOKABLE void selectLabels(BaseEditSheetListControl *control);
    void delayedSetFirstResponderForNote(Note *note);

protected:
    void updateRows() override;

private:
    void refillNotes();
    NoteContainer *m_objectForNotes = nullptr;
    // Plain pointers, which do not turn null when a note is deleted, unlike the QPointer members
    // below.
    QList<Note *> m_allNotes;
    QPointer<QPushButton> m_addButton;
    QPointer<QTimer> m_firstResponderTimer;
    QPointer<SelectLabelsWidget> m_labelsWidget;
};
