/*
 * Translates between the service's JSON and the client's plain records, in both directions. The
 * public readers parse the bytes, check that the root they need is there, and hand each nested
 * object to small helpers that build persons, names and facts; write() runs the matching helpers
 * the other way. The helpers are lenient: a missing or mistyped member becomes an empty string,
 * zero or false, and only an unusable root, or an answer without a user id, makes a reader return
 * false. No state is kept between calls.
 */
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// A missing key or a value that is not a string gives an empty string, so callers test isEmpty()
// to learn that a member is absent.
QString str(const QJsonObject &object, QLatin1String key)
{
    return object.value(key).toString();
}

// A reference to a person: its id, from "resourceId", else from the end of "resource" ("#ID" or an
// address whose last segment is the id).
QString referencedID(const QJsonValue &value)
{
    // A value that is absent or no object becomes an empty object here, and the function then ends
    // with an empty id.
    const QJsonObject reference = value.toObject();
    const QString id = str(reference, QLatin1String("resourceId"));
    if (!id.isEmpty())
        return id;
    QString resource = str(reference, QLatin1String("resource"));
    // The query has to go before the last separator is sought, since a slash or hash inside it
    // would otherwise be taken for the start of the id.
    const qsizetype query = resource.indexOf(QLatin1Char('?'));
    if (query >= 0)
        resource.truncate(query);
    // The later of the two separators wins, and -1 from both means the whole text is the id. For
    // "/tree/persons/K1?x=2" the query is cut, the last slash is at 13 and "K1" remains; for "#K1"
    // the hash is at 0 and "K1" remains too.
    const qsizetype cut =
        std::max(resource.lastIndexOf(QLatin1Char('#')), resource.lastIndexOf(QLatin1Char('/')));
    return cut >= 0 ? resource.mid(cut + 1) : resource;
}

// Writes the id in both forms that referencedID() understands, so what is written here reads back
// as the same id.
QJsonObject reference(const QString &id)
{
    return QJsonObject {
        {QStringLiteral("resource"), QLatin1Char('#') + id}, {QStringLiteral("resourceId"), id}};
}

QList<FamilySearchFact> readFacts(const QJsonArray &facts)
{
    QList<FamilySearchFact> result;
    result.reserve(facts.size());
    for (const QJsonValue &value : facts) {
        const QJsonObject fact = value.toObject();
        FamilySearchFact f;
        f.type = str(fact, QLatin1String("type"));
        f.id = str(fact, QLatin1String("id"));
        const QJsonObject date = fact.value(QLatin1String("date")).toObject();
        f.date.original = str(date, QLatin1String("original"));
        f.date.formal = str(date, QLatin1String("formal"));
        const QJsonObject place = fact.value(QLatin1String("place")).toObject();
        f.place = str(place, QLatin1String("original"));
        f.placeDescription = str(place, QLatin1String("description"));
        // The standard place may come with several normalized texts; only the first is kept,
        // because the record has room for one.
        const QJsonArray normalized = place.value(QLatin1String("normalized")).toArray();
        if (!normalized.isEmpty())
            f.placeNormalized = str(normalized.first().toObject(), QLatin1String("value"));
        result.append(f);
    }
    return result;
}

// Empty members are left out instead of being sent as empty strings; only the type is written
// unconditionally. A fact without an id therefore goes out as a new one.
QJsonArray writeFacts(const QList<FamilySearchFact> &facts)
{
    QJsonArray result;
    for (const FamilySearchFact &f : facts) {
        QJsonObject fact {{QStringLiteral("type"), f.type}};
        if (!f.id.isEmpty())
            fact.insert(QStringLiteral("id"), f.id);
        if (!f.changeMessage.isEmpty())
            fact.insert(QStringLiteral("attribution"),
                QJsonObject {{QStringLiteral("changeMessage"), f.changeMessage}});
        if (!f.date.isEmpty()) {
            QJsonObject date;
            if (!f.date.original.isEmpty())
                date.insert(QStringLiteral("original"), f.date.original);
            if (!f.date.formal.isEmpty())
                date.insert(QStringLiteral("formal"), f.date.formal);
            fact.insert(QStringLiteral("date"), date);
        }
        // The standard place hangs on the entered text: with an empty place, neither the
        // description nor the normalized text is written.
        if (!f.place.isEmpty()) {
            QJsonObject place {{QStringLiteral("original"), f.place}};
            if (!f.placeDescription.isEmpty())
                place.insert(QStringLiteral("description"), f.placeDescription);
            // The single text is wrapped in an array of objects, the same shape from which
            // readFacts() takes its first element.
            if (!f.placeNormalized.isEmpty())
                place.insert(QStringLiteral("normalized"),
                    QJsonArray {QJsonObject {{QStringLiteral("value"), f.placeNormalized}}});
            fact.insert(QStringLiteral("place"), place);
        }
        result.append(fact);
    }
    return result;
}

