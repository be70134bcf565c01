/*
 * Works out which persons a GEDCOM export takes along for each chosen person and its mode, and
 * turns such choices into JSON and back. An entry computes its persons anew on each call, so
 * changes to families show up in the next result. The three wide modes share one graph walk and
 * differ only in the families they follow and the members they take. Merging and storing both pass
 * over null entries and persons no longer alive.
 */
#include "app/FunctionPanes/Publish/ExportGEDCOM/ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Both keys belong to the stored format. A selection saved under another mode key would lose its
// modes, since a missing mode reads as 0.
constexpr char kPersonID[] = "personID";
constexpr char kExportMode[] = "exportMode";

// From the person, the persons that the families a reached person is in (by the families it
// chooses) give (by the persons it chooses), until nothing new is reached. A person reached
// before is not followed again, so every traversal ends.
template<class Families, class Members>
void collect(Person *start, QSet<Person *> &set, Families families, Members members)
{
    if (!start || !start->isAlive())
        return;
    QList<Person *> pending;
    // A start already in the set adds nothing, not even its relatives. Persons in a set reused
    // across calls thus act as a border that the walk does not cross.
    if (!set.contains(start)) {
        set.insert(start);
        pending.append(start);
    }
    while (!pending.isEmpty()) {
        Person *person = pending.takeLast();
        for (Family *family : families(person)) {
            for (Person *other : members(family)) {
                if (other && !set.contains(other)) {
                    set.insert(other);
                    pending.append(other);
                }
            }
        }
    }
}

} // namespace

using SelectedPerson = ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson;

SelectedPerson::ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson(Person *person)
    : m_person(person)
{
}

SelectedPerson::Pointer SelectedPerson::make(Person *person, int exportMode)
{
    auto entry = std::make_shared<SelectedPerson>(person);
    entry->m_exportMode = exportMode;
    return entry;
}

Person *SelectedPerson::person() const
{
    return m_person && m_person->isAlive() ? m_person : nullptr;
}

void SelectedPerson::setExportMode(int mode)
{
    if (mode == m_exportMode)
        return;
    m_exportMode = mode;
    emit exportModeChanged();
}

QList<Person *> SelectedPerson::personsToExport() const
{
    Person *me = person();
    if (!me)
        return {};
    QSet<Person *> set;
    switch (m_exportMode) {
    case 0:
        return {me};
    case 1:
        // Needed for somebody who is a parent in no family: the loop then adds nobody, yet the
        // entry must still give the person itself.
        set.insert(me);
        for (Family *family : me->familiesWithPersonAsParent()) {
            for (Person *member : family->allPersonsInFamily())
                set.insert(member);
        }
        break;
    case 2:
        collectAllConnectedPersonsFromPerson(me, set);
        break;
    case 3:
        collectAllAncestorPersonsFromPerson(me, set);
        break;
    case 4:
        collectAllDescendantPersonsFromPerson(me, set);
        break;
    default:
        return {};
    }
    // Mode 1 inserts family members unchecked, so a null among them is taken out here; collect
    // leaves nulls out by itself.
    set.remove(nullptr);
    return QList<Person *>(set.cbegin(), set.cend());
}

void SelectedPerson::collectAllConnectedPersonsFromPerson(Person *person, QSet<Person *> &set)
{
    // Families count whether the person is parent or child in them, so the walk crosses marriages:
    // a partner's parents and siblings are reached too.
    collect(
        person, set, [](Person *p) { return p->familiesWithPerson(); },
        [](Family *f) { return f->allPersonsInFamily(); });
}

void SelectedPerson::collectAllAncestorPersonsFromPerson(Person *person, QSet<Person *> &set)
{
    // Only the parents are taken from each family, so siblings, aunts and uncles are not followed.
    collect(
        person, set, [](Person *p) { return p->familiesWithPersonAsChild(); },
        [](Family *f) { return f->allParentsInFamily(); });
}

void SelectedPerson::collectAllDescendantPersonsFromPerson(Person *person, QSet<Person *> &set)
{
    collect(
        person, set, [](Person *p) { return p->familiesWithPersonAsParent(); },
        [](Family *f) { return f->allChildsInFamily(); });
}

QList<Person *> SelectedPerson::personsToExportFromSelectedPersons(const List &selection)
{
    QList<Person *> persons;
    QSet<Person *> seen;
    for (const Pointer &entry : selection) {
        if (!entry)
            continue;
        for (Person *person : entry->personsToExport()) {
            // Entries may overlap: if one gives A and B and the next B and C, the result is A, B
            // and C, with B kept where it first appeared.
            if (!seen.contains(person)) {
                seen.insert(person);
                persons.append(person);
            }
        }
    }
    return persons;
}

QByteArray SelectedPerson::dataFromSelectedPersons(const List &selection)
{
    QJsonArray entries;
    for (const Pointer &entry : selection) {
        Person *person = entry ? entry->person() : nullptr;
        ManagedObjectContext *context = person ? person->managedObjectContext() : nullptr;
        if (!context)
            continue;
        QJsonObject object;
        object.insert(QLatin1String(kPersonID), context->idForObject(person));
        object.insert(QLatin1String(kExportMode), entry->exportMode());
        entries.append(object);
    }
    return QJsonDocument(entries).toJson(QJsonDocument::Compact);
}

SelectedPerson::List SelectedPerson::selectedPersonsFromData(
    const QByteArray &data, ManagedObjectContext *context, bool *ok)
{
    if (ok)
        *ok = false;
    if (data.isEmpty() || !context)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    // Set before the entries are looked at: an empty array, or one whose persons are all gone,
    // gives an empty list with *ok true.
    if (ok)
        *ok = true;
    List selection;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        auto *person =
            dynamic_cast<Person *>(context->objectForID(object.value(QLatin1String(kPersonID)).toString()));
        if (!person || !person->isAlive())
            continue;
        // A missing or non-numeric mode reads as 0, the person alone. An unknown number such as 9
        // is kept and exports nobody.
        selection.append(make(person, object.value(QLatin1String(kExportMode)).toInt()));
    }
    return selection;
}
