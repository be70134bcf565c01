#pragma once

#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"
#include "app/EditSheets/BaseLargeTitleContentSubView.h"

#include <QPointer>

class Event;
class LightBorderedPopUpButton;
class ManagedObject;
class ObjectsChangeObserver;

// The large title of an event or fact editor: the object's description, redrawn when its type, date
// or value changes; the object's pictures beside it.
class BaseEventTitleContentView : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    BaseEventTitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    // Whose it is: the person's or the family's name.
    QString subTitle() const override;
    ManagedObject *objectForMedia() const override;
    void teardown() override;

protected:
    // Shown while the object has neither type nor date nor value.
    virtual QString untitledText() const = 0;

private:
    ManagedObject *m_object = nullptr;
    QPointer<ObjectsChangeObserver> m_observer;
};

class EditPersonEventSheetPane_TitleContentView : public BaseEventTitleContentView
{
    Q_OBJECT
public:
    using BaseEventTitleContentView::BaseEventTitleContentView;

protected:
    QString untitledText() const override;
};

class EditFamilyEventSheetPane_TitleContentView : public BaseEventTitleContentView
{
    Q_OBJECT
public:
    using BaseEventTitleContentView::BaseEventTitleContentView;

protected:
    QString untitledText() const override;
};

class EditPersonFactSheetPane_TitleContentView : public BaseEventTitleContentView
{
    Q_OBJECT
public:
    using BaseEventTitleContentView::BaseEventTitleContentView;

protected:
    QString untitledText() const override;
};

// The form of an event or fact: labels at their natural width on the left, controls beside them,
// half the editor wide; row 0 chooses the object's type from the enabled types of its kind, with an
// item that opens the management of those types (not in a read-only database).
class BaseConclusionPropertiesContentView : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    BaseConclusionPropertiesContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);

    // The kind of type ("ConclusionPersonEventType" …) and the editor's text table.
    virtual QString conclusionTypeEntityName() const = 0;
    virtual QString textTable() const = 0;

    ManagedObject *object() const { return m_object; }
    ManagedObjectContext *managedObjectContext() const override;
    LightBorderedPopUpButton *typePopUp() const;

    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 numberOfControlColumns() override { return 2; }
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override;
    float percentageWidthOfColumn(qint64 column, qint64 width) override;

    void typePopUpDidChange(int index);
    void editEventTypes();
    void teardown() override;

protected:
    // After the object's type changed (also by undo): the pop-up shows the new one.
    virtual void conclusionTypeDidChange();
    QWidget *labelForKey(const char *labelKey);
    LightBorderedPopUpButton *makeTypePopUp();
    // The manage item's title; empty for the standard one.
    virtual QString editTypesLabel() const { return QString(); }

private:
    void selectCurrentType(LightBorderedPopUpButton *popUp);

    ManagedObject *m_object = nullptr;
    QPointer<ObjectsChangeObserver> m_typeObserver;
};

// The form of a person or family event: type, date, description, address, agency and cause, and for
// a temple ordinance the temple and the status, rows that come and go with the type.
class BaseEventPropertiesContentView : public BaseConclusionPropertiesContentView
{
    Q_OBJECT
public:
    BaseEventPropertiesContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    Event *event() const { return m_event; }

    qint64 numberOfControlRows() override;
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;
    void teardown() override;

protected:
    // A new type may add or take away the temple rows and changes the statuses offered.
    void conclusionTypeDidChange() override { rebuildControls(); }

private:
    Event *m_event = nullptr;
};

class EditPersonEventSheetPane_EventPropertiesContentView : public BaseEventPropertiesContentView
{
    Q_OBJECT
public:
    using BaseEventPropertiesContentView::BaseEventPropertiesContentView;
    QString title() const override;
    QString conclusionTypeEntityName() const override;
    QString textTable() const override;
};

class EditFamilyEventSheetPane_EventPropertiesContentView : public BaseEventPropertiesContentView
{
    Q_OBJECT
public:
    using BaseEventPropertiesContentView::BaseEventPropertiesContentView;
    QString title() const override;
    QString conclusionTypeEntityName() const override;
    QString textTable() const override;
};

// The form of a fact: its type and its value, written with every keystroke.
class EditPersonFactSheetPane_FactPropertiesContentView : public BaseConclusionPropertiesContentView
{
    Q_OBJECT
public:
    using BaseConclusionPropertiesContentView::BaseConclusionPropertiesContentView;
    QString title() const override;
    QString conclusionTypeEntityName() const override;
    QString textTable() const override;

    qint64 numberOfControlRows() override { return 2; }
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;

protected:
    QString editTypesLabel() const override;
};
