#pragma once

#include <QList>
#include <QRect>

class ButtonBar;
class QWidget;

// Places the items a button bar was given as custom items; the bar never places them itself (nor
// shows them again after beginPopulating hid them).
class ButtonBarDelegate
{
public:
    virtual ~ButtonBarDelegate() = default;

    virtual void buttonBarWantsToLayoutCustomViews(ButtonBar *, const QList<QWidget *> &, const QRect &) { }
};