// Only the first name form is read. Further forms of the same name are dropped, so writing the
// name back sends one form.
FamilySearchName readName(const QJsonObject &name)
{
    FamilySearchName n;
    n.id = str(name, QLatin1String("id"));
    n.type = str(name, QLatin1String("type"));
    n.preferred = name.value(QLatin1String("preferred")).toBool();
    const QJsonArray forms = name.value(QLatin1String("nameForms")).toArray();
    // A name without forms still keeps its id, type and preferred flag; its texts stay empty.
    if (forms.isEmpty())
        return n;
    const QJsonObject form = forms.first().toObject();
    n.fullText = str(form, QLatin1String("fullText"));
    for (const QJsonValue &value : form.value(QLatin1String("parts")).toArray()) {
        const QJsonObject part = value.toObject();
        const QString type = str(part, QLatin1String("type"));
        const QString text = str(part, QLatin1String("value"));
        // The pointer stays null for a part type not listed below, and that part is then skipped.
        QString *target = nullptr;
        if (type == QLatin1String(FamilySearchTypes::Given))
            target = &n.given;
        else if (type == QLatin1String(FamilySearchTypes::Surname))
            target = &n.surname;
        else if (type == QLatin1String(FamilySearchTypes::Prefix))
            target = &n.prefix;
        else if (type == QLatin1String(FamilySearchTypes::Suffix))
            target = &n.suffix;
        // Repeated parts of one type are joined with a space: two given parts "Ann" and "May"
        // become "Ann May". writeName() later sends them as one part, not two.
        if (target)
            *target = target->isEmpty() ? text : *target + QLatin1Char(' ') + text;
    }
    return n;
}

QJsonObject writeName(const FamilySearchName &n)
{
    QJsonArray parts;
    // The table fixes the order of the parts on output, the same order in which displayText()
    // joins them. It holds pointers into n, which outlives the loop.
    const std::pair<const char *, const QString *> named[] = {{FamilySearchTypes::Prefix, &n.prefix},
        {FamilySearchTypes::Given, &n.given}, {FamilySearchTypes::Surname, &n.surname},
        {FamilySearchTypes::Suffix, &n.suffix}};
    for (const auto &[type, text] : named) {
        if (!text->isEmpty())
            parts.append(QJsonObject {
                {QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("value"), *text}});
    }
    // The full text is sent even when the record has none of its own: given "Ann" and surname
    // "Lee" yield "Ann Lee" from displayText().
    QJsonObject form {{QStringLiteral("fullText"), n.displayText()}};
    if (!parts.isEmpty())
        form.insert(QStringLiteral("parts"), parts);
    QJsonObject name {{QStringLiteral("nameForms"), QJsonArray {form}}};
    if (!n.id.isEmpty())
        name.insert(QStringLiteral("id"), n.id);
    if (!n.changeMessage.isEmpty())
        name.insert(
            QStringLiteral("attribution"), QJsonObject {{QStringLiteral("changeMessage"), n.changeMessage}});
    if (!n.type.isEmpty())
        name.insert(QStringLiteral("type"), n.type);
    // Written for false as well, so that the flag is stated explicitly for each name.
    name.insert(QStringLiteral("preferred"), n.preferred);
    return name;
}

// An absent gender arrives here as an empty type and ends as Unknown, just as an unrecognised one
// does.
int genderFromType(const QString &type)
{
    if (type == QLatin1String(FamilySearchTypes::Male))
        return PersonFamilySearchEntry::Male;
    if (type == QLatin1String(FamilySearchTypes::Female))
        return PersonFamilySearchEntry::Female;
    return PersonFamilySearchEntry::Unknown;
}

QString typeFromGender(int gender)
{
    switch (gender) {
    case PersonFamilySearchEntry::Male:
        return QLatin1String(FamilySearchTypes::Male);
    case PersonFamilySearchEntry::Female:
        return QLatin1String(FamilySearchTypes::Female);
    // The gender is a plain int in the record, so this branch takes both Unknown (2) and values
    // outside the enum.
    default:
        return QLatin1String(FamilySearchTypes::UnknownGender);
    }
}

