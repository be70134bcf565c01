#pragma once

class BaseFloatingWidget;
class Person;

// Told by the popover of a person's oldest known ancestors when the user confirms one; the popover
// closes itself afterwards. The popover is made by its class name "OldestAncestorsWidget", with base
// BaseFloatingWidget and the constructor (person, delegate); it does not own the delegate.
class OldestAncestorsWidgetDelegateProtocol
{
public:
    virtual ~OldestAncestorsWidgetDelegateProtocol() = default;

    virtual void oldestAncestorsWidgetDidSelectPerson(BaseFloatingWidget *widget, Person *person) = 0;
};
