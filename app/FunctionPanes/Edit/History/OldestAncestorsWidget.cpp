/*
 * Binds the family line widget to the ancestors' direction, registers it for creation by class
 * name from a person and a delegate, and passes the chosen person on to that delegate if one is
 * set.
 */
#include "app/FunctionPanes/Edit/History/OldestAncestorsWidget.h"

#include "app/FunctionPanes/Edit/History/OldestAncestorsWidgetDelegateProtocol.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(
    OldestAncestorsWidget, BaseFloatingWidget, Person *, OldestAncestorsWidgetDelegateProtocol *)

OldestAncestorsWidget::OldestAncestorsWidget(
    Person *person, OldestAncestorsWidgetDelegateProtocol *delegate, QObject *parent)
    : FamilyLineEndsWidget(person, Direction::Ancestors, parent)
    , m_delegate(delegate)
{
}

void OldestAncestorsWidget::tellDelegateOfPerson(Person *person)
{
    if (m_delegate)
        m_delegate->oldestAncestorsWidgetDidSelectPerson(this, person);
}
