#pragma once

class BaseFloatingWidget;
class Person;

// Told by the popover of a person's youngest known descendants when the user confirms one; the
// popover closes itself afterwards. The popover is made by its class name
// "YoungestDescendantsWidget", with base BaseFloatingWidget and the constructor (person, delegate);
// it does not own the delegate.
class YoungestDescendantsWidgetDelegateProtocol
{
public:
    virtual ~YoungestDescendantsWidgetDelegateProtocol() = default;

    virtual void youngestDescendantsWidgetDidSelectPerson(BaseFloatingWidget *widget, Person *person) = 0;
};
