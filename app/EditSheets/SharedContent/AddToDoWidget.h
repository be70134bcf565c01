#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

class BaseObject;
class ManagedObject;
#include "app/Controls/DateCheckTextField.h"
class ManagedObjectContext;
class ToDo;

// Attaches a to-do to objects: a new one from the small form, or an existing one from the list of
// every to-do of the database. Committing closes it.
class AddToDoWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    AddToDoWidget(
        ManagedObjectContext *context, const QList<BaseObject *> &objectsForToDo, QObject *parent = nullptr);
    // As a pane's to-do button makes it by name: the records among the objects get the to-do.
    AddToDoWidget(ManagedObjectContext *context, const QList<ManagedObject *> &objectsForToDo);

    QLineEdit *titleTextField() const { return m_titleTextField; }
    QLineEdit *dateTextField() const;
    QComboBox *priorityPopUpButton() const { return m_priorityPopUpButton; }
    QComboBox *typePopUpButton() const { return m_typePopUpButton; }
    QPlainTextEdit *noteTextView() const { return m_noteTextView; }
    QTreeWidget *toDosTableView() const { return m_toDosTableView; }
    QPushButton *addNewButton() const { return m_addNewButton; }
    QPushButton *addExistingButton() const { return m_addExistingButton; }
    // The to-do made or chosen by the last commit.
    ToDo *committedToDo() const { return m_committedToDo; }

    void addNewToDo();
    void addExistingToDo();

private:
    QPointer<ManagedObjectContext> m_context;
    QList<BaseObject *> m_objectsForToDo;
    QPointer<QLineEdit> m_titleTextField;
    QPointer<DateCheckTextField> m_dateTextField;
    QPointer<QComboBox> m_priorityPopUpButton;
    QPointer<QComboBox> m_typePopUpButton;
    QPointer<QPlainTextEdit> m_noteTextView;
    QPointer<QTreeWidget> m_toDosTableView;
    QPointer<QPushButton> m_addNewButton;
    QPointer<QPushButton> m_addExistingButton;
    ToDo *m_committedToDo = nullptr;
};
