#pragma once

#include "app/EditSheets/BaseLargeTitleContentSubView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"
#include "app/FunctionPanes/Edit/EditSheetTwoFormColumnsContentSubView.h"

#include <QPointer>

class BaseFloatingWidget;
class BaseObject;
class LightBorderedDateCheckTextField;
class ObjectsChangeObserver;
class QPushButton;
class ToDo;

// The to-do's title, or the untitled text.
class EditToDoSheetPane_TitleContentView : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    EditToDoSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    void teardown() override;

private:
    ToDo *m_toDo = nullptr;
    QPointer<ObjectsChangeObserver> m_observer;
};

// Title and due date of the to-do on the left, status, priority and type on the right. The due date
// reaches the to-do while it is typed whenever the text so far is a date (or empty), so a half-typed
// date never lands in the database; the text as it stands is written when editing ends.
class EditToDoSheetPane_InformationContentView : public EditSheetTwoFormColumnsContentSubView
{
    Q_OBJECT
public:
    EditToDoSheetPane_InformationContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    qint64 numberOfControlRows() override { return 3; }
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;
    void teardown() override;

    LightBorderedDateCheckTextField *dueDateField() const;

private:
    void dueDateEdited(const QString &text);

    ToDo *m_toDo = nullptr;
};

// The records the to-do is assigned to; opened, added through the picker and removed per row.
class EditToDoSheetPane_ToDoObjectsContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    EditToDoSheetPane_ToDoObjectsContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);

    const QList<BaseObject *> &toDoObjects() const { return m_toDoObjects; }
    QPushButton *addObjectButton() const { return m_addObjectButton; }
    BaseFloatingWidget *openWidget() const { return m_openWidget; }

    qint64 numberOfRows() override { return m_toDoObjects.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    void rowHasBeenDoubleClicked(const QVariant &object) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    void buildButtons() override;
    QString title() const override;
    QString countDisplayString() const override;
    QString placeholderStringForEmptyList() override;
    ManagedObjectContext *managedObjectContext() const override;
    void teardown() override;

    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;

    void addObjectToToDo(QWidget *attachTo);
    void addObjectToToDoWidgetDidCommit(BaseFloatingWidget *widget);
    void edit(BaseObject *object);
    void remove(BaseObject *object);

protected:
    void updateRows() override;

private:
    ToDo *m_toDo = nullptr;
    QList<BaseObject *> m_toDoObjects;
    QPointer<QPushButton> m_addObjectButton;
    QPointer<BaseFloatingWidget> m_openWidget;
};
