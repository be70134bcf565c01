#pragma once
// Placeholder until the sorting code lands.
#include <QList>
#include <QString>
class ManagedObject;
class SortDescriptor
{
public:
    SortDescriptor(const QString &key, bool ascending = true) : key(key), ascending(ascending) {}
    QString key;
    bool ascending;
    static void sortObjects(QList<ManagedObject *> &, const QList<SortDescriptor> &) {}
};
