#pragma once

class Person;
class QObject;

// Told when the user clicks a person of the database in the context popover.
class PersonContextWidgetDelegate
{
public:
    virtual ~PersonContextWidgetDelegate() = default;
    // widget is the PersonContextWidget.
    virtual void personContextWidgetDidSelectPerson(QObject *widget, Person *person)
    {
        (void)widget;
        (void)person;
    }
};
