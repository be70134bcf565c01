#pragma once

class BaseFloatingWidget;

// What a popover widget tells its delegate; every operation is optional (does nothing by default).
class BaseFloatingWidgetDelegate
{
public:
    virtual ~BaseFloatingWidgetDelegate() = default;

    virtual void widgetWillOpen(BaseFloatingWidget *) { }
    virtual void widgetWillClose(BaseFloatingWidget *) { }
    virtual void widgetDidClose(BaseFloatingWidget *) { }
};
