/*
 * Holds one to-do's title, due date, note, status, priority and type as named attributes of its
 * BaseObject, so the class has no fields of its own. Each setter writes under the key its getter
 * reads, and a changed key must change in both.
 */
#pragma once

#include "BaseObject.h"

class ToDoRelation;

class ToDo : public BaseObject
{
public:
    QString title() const { return attributeValue(QStringLiteral("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(QStringLiteral("title"), value); }
    QString dueDate() const { return attributeValue(QStringLiteral("dueDate")).toString(); }
    void setDueDate(const QString &value) { setAttributeValue(QStringLiteral("dueDate"), value); }
    QString note() const { return attributeValue(QStringLiteral("note")).toString(); }
    void setNote(const QString &value) { setAttributeValue(QStringLiteral("note"), value); }
    /* The conversion gives 0 for a value that is no number, so such a status can't be told from a
       stored 0. */
    int status() const { return attributeValue(QStringLiteral("status")).toInt(); }
    void setStatus(int value) { setAttributeValue(QStringLiteral("status"), value); }
    int priority() const { return attributeValue(QStringLiteral("priority")).toInt(); }
    void setPriority(int value) { setAttributeValue(QStringLiteral("priority"), value); }
    int type() const { return attributeValue(QStringLiteral("type")).toInt(); }
    void setType(int value) { setAttributeValue(QStringLiteral("type"), value); }
    QList<ToDoRelation *> toDoRelations() const;

    static void registerDerivedKeys();
};
