#pragma once
// Placeholder until the sorting code lands.
#include <QList>
#include <QString>
class ManagedObject;
class SortDescriptor
{
public:
    enum Comparison { Compare, LocalizedCompare };
    SortDescriptor(const QString &key, bool ascending = true, Comparison c = Compare) : key(key), ascending(ascending), comparison(c) {}
    QString key;
    bool ascending;
    Comparison comparison;
    static void sortObjects(QList<ManagedObject *> &, const QList<SortDescriptor> &) {}
};
