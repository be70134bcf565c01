#pragma once

#include <QList>
#include <QRandomGenerator>

#include <algorithm>

// The items in a random order, each once. The generator decides the order, so a fixed seed gives
// the same order every time; without one the system's generator is used.
template<class T>
QList<T> randomSortedArray(QList<T> items, QRandomGenerator &generator)
{
    // Fisher–Yates, drawing from the given generator.
    for (qsizetype i = items.size() - 1; i > 0; --i)
        items.swapItemsAt(i, qsizetype(generator.bounded(quint64(i) + 1)));
    return items;
}

template<class T>
QList<T> randomSortedArray(QList<T> items)
{
    return randomSortedArray(std::move(items), *QRandomGenerator::global());
}

template<class T>
QList<T> randomSortedArray(QList<T> items, quint32 seed)
{
    QRandomGenerator generator(seed);
    return randomSortedArray(std::move(items), generator);
}
