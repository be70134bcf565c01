#pragma once

#include "app/EditSheets/BaseEditSheetTitledContentSubView.h"

#include <QPlainTextEdit>
#include <QPointer>

class ManagedObject;
class ObjectsChangeObserver;
class QLabel;

// The borderless text of the text block: it grows with its text, and Return adds a line.
class SharedEditSheetContentSubView_TextContentView_TextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit SharedEditSheetContentSubView_TextContentView_TextField(QWidget *parent);
    bool isBeingEdited() const { return hasFocus(); }
    // The height the text needs at a width.
    int heightForWidth(int width) const override;

signals:
    void didBecomeFirstResponder();
    void editingEnded();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// One multi-line text of the root object (the text of a source, the note of a to-do), stored when
// editing ends under "text" or the key the sheet's delegate names.
class SharedEditSheetContentSubView_TextContentView : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_TextContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);

    QString keyForText() const;
    SharedEditSheetContentSubView_TextContentView_TextField *textField() const { return m_textField; }

    QString title() const override;
    void buildContentViews() override;
    void layoutContentViews() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    void placeholderTextHasBeenClicked() override;
    QWidget *firstRespondsView() override { return m_textField; }
    QWidget *lastResponderView() override { return m_textField; }
    void teardown() override;

    void updatePlaceholder();

private:
    void textDidChange();
    void textDidEndEditing();
    void observedTextDidChange();

    ManagedObject *m_objectForText = nullptr;
    QString m_keyForAddedObserver;
    ObjectsChangeObserver *m_observer = nullptr;
    QPointer<SharedEditSheetContentSubView_TextContentView_TextField> m_textField;
    bool m_showingText = false;
};

// When the root object was created and last changed, centred in grey.
class SharedEditSheetContentSubView_ChangeAndCreationDate : public BaseEditSheetTitledContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_ChangeAndCreationDate(
        EditSheetView *sheet, EditSheetViewContentView *contentView);

    QString title() const override;
    void buildContentViews() override;
    void layoutContentViews() override;
    qint64 requiredHeightForWidth(qint64 width) override;
    void teardown() override;

    QLabel *textField() const { return m_textField; }
    void updateChangeDateString();
    // The line for a pair of dates (either may be invalid).
    static QString changeDateString(const QDateTime &creationDate, const QDateTime &changeDate);

private:
    ManagedObject *m_objectForChangeDate = nullptr;
    QPointer<QLabel> m_textField;
};
