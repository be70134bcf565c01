#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

class BaseObject;
class ManagedObjectContext;
class NoteContainer;
class SourceContainer;
class SourceRelation;

// The picker of existing sources (found by its class name) on context, or none.
BaseFloatingWidget *makeSourceSelectionWidget(ManagedObjectContext *context);

// The three qualities of one citation, each a pop-up bound to its key.
class SourceRelationCertaintySettingsWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit SourceRelationCertaintySettingsWidget(SourceRelation *relation, QObject *parent = nullptr);
    ~SourceRelationCertaintySettingsWidget() override;
    SourceRelation *sourceRelation() const { return m_sourceRelation; }
    QComboBox *qualityPopUp() const { return m_quality; }
    QComboBox *informationPopUp() const { return m_information; }
    QComboBox *evidencePopUp() const { return m_evidence; }

protected:
    void widgetDidOpen() override;

private:
    SourceRelation *m_sourceRelation = nullptr;
    QPointer<QComboBox> m_quality;
    QPointer<QComboBox> m_information;
    QPointer<QComboBox> m_evidence;
};

// The notes of one note container (a citation): a list of the notes, the text of the chosen one,
// and buttons to add and delete notes.
class NotesWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit NotesWidget(NoteContainer *noteContainer, QObject *parent = nullptr);
    ~NotesWidget() override;
    NoteContainer *noteContainer() const { return m_noteContainer; }
    QListWidget *notesList() const { return m_list; }
    QPlainTextEdit *textView() const { return m_textView; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *deleteButton() const { return m_deleteButton; }

    void addNote();
    // Deletes the last of the chosen notes.
    void deleteNote();

protected:
    void widgetDidOpen() override;

private:
    void reloadNotes();
    void showSelectedNote();

    NoteContainer *m_noteContainer = nullptr;
    QPointer<QListWidget> m_list;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_deleteButton;
    class ObjectsChangeObserver *m_observer = nullptr;
};

// The citations of one source container: the list, a button adding citations of sources chosen in
// the source picker (one picker at a time), and a double click handing back the chosen citation.
class SourceRelationsWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit SourceRelationsWidget(SourceContainer *sourceContainer, QObject *parent = nullptr);
    ~SourceRelationsWidget() override;
    SourceContainer *sourceContainer() const { return m_sourceContainer; }
    QListWidget *tableView() const { return m_tableView; }
    QPushButton *addButton() const { return m_addButton; }
    BaseFloatingWidget *currentSourceSelectionWidget() const { return m_currentSourceSelectionWidget; }
    // The last chosen citation, or none.
    SourceRelation *selectedSourceRelation() const;

    void addSource(QWidget *sender);
    void tableViewDoubleClicked();

protected:
    void widgetDidOpen() override;

private:
    void reloadSourceRelations();
    void sourceSelectionWidgetDidCommit(BaseFloatingWidget *widget);

    SourceContainer *m_sourceContainer = nullptr;
    QPointer<QListWidget> m_tableView;
    QPointer<QPushButton> m_addButton;
    QPointer<BaseFloatingWidget> m_currentSourceSelectionWidget;
    class ObjectsChangeObserver *m_observer = nullptr;
};

// The reference numbers of one record (a person's own and ancestral file numbers), bound to its keys.
class ReferenceNumbersWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit ReferenceNumbersWidget(BaseObject *object, QObject *parent = nullptr);
    ~ReferenceNumbersWidget() override;
    BaseObject *object() const { return m_object; }
    QList<QLineEdit *> fields() const;

protected:
    void widgetDidOpen() override;

private:
    BaseObject *m_object = nullptr;
    QList<QPointer<QLineEdit>> m_fields;
};
