#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

class NoteContainer;
class SourceRelation;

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
