/*
 * Keeps the sorted objects, the index and the advance timer of a slideshow, and reports changes by
 * signals. A step changes the index first, lets objectForCurrentIndex() bring it back into range,
 * and passes the result to showObject(), where null means that the step led past an end. The
 * timer's existence is the running state: no timer means paused. The sorting order and the seed
 * have to be set before setObjects(), as later changes do not sort again.
 */
#include "app/FunctionPanes/View/SlideshowController.h"

#include "KinweaveCore/Drawing/RandomSortedArray.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"

#include <QCollator>

#include <algorithm>

SlideshowController::SlideshowController(QObject *parent)
    : QObject(parent)
{
}

SlideshowController::~SlideshowController() = default;

void SlideshowController::setSecondsToNextObject(double seconds)
{
    // A show that advances faster than it can draw helps nobody; zero or less would spin.
    m_secondsToNextObject = std::max(seconds, 0.01);
    // Changing the interval of a running QTimer starts its wait again, so the object on screen
    // gets the full new time; 2.5 seconds become 2500 ms.
    if (m_nextObjectTimer)
        m_nextObjectTimer->setInterval(int(m_secondsToNextObject * 1000));
}

QList<BaseObject *> SlideshowController::sortedObjects(
    const QList<BaseObject *> &objects, int sortingOrder, std::optional<quint32> randomSeed)
{
    QList<BaseObject *> sorted = objects;
    switch (sortingOrder) {
    // The keys are fetched once per object instead of at each comparison, and the stable sort
    // leaves objects with equal keys in their given order. Dates 2001, none, 1999 come out as
    // none, 1999, 2001.
    case SortByDate: {
        // Objects without a date come first, as an empty date sorts before every other.
        QList<std::pair<QDateTime, BaseObject *>> keyed;
        keyed.reserve(sorted.size());
        for (BaseObject *object : sorted)
            keyed.append({object->dateForSearching(), object});
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            if (a.first.isValid() != b.first.isValid())
                return !a.first.isValid();
            return a.first < b.first;
        });
        for (qsizetype i = 0; i < keyed.size(); ++i)
            sorted[i] = keyed.at(i).second;
        break;
    }
    case SortByDescription: {
        // Compares by the rules of the user's language, not by character codes.
        QCollator collator;
        QList<std::pair<QString, BaseObject *>> keyed;
        keyed.reserve(sorted.size());
        for (BaseObject *object : sorted)
            keyed.append({object->objectDescription(), object});
        std::stable_sort(keyed.begin(), keyed.end(),
            [&collator](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
        for (qsizetype i = 0; i < keyed.size(); ++i)
            sorted[i] = keyed.at(i).second;
        break;
    }
    case SortRandomly:
        sorted = randomSeed ? randomSortedArray(sorted, *randomSeed) : randomSortedArray(sorted);
        break;
    default:
        break;
    }
    return sorted;
}

void SlideshowController::setObjects(const QList<BaseObject *> &objects)
{
    m_objects = sortedObjects(objects, m_sortingOrder, m_randomSeed);
    // One before the first, so that the step in showNextObject() lands on 0.
    m_currentObjectIndex = -1;
    m_currentObject = nullptr;
    // Nothing to show leaves the show paused rather than ticking over nothing.
    if (showNextObject())
        startNextObjectTimer();
}

void SlideshowController::removeObjects(const QList<BaseObject *> &objects)
{
    bool removedAny = false;
    for (BaseObject *object : objects) {
        const qsizetype index = m_objects.indexOf(object);
        if (index < 0)
            continue;
        m_objects.removeAt(index);
        removedAny = true;
        // Keeps the index on the same object. With A, B, C, D and C shown at 2, removing A moves
        // the index to 1; removing C as well leaves B, D, and D at 1 takes over.
        if (index < m_currentObjectIndex)
            --m_currentObjectIndex;
    }
    if (!removedAny)
        return;
    if (m_currentObject && !m_objects.contains(m_currentObject)) {
        // The object on screen went: what now stands at its place takes over.
        m_currentObject = nullptr;
        // When the last object was the one removed, the new last one follows. An empty list gives
        // -1, for which no object is found and the timer stops.
        m_currentObjectIndex = std::min<int>(m_currentObjectIndex, int(m_objects.size()) - 1);
        if (BaseObject *object = objectForCurrentIndex())
            showObject(object);
        else
            stopNextObjectTimer();
    }
    emit stateChanged();
}

BaseObject *SlideshowController::objectForCurrentIndex()
{
    // The index is corrected but null is still returned, so the caller learns that the step
    // failed. With three objects, a step from 2 to 3 ends at 2 again.
    if (m_currentObjectIndex >= m_objects.size()) {
        m_currentObjectIndex = int(m_objects.size()) - 1;
        return nullptr;
    }
    if (m_currentObjectIndex < 0) {
        m_currentObjectIndex = 0;
        return nullptr;
    }
    return m_objects.at(m_currentObjectIndex);
}

bool SlideshowController::showObject(BaseObject *object)
{
    if (!object) {
        emit stateChanged();
        return false;
    }
    m_currentObject = object;
    emit objectShown(object);
    emit stateChanged();
    return true;
}

void SlideshowController::restartRunningTimer()
{
    if (m_nextObjectTimer)
        startNextObjectTimer();
}

bool SlideshowController::showNextObject()
{
    ++m_currentObjectIndex;
    const bool shown = showObject(objectForCurrentIndex());
    // Running out of objects is what pauses the show at its end. showPreviousObject() differs: a
    // failed step back leaves a running timer alone.
    if (!shown)
        stopNextObjectTimer();
    else
        restartRunningTimer();
    return shown;
}

bool SlideshowController::showPreviousObject()
{
    --m_currentObjectIndex;
    const bool shown = showObject(objectForCurrentIndex());
    if (shown)
        restartRunningTimer();
    return shown;
}

bool SlideshowController::showFirstObject()
{
    m_currentObjectIndex = 0;
    const bool shown = showObject(objectForCurrentIndex());
    if (shown)
        restartRunningTimer();
    return shown;
}

void SlideshowController::startNextObjectTimer()
{
    // Ensures a single timer. A restart therefore passes through the paused state, and
    // stateChanged is emitted for both the stop and the start.
    stopNextObjectTimer();
    auto *timer = new QTimer(this);
    // Every picture gets its whole time, not a few per cent less.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(int(m_secondsToNextObject * 1000));
    connect(timer, &QTimer::timeout, this, [this] { showNextObject(); });
    timer->start();
    m_nextObjectTimer = timer;
    emit stateChanged();
}

void SlideshowController::stopNextObjectTimer()
{
    if (!m_nextObjectTimer)
        return;
    m_nextObjectTimer->stop();
    // The stop may come from this timer's own timeout, by way of showNextObject(), so it must not
    // be deleted on the spot.
    m_nextObjectTimer->deleteLater();
    m_nextObjectTimer = nullptr;
    emit stateChanged();
}

void SlideshowController::playPause()
{
    if (!isPaused()) {
        stopNextObjectTimer();
        return;
    }
    // Paused at the last object, the show goes back to the first. That step starts no timer, as
    // none is running, so it is started below.
    if (!canShowNextObject())
        showFirstObject();
    startNextObjectTimer();
}
