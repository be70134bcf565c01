#pragma once

class ManagedObject;
class QObject;

// Told when the user clicks a person or an event on a mini timeline.
class MiniTimelineViewDelegate
{
public:
    virtual ~MiniTimelineViewDelegate() = default;
    // object is a Person or another record (an event); view is the MiniTimelineView.
    virtual void miniTimelineViewDidClickOnObject(QObject *view, ManagedObject *object)
    {
        (void)view;
        (void)object;
    }
};