PersonFamilySearchEntry readPerson(const QJsonObject &person)
{
    PersonFamilySearchEntry entry;
    entry.familySearchID = str(person, QLatin1String("id"));
    entry.living = person.value(QLatin1String("living")).toBool();
    entry.gender =
        genderFromType(str(person.value(QLatin1String("gender")).toObject(), QLatin1String("type")));
    const QJsonArray names = person.value(QLatin1String("names")).toArray();
    entry.names.reserve(names.size());
    for (const QJsonValue &value : names) {
        // Names A, B (preferred), C end up as B, A, C. Should several be flagged, each is put in
        // front of the earlier ones, so the last flagged name leads the list.
        FamilySearchName name = readName(value.toObject());
        // The preferred name comes first, so that every reader finds it there.
        if (name.preferred)
            entry.names.prepend(name);
        else
            entry.names.append(name);
    }
    entry.facts = readFacts(person.value(QLatin1String("facts")).toArray());
    // The value is taken as a double, which holds whole numbers exactly up to 2^53, far above
    // present-day milliseconds since 1970. Without an attribution it becomes 0, the record's mark
    // for unknown.
    entry.modified = qint64(
        person.value(QLatin1String("attribution")).toObject().value(QLatin1String("modified")).toDouble());
    return entry;
}

QJsonObject writePerson(const PersonFamilySearchEntry &entry)
{
    QJsonObject person;
    // The id is left out for a person who has none yet, whereas living and gender are always sent,
    // gender as the unknown type if need be.
    if (!entry.familySearchID.isEmpty())
        person.insert(QStringLiteral("id"), entry.familySearchID);
    person.insert(QStringLiteral("living"), entry.living);
    person.insert(
        QStringLiteral("gender"), QJsonObject {{QStringLiteral("type"), typeFromGender(entry.gender)}});
    QJsonArray names;
    for (const FamilySearchName &name : entry.names)
        names.append(writeName(name));
    if (!names.isEmpty())
        person.insert(QStringLiteral("names"), names);
    if (!entry.facts.isEmpty())
        person.insert(QStringLiteral("facts"), writeFacts(entry.facts));
    return person;
}

} // namespace

// The result points into the document's own list: it becomes invalid when the document goes away
// or its persons change. If an id occurs twice, the first person is returned.
const PersonFamilySearchEntry *FamilySearchGedcomXDocument::personWithID(const QString &familySearchID) const
{
    for (const PersonFamilySearchEntry &person : persons) {
        if (person.familySearchID == familySearchID)
            return &person;
    }
    return nullptr;
}

