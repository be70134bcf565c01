#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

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
    QList<ToDoRelation *> toDoRelations() const;

    static void registerDerivedKeys();
};
