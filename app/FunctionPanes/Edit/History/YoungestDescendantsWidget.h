/*
 * Declares the descendants' variant of the family line widget, which adds the delegate and the
 * call to it and leaves the rest to its base class.
 */
#pragma once

#include "app/FunctionPanes/Edit/History/FamilyLineEndsWidget.h"

class YoungestDescendantsWidgetDelegateProtocol;

// A person's youngest known descendants, those without known children, by generation.
class YoungestDescendantsWidget : public FamilyLineEndsWidget
{
    Q_OBJECT
public:
    YoungestDescendantsWidget(Person *person, YoungestDescendantsWidgetDelegateProtocol *delegate = nullptr,
        QObject *parent = nullptr);

    YoungestDescendantsWidgetDelegateProtocol *youngestDescendantsWidgetDelegate() const
    {
        return m_delegate;
    }
    void setYoungestDescendantsWidgetDelegate(YoungestDescendantsWidgetDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }

protected:
    void tellDelegateOfPerson(Person *person) override;

private:
    // Not owned; null is allowed, and the choice is then reported to nobody.
    YoungestDescendantsWidgetDelegateProtocol *m_delegate = nullptr;
};
