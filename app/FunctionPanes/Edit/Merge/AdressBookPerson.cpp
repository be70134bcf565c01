/*
 * Turns a vCard contact into an entry of the import list, and such an entry into a new person of
 * the database.
 */
#include "app/FunctionPanes/Edit/Merge/AdressBookPerson.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/VCardReader.h"

// One name is enough: a contact is refused only when both are blank after trimming.
std::optional<AdressBookPerson> AdressBookPerson::fromContact(const VCardContact &contact)
{
    if (contact.firstName.trimmed().isEmpty() && contact.lastName.trimmed().isEmpty())
        return std::nullopt;
    AdressBookPerson person;
    person.firstName = contact.firstName.trimmed();
    person.lastName = contact.lastName.trimmed();
    // A full date wins over a bare year; with just the year 1950 known the text is "1950", and
    // with neither it stays empty.
    if (contact.birthday.isValid())
        person.birthDay = DateParser::stringFromDateInDefaultFormat(contact.birthday);
    else if (contact.birthYear > 0)
        person.birthDay = QString::number(contact.birthYear);
    return person;
}

Person *AdressBookPerson::createDatabasePersonInContext(ManagedObjectContext *context) const
{
    if (!context)
        return nullptr;
    Person *person = context->createNewPerson();
    person->setFirstName(firstName);
    person->setLastName(lastName);
    person->setGender(gender);
    // A contact without a birthday gets no birth event at all.
    if (!birthDay.isEmpty())
        person->setBirthDate(birthDay);
    return person;
}
