#pragma once

class Person;

// What a pane holding the inline person context is told when the user clicks a person in it.
class SharedSubView_PersonContextProtocol
{
public:
    virtual ~SharedSubView_PersonContextProtocol() = default;
    virtual void sharedSubViewPersonContextViewDidSelectPerson(Person *person) = 0;
};
