#pragma once

#include <QList>
#include <QString>

#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "KinweaveCore/Model/SortDescriptor.h"

// What to fetch: the objects of an entity (and its subentities), narrowed by a predicate and
// ordered by sort descriptors. Everything is in memory, so fetches never touch the store.
struct FetchRequest
{
    FetchRequest() = default;
    explicit FetchRequest(const QString &entity)
        : entityName(entity)
    {
    }

    QString entityName;
    Predicate predicate; // a null predicate matches every object
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0; // 0: no limit
    bool includesSubentities = true;
};
