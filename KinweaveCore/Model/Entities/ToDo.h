#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

class ToDoRelation;

class ToDo : public BaseObject
{
public:
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("ToDo", "title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ToDo", "title"), value); }
    QString dueDate() const { return attributeValue(KW_ATTRIBUTE_INDEX("ToDo", "dueDate")).toString(); }
    void setDueDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ToDo", "dueDate"), value); }
    QString note() const { return attributeValue(KW_ATTRIBUTE_INDEX("ToDo", "note")).toString(); }
    void setNote(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ToDo", "note"), value); }
    int status() const { return attributeValue(KW_ATTRIBUTE_INDEX("ToDo", "status")).toInt(); }
    void setStatus(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ToDo", "status"), value); }
    int priority() const { return attributeValue(KW_ATTRIBUTE_INDEX("ToDo", "priority")).toInt(); }
    void setPriority(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ToDo", "priority"), value); }
    int type() const { return attributeValue(KW_ATTRIBUTE_INDEX("ToDo", "type")).toInt(); }
    void setType(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ToDo", "type"), value); }
    QList<ToDoRelation *> toDoRelations() const;

    static void registerDerivedKeys();
};
