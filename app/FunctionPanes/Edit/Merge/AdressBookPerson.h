#pragma once

#include <QString>

#include <optional>

class ManagedObjectContext;
class Person;
struct VCardContact;

// One contact offered for import: its names, its birthday as a date text, and whether the user
// ticked it.
class AdressBookPerson
{
public:
    // None for a contact without a first or a last name.
    static std::optional<AdressBookPerson> fromContact(const VCardContact &contact);

    bool import = false;
    QString firstName;
    QString lastName;
    // In the user's date format; empty without a birthday.
    QString birthDay;
    // Contacts say nothing of it: unknown.
    int gender = 2;

    Person *createDatabasePersonInContext(ManagedObjectContext *context) const;
};
