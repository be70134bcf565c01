#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class BaseObject;

// What a slideshow shows, apart from how it looks: the objects in their order, the one shown, and
// the advance timer that moves on to the next. The show starts running at the first object and
// pauses by itself at the last one; a step by hand gives the new object a full interval.
class SlideshowController : public QObject
{
    Q_OBJECT
public:
    enum SortingOrder { SortByDate = 0, SortByDescription = 1, SortRandomly = 2 };

    explicit SlideshowController(QObject *parent = nullptr);
    ~SlideshowController() override;

    double secondsToNextObject() const { return m_secondsToNextObject; }
    void setSecondsToNextObject(double seconds);
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    // The random order comes from this seed when one is set (tests), else from a fresh one.
    void setRandomSeed(quint32 seed) { m_randomSeed = seed; }

    // objects in the order the sorting order gives (any other order keeps them as given).
    static QList<BaseObject *> sortedObjects(
        const QList<BaseObject *> &objects, int sortingOrder, std::optional<quint32> randomSeed = {});

    // Sorts the objects, shows the first and starts the advance.
    void setObjects(const QList<BaseObject *> &objects);
    const QList<BaseObject *> &objects() const { return m_objects; }
    // Objects that went (deleted from the database) leave the show; the one shown stays current
    // when it is still there.
    void removeObjects(const QList<BaseObject *> &objects);

    int currentObjectIndex() const { return m_currentObjectIndex; }
    // The object at the index; an index past either end is brought back to the nearest end, and
    // then there is no object.
    BaseObject *objectForCurrentIndex();
    // The object on screen.
    BaseObject *currentObject() const { return m_currentObject; }

    bool canShowNextObject() const { return m_currentObjectIndex + 1 < m_objects.size(); }
    bool canShowPreviousObject() const { return m_currentObjectIndex > 0; }
    bool isPaused() const { return !m_nextObjectTimer; }
    // Until the advance moves on; -1 while paused.
    int millisecondsToNextObject() const
    {
        return m_nextObjectTimer ? m_nextObjectTimer->remainingTime() : -1;
    }

    // Each answers whether an object was shown.
    bool showNextObject();
    bool showPreviousObject();
    bool showFirstObject();
    void startNextObjectTimer();
    void stopNextObjectTimer();
    // The play/pause button: pauses a running show, resumes a paused one, and starts over from the
    // first object when paused at the last.
    void playPause();

signals:
    // A new object is to be shown (the same object again when the show starts over with one).
    void objectShown(BaseObject *object);
    // The index, the paused state or the objects changed: counters and buttons follow.
    void stateChanged();

private:
    bool showObject(BaseObject *object);
    void restartRunningTimer();

    QList<BaseObject *> m_objects;
    int m_currentObjectIndex = -1;
    BaseObject *m_currentObject = nullptr;
    double m_secondsToNextObject = 4;
    int m_sortingOrder = SortByDate;
    std::optional<quint32> m_randomSeed;
    QPointer<QTimer> m_nextObjectTimer;
};
