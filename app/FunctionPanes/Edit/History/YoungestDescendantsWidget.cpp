/*
 * Binds the family line widget to the descendants' direction, registers it for creation by class
 * name from a person and a delegate, and passes the chosen person on to that delegate if one is
 * set.
 */
#include "app/FunctionPanes/Edit/History/YoungestDescendantsWidget.h"

#include "app/FunctionPanes/Edit/History/YoungestDescendantsWidgetDelegateProtocol.h"

#include "platform/ClassRegistry.h"

KW_REGISTER_CLASS(
    YoungestDescendantsWidget, BaseFloatingWidget, Person *, YoungestDescendantsWidgetDelegateProtocol *)

YoungestDescendantsWidget::YoungestDescendantsWidget(
    Person *person, YoungestDescendantsWidgetDelegateProtocol *delegate, QObject *parent)
    : FamilyLineEndsWidget(person, Direction::Descendants, parent)
    , m_delegate(delegate)
{
}

void YoungestDescendantsWidget::tellDelegateOfPerson(Person *person)
{
    if (m_delegate)
        m_delegate->youngestDescendantsWidgetDidSelectPerson(this, person);
}
