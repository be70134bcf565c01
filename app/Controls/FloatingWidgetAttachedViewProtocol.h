#pragma once

class BaseFloatingWidget;

// Adopted by views that show whether a popover widget hangs from them (the bar buttons draw
// themselves pressed in between). A widget shown attached to such a view sends the first message
// before its popover shows and the second when the popover starts to close.
class FloatingWidgetAttachedViewProtocol
{
public:
    virtual ~FloatingWidgetAttachedViewProtocol() = default;

    virtual void floatingWidgetDidShowAttached(BaseFloatingWidget *) { }
    virtual void floatingWidgetDidCloseAttached(BaseFloatingWidget *) { }
};
