/*
 * Declares the ancestors' variant of the family line widget, which adds the delegate and the call
 * to it and leaves the rest to its base class.
 */
#pragma once

#include "app/FunctionPanes/Edit/History/FamilyLineEndsWidget.h"

class OldestAncestorsWidgetDelegateProtocol;

// A person's oldest known ancestors, those without known parents, by generation.
class OldestAncestorsWidget : public FamilyLineEndsWidget
{
    Q_OBJECT
public:
    OldestAncestorsWidget(
        Person *person, OldestAncestorsWidgetDelegateProtocol *delegate = nullptr, QObject *parent = nullptr);

    OldestAncestorsWidgetDelegateProtocol *oldestAncestorsWidgetDelegate() const { return m_delegate; }
    void setOldestAncestorsWidgetDelegate(OldestAncestorsWidgetDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }

protected:
    void tellDelegateOfPerson(Person *person) override;

private:
    // Not owned; null is allowed, and the choice is then reported to nobody.
    OldestAncestorsWidgetDelegateProtocol *m_delegate = nullptr;
};
