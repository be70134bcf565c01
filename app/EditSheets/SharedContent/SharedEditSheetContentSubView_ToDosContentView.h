#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QPointer>

class AddToDoWidget;
class BaseObject;
class ObjectsChangeObserver;
#include <QMessageBox>
class QPushButton;
class ToDo;

// The to-dos assigned to the root object: status, priority, title and due date; a new or existing
// to-do through the add popover; per row edit, status and priority, detach and delete.
class SharedEditSheetContentSubView_ToDosContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_ToDosContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_ToDosContentView() override;

    const QList<ToDo *> &allToDos() const { return m_allToDos; }
    QPushButton *addToDoButton() const { return m_addButton; }
    AddToDoWidget *addToDoWidget() const { return m_addToDoWidget; }
    QMessageBox *openQuestion() const { return m_openQuestion; }

    qint64 numberOfRows() override { return m_allToDos.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void rowHasBeenDoubleClicked(const QVariant &object) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    void placeholderTextHasBeenClicked() override;
    void buildButtons() override;
    QString title() const override;
    QString countDisplayString() const override;
    QString placeholderStringForEmptyList() override;
    void teardown() override;

    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;

    void addToDo(QWidget *sender);
    void editToDo(ToDo *toDo);
    // Deletes the to-do from the whole database, after the question.
    void removeToDo(ToDo *toDo);
    void removeToDoFromObject(ToDo *toDo);

protected:
    void updateRows() override;

private:
    BaseObject *m_objectForToDos = nullptr;
    QList<ToDo *> m_allToDos;
    QPointer<QPushButton> m_addButton;
    QPointer<AddToDoWidget> m_addToDoWidget;
    QPointer<QMessageBox> m_openQuestion;
};
