#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

#include <QImage>

class ToDoRelation;

class ToDo : public BaseObject
{
public:
    KW_ENTITY(ToDo)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QString dueDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("dueDate")).toString(); }
    void setDueDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("dueDate"), value); }
    QString note() const { return attributeValue(KW_ATTRIBUTE_INDEX("note")).toString(); }
    void setNote(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("note"), value); }
    int status() const { return attributeValue(KW_ATTRIBUTE_INDEX("status")).toInt(); }
    void setStatus(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("status"), value); }
    int priority() const { return attributeValue(KW_ATTRIBUTE_INDEX("priority")).toInt(); }
    void setPriority(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("priority"), value); }
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("type")).toInt(); }
    void setType(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("type"), value); }
    // The title, or the untitled text for a to-do without one; also its description.
    QString titleOrUnnamedString() const;
    QString objectDescription() const override { return titleOrUnnamedString(); }
    // No title, due date or note, and assigned to nothing.
    bool isEmpty() const override;
    QList<ToDoRelation *> toDoRelations() const;
    // Assigns the objects not yet assigned (objects of other databases are left out).
    void addObjectsToToDo(const QList<BaseObject *> &objects);
    // Ends the assignment of object; the to-do stays.
    void removeObjectFromToDo(BaseObject *object);
    QList<BaseObject *> objectsInToDo() const;

    // The texts and icons of the codes of "type", "priority" and "status": an empty text (a null
    // icon) past the last code (ToDoCodes.cpp).
    static QString localizedToDoTypeForType(int type);
    static QString localizedToDoTypeForPriority(int priority);
    static QString localizedToDoStatusForStatus(int status);
    static QImage iconForStatus(int status);
    static QImage iconForPriority(int priority);

    static void registerDerivedKeys();
};