namespace FamilySearchGedcomX {

// The document pointer must be valid; error may be null.
bool read(const QByteArray &json, FamilySearchGedcomXDocument *document, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (!parsed.isObject()) {
        // A root that is valid JSON but, say, an array leaves no parse error to report, so it gets
        // a text of its own.
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject root = parsed.object();
    // Everything is gathered in a local document and moved to the caller at the end, so a failed
    // read leaves the caller's document as it was.
    FamilySearchGedcomXDocument result;
    const QJsonArray persons = root.value(QLatin1String("persons")).toArray();
    result.persons.reserve(persons.size());
    for (const QJsonValue &value : persons)
        result.persons.append(readPerson(value.toObject()));
    for (const QJsonValue &value : root.value(QLatin1String("relationships")).toArray()) {
        const QJsonObject relationship = value.toObject();
        const QString type = str(relationship, QLatin1String("type"));
        const QString id = str(relationship, QLatin1String("id"));
        const QString person1 = referencedID(relationship.value(QLatin1String("person1")));
        const QString person2 = referencedID(relationship.value(QLatin1String("person2")));
        // A relationship whose type is neither Couple nor ParentChild is passed over without an
        // error.
        if (type == QLatin1String(FamilySearchTypes::Couple)) {
            result.couples.append(
                {id, person1, person2, readFacts(relationship.value(QLatin1String("facts")).toArray())});
        } else if (type == QLatin1String(FamilySearchTypes::ParentChild)) {
            // person1 is the parent. A child met with a second parent joins that entry.
            bool joined = false;
            // The first entry for the child with a free second place and a different first parent
            // is completed. P1 to C followed by P2 to C gives one entry with parents P1 and P2,
            // which keeps the id of the first relationship. A third parent finds no free place and
            // starts another entry for the same child.
            for (FamilySearchChildAndParentsEntry &entry : result.childAndParents) {
                if (entry.child == person2 && entry.parent2.isEmpty() && entry.parent1 != person1) {
                    entry.parent2 = person1;
                    joined = true;
                    break;
                }
            }
            if (!joined)
                result.childAndParents.append({id, person1, QString(), person2});
        }
    }
    // These relationships already name both parents, so each one becomes its own entry, placed
    // after those built from the ParentChild pairs and not merged with them.
    for (const QJsonValue &value : root.value(QLatin1String("childAndParentsRelationships")).toArray()) {
        const QJsonObject relationship = value.toObject();
        // Tries the key parent1 or parent2 first and falls back to father or mother when that
        // yields no id. If neither is present the parent stays empty, which is how an entry with a
        // single parent is represented.
        const auto parent = [&relationship](const char *key, const char *older) {
            const QString id = referencedID(relationship.value(QLatin1String(key)));
            return id.isEmpty() ? referencedID(relationship.value(QLatin1String(older))) : id;
        };
        result.childAndParents.append({str(relationship, QLatin1String("id")), parent("parent1", "father"),
            parent("parent2", "mother"), referencedID(relationship.value(QLatin1String("child")))});
    }
    *document = std::move(result);
    return true;
}

// Lists without entries are left out altogether, so an empty document becomes "{}". Parents and
// children go out only under childAndParentsRelationships, even those that read() put together
// from ParentChild pairs.
QByteArray write(const FamilySearchGedcomXDocument &document)
{
    QJsonObject root;
    QJsonArray persons;
    for (const PersonFamilySearchEntry &person : document.persons)
        persons.append(writePerson(person));
    if (!persons.isEmpty())
        root.insert(QStringLiteral("persons"), persons);
    QJsonArray relationships;
    for (const FamilySearchCoupleEntry &couple : document.couples) {
        QJsonObject relationship {{QStringLiteral("type"), QLatin1String(FamilySearchTypes::Couple)},
            {QStringLiteral("person1"), reference(couple.person1)},
            {QStringLiteral("person2"), reference(couple.person2)}};
        if (!couple.familySearchID.isEmpty())
            relationship.insert(QStringLiteral("id"), couple.familySearchID);
        if (!couple.facts.isEmpty())
            relationship.insert(QStringLiteral("facts"), writeFacts(couple.facts));
        relationships.append(relationship);
    }
    if (!relationships.isEmpty())
        root.insert(QStringLiteral("relationships"), relationships);
    QJsonArray childAndParents;
    // The child's reference is written unconditionally, while an empty parent is omitted so that
    // no reference to an empty id is sent.
    for (const FamilySearchChildAndParentsEntry &entry : document.childAndParents) {
        QJsonObject relationship {{QStringLiteral("child"), reference(entry.child)}};
        if (!entry.familySearchID.isEmpty())
            relationship.insert(QStringLiteral("id"), entry.familySearchID);
        if (!entry.parent1.isEmpty())
            relationship.insert(QStringLiteral("parent1"), reference(entry.parent1));
        if (!entry.parent2.isEmpty())
            relationship.insert(QStringLiteral("parent2"), reference(entry.parent2));
        childAndParents.append(relationship);
    }
    if (!childAndParents.isEmpty())
        root.insert(QStringLiteral("childAndParentsRelationships"), childAndParents);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// The results and total are reset before anything is parsed, so after a failure the caller sees an
// empty list and -1, not the previous answer. Both total and error may be null; results may not.
bool readMatchResults(
    const QByteArray &json, QList<FamilySearchMatchResult> *results, QString *error, qint64 *total)
{
    results->clear();
    if (total)
        *total = -1;
    // No content: no matches.
    if (json.trimmed().isEmpty())
        return true;
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (!parsed.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    const QJsonArray entries = parsed.object().value(QLatin1String("entries")).toArray();
    // This is the count the service states, which can differ from the number of entries in this
    // answer; it stays -1 when the answer gives no whole number.
    if (total)
        *total = parsed.object().value(QLatin1String("results")).toInteger(-1);
    results->reserve(entries.size());
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QJsonArray persons = entry.value(QLatin1String("content"))
                                       .toObject()
                                       .value(QLatin1String("gedcomx"))
                                       .toObject()
                                       .value(QLatin1String("persons"))
                                       .toArray();
        const QString id = str(entry, QLatin1String("id"));
        FamilySearchMatchResult result;
        result.score = entry.value(QLatin1String("score")).toDouble();
        for (const QJsonValue &person : persons) {
            // The content can hold several persons, and the match is the one whose id equals the
            // entry's: for entry K1 with persons K2 and K1, K2 is passed over. An entry without an
            // id takes its first person.
            if (id.isEmpty() || str(person.toObject(), QLatin1String("id")) == id) {
                result.personEntry = readPerson(person.toObject());
                break;
            }
        }
        // An entry for which no person was found still has an empty id here and is dropped, so the
        // list can be shorter than the entries received.
        if (!result.personEntry.familySearchID.isEmpty())
            results->append(std::move(result));
    }
    return true;
}

// Takes only the first user of the answer. The caller's record is replaced only on success;
// otherwise it keeps its former contents.
bool readUser(const QByteArray &json, UserFamilySearchEntry *user, QString *error)
{
    // Text that cannot be parsed gives an empty document and so an empty user list; it is reported
    // through the same missing id as an answer without users.
    const QJsonDocument parsed = QJsonDocument::fromJson(json);
    const QJsonArray users = parsed.object().value(QLatin1String("users")).toArray();
    const QJsonObject first = users.isEmpty() ? QJsonObject() : users.first().toObject();
    UserFamilySearchEntry result;
    result.userID = str(first, QLatin1String("id"));
    if (result.userID.isEmpty()) {
        if (error)
            *error = QStringLiteral("no user in the answer");
        return false;
    }
    result.personID = str(first, QLatin1String("personId"));
    result.treeUserID = str(first, QLatin1String("treeUserId"));
    result.displayName = str(first, QLatin1String("displayName"));
    result.contactName = str(first, QLatin1String("contactName"));
    result.email = str(first, QLatin1String("email"));
    *user = result;
    return true;
}

// Gives code outside this unit access to the same mapping that writePerson() uses, so both send
// the same type for a code.
QString genderType(int gender)
{
    return typeFromGender(gender);
}

// Works like readMatchResults(): the list is cleared first, and a blank body counts as a
// successful search that found nothing.
bool readPlaceSearchResults(const QByteArray &json, QList<PlaceFamilySearchEntry> *places, QString *error)
{
    places->clear();
    if (json.trimmed().isEmpty())
        return true;
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    if (!parsed.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    for (const QJsonValue &value : parsed.object().value(QLatin1String("entries")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString id = str(entry, QLatin1String("id"));
        const QJsonArray found = entry.value(QLatin1String("content"))
                                     .toObject()
                                     .value(QLatin1String("gedcomx"))
                                     .toObject()
                                     .value(QLatin1String("places"))
                                     .toArray();
        for (const QJsonValue &candidate : found) {
            const QJsonObject place = candidate.toObject();
            // When the entry has an id, only the place with that id counts; otherwise the first
            // place is taken.
            if (!id.isEmpty() && str(place, QLatin1String("id")) != id)
                continue;
            PlaceFamilySearchEntry result;
            result.id = str(place, QLatin1String("id"));
            const QJsonObject display = place.value(QLatin1String("display")).toObject();
            result.name = str(display, QLatin1String("name"));
            // The display name is preferred; the first of the place's names serves when there is
            // none.
            if (result.name.isEmpty()) {
                const QJsonArray names = place.value(QLatin1String("names")).toArray();
                if (!names.isEmpty())
                    result.name = str(names.first().toObject(), QLatin1String("value"));
            }
            result.fullName = str(display, QLatin1String("fullName"));
            // Falls back to the short name, so fullName is empty only if no name was found at all.
            if (result.fullName.isEmpty())
                result.fullName = result.name;
            if (!result.id.isEmpty())
                places->append(result);
            // Reached at the first accepted candidate, even if it was not added for want of an id,
            // so an entry contributes at most one place.
            break;
        }
    }
    return true;
}

// Searches from the most telling text to the least: the description, then the first error's
// message, then the bare error code. A body that is not a JSON object, or has none of these, gives
// an empty string, so the caller needs a text of its own for that case.
QString reasonFromErrorBody(const QByteArray &body)
{
    const QJsonObject root = QJsonDocument::fromJson(body).object();
    const QString description = str(root, QLatin1String("error_description"));
    if (!description.isEmpty())
        return description;
    const QJsonArray errors = root.value(QLatin1String("errors")).toArray();
    if (!errors.isEmpty()) {
        const QString message = str(errors.first().toObject(), QLatin1String("message"));
        if (!message.isEmpty())
            return message;
    }
    return str(root, QLatin1String("error"));
}

} // namespace FamilySearchGedcomX
