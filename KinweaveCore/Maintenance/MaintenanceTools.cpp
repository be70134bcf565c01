/*
 * Whole-database tools for date formats, name capitalisation, switched partner roles and empty
 * entries. The ones that change values scan the objects, queue the new values in a
 * MaintenanceRewrite and commit once, so they succeed or fail as a whole and hand out their counts
 * only on success. The ones that find families or empty entries change nothing; their results can
 * be passed to switchPartnerRoles() and removeEntries(). Removal does not go through
 * MaintenanceRewrite but calls the context directly inside one undo group.
 */
#include "KinweaveCore/Maintenance/MaintenanceTools.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Maintenance/MaintenanceRewrite.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/Localization.h"

#include <QVariantMap>

namespace MaintenanceTools {

namespace {
QString text(const char *key)
{
    return L("DatabaseMaintenance", key);
}

// Compared directly with Person::gender(), so the numbers must agree with what it returns. A value
// other than these two never marks a role as switched.
enum Gender { Male = 0, Female = 1 };
} // namespace

// Keeps the parser's order, drops duplicates and leaves out formats that lack a day, month or
// year: "dd.mm.yyyy" would stay, while "mm/yyyy" would go because it has no "d".
QStringList rewritableDateFormats()
{
    QStringList formats;
    for (const QVariant &entry : DateParser::dateFormats()) {
        const QString format =
            entry.toMap().value(QLatin1String(DateKeys::DateParserFormatStringKey)).toString();
        // Case matters: "M" would be a minute in some notations, never a month here.
        if (format.contains(QLatin1Char('d')) && format.contains(QLatin1Char('m'))
            && format.contains(QLatin1Char('y')) && !formats.contains(format))
            formats.append(format);
    }
    return formats;
}

// Each event with a date text is counted under the state the parser reports, but only those in
// state Reformatted are queued for writing. The context must not be null.
bool adjustDateFormats(
    ManagedObjectContext *context, const QString &format, DateFormatCounts *counts, Message *error)
{
    DateFormatCounts local;
    MaintenanceRewrite rewrite(context);
    const QString key = QStringLiteral("date");
    for (ManagedObject *event : context->objectsOfEntity(QStringLiteral("Event"))) {
        const QString date = event->valueForKey(key).toString();
        // Tests for null, not for empty: an event without a date text enters none of the counts.
        if (date.isNull())
            continue;
        DateParser::ReformatState state = DateParser::ReformatState::NotADate;
        const QString reformatted = DateParser::reformatDateString(date, format, &state);
        // The state serves as an array index, so byState needs a slot for each ReformatState
        // value.
        ++local.byState[size_t(state)];
        if (state == DateParser::ReformatState::Reformatted)
            rewrite.setValue(event, key, reformatted);
    }
    if (!rewrite.commit(text("_DatabaseMaintenanceDateFormats_UndoActionName"), error))
        return false;
    if (counts)
        *counts = local;
    return true;
}

// The order is a contract with adjustNameFormats(), whose caseFormats are matched by position: a 2
// at index 1 puts lastName in capitals. Adding a key also means changing the array size and the
// loop bound there.
QStringList namePartKeys()
{
    return {QStringLiteral("firstName"), QStringLiteral("lastName"), QStringLiteral("nameMiddle"),
        QStringLiteral("namePrefix"), QStringLiteral("nameSuffix")};
}

// Format 1 capitalises words, 2 gives capitals, 3 gives small letters, and any other number
// returns the value as it is. With 1, "anna-MARIA o'neil" becomes "Anna-Maria O'neil": an
// apostrophe does not start a word.
QString textInCaseFormat(const QString &value, int caseFormat)
{
    switch (caseFormat) {
    case 1: {
        // Every word starts with a capital and goes on in small letters; a double name's second
        // half ("Müller-Lüdenscheidt") is a word of its own.
        QString result = value.toLower();
        bool wordStart = true;
        for (qsizetype i = 0; i < result.size(); ++i) {
            const QChar c = result.at(i);
            if (c.isSpace() || c == QLatin1Char('-')) {
                wordStart = true;
                continue;
            }
            if (wordStart && c.isLetter()) {
                // Title case where a letter has one (the Dutch "ĳ" and others), upper case else.
                const QString upper = QString(c).toUpper();
                result.replace(i, 1, upper.size() == 1 ? QString(c.toTitleCase()) : upper);
                // Upper case can be longer than the letter: a leading "ß" becomes "SS", and the
                // index then moves past the added character.
                i += upper.size() == 1 ? 0 : upper.size() - 1;
            }
            // The first character after a space or hyphen uses up the word start even if it is no
            // letter, so "3rd" stays "3rd".
            wordStart = false;
        }
        return result;
    }
    case 2:
        return value.toUpper();
    case 3:
        return value.toLower();
    default:
        return value;
    }
}

// Applies one case format to each name part of all persons and additional names, which are read
// through the same five keys. The context must not be null.
bool adjustNameFormats(ManagedObjectContext *context, const std::array<int, 5> &caseFormats,
    NameFormatCounts *counts, Message *error)
{
    NameFormatCounts local;
    MaintenanceRewrite rewrite(context);
    const QStringList keys = namePartKeys();
    QList<ManagedObject *> objects = context->objectsOfEntity(QStringLiteral("Person"));
    objects += context->objectsOfEntity(QStringLiteral("AdditionalName"));
    for (ManagedObject *object : std::as_const(objects)) {
        bool changed = false;
        for (int part = 0; part < 5; ++part) {
            const int caseFormat = caseFormats[size_t(part)];
            // A part whose format lies outside 1 to 3 is left alone.
            if (caseFormat <= 0 || caseFormat > 3)
                continue;
            const QString current = object->valueForKey(keys.at(part)).toString();
            if (current.isEmpty())
                continue;
            const QString next = textInCaseFormat(current, caseFormat);
            if (next == current)
                continue;
            rewrite.setValue(object, keys.at(part), next);
            changed = true;
        }
        // Counts objects, not parts: a person with three adjusted parts adds one to changed, and
        // one with nothing to adjust adds one to unchanged.
        ++(changed ? local.changed : local.unchanged);
    }
    if (!rewrite.commit(text("_DatabaseMaintenanceNameFormats_UndoActionName"), error))
        return false;
    if (counts)
        *counts = local;
    return true;
}

QList<Family *> familiesWithSwitchedPartnerRoles(ManagedObjectContext *context)
{
    QList<Family *> found;
    for (Family *family : context->objectsOfEntityAs<Family>(Family::entityNameOfClass())) {
        const Person *man = family->man();
        const Person *woman = family->woman();
        // With two partners, both must stand in the opposite role, so a couple of two women or two
        // men is not listed. A single partner is judged alone, and a family without partners is
        // never switched.
        const bool switched = (man && woman) ? man->gender() == Female && woman->gender() == Male
            : man                            ? man->gender() == Female
            : woman                          ? woman->gender() == Male
                                             : false;
        if (switched)
            found.append(family);
    }
    return found;
}

// Exchanges the two roles of each living family passed in, without testing the genders again. A
// sole partner also moves: a person held as "man" becomes "woman", and "man" is cleared.
bool switchPartnerRoles(ManagedObjectContext *context, const QList<Family *> &families, Message *error)
{
    MaintenanceRewrite rewrite(context);
    for (Family *family : families) {
        if (!family || !family->isAlive())
            continue;
        // Both roles are read before either is queued, so each write carries the partner from
        // before the exchange.
        const QVariant man = family->valueForKey(QStringLiteral("man"));
        const QVariant woman = family->valueForKey(QStringLiteral("woman"));
        rewrite.setValue(family, QStringLiteral("woman"), man);
        rewrite.setValue(family, QStringLiteral("man"), woman);
    }
    return rewrite.commit(text("_DatabaseMaintenanceFamilyGenderSwitch_UndoActionName"), error);
}

QList<BaseObject *> emptyEntries(ManagedObjectContext *context)
{
    QList<BaseObject *> found;
    for (ManagedObject *object : context->objectsOfEntity(QStringLiteral("BaseObject"))) {
        // The unchecked cast relies on the context returning only BaseObject instances for this
        // entity.
        auto *base = static_cast<BaseObject *>(object);
        if (base->isEmpty())
            found.append(base);
    }
    return found;
}

// Removes the entries that are still alive as one undo step and answers how many it removed
// itself; objects that disappear along with an entry are not added.
int removeEntries(
    ManagedObjectContext *context, const QList<BaseObject *> &entries, const QString &undoActionName)
{
    // Returns before the undo group is opened, so no group is left without its end.
    if (!context || context->isReadOnly())
        return 0;
    UndoManager *undo = context->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    int removed = 0;
    for (BaseObject *entry : entries) {
        // Entries removed before (one by one, or with their owner) are skipped, not counted.
        if (!entry || !entry->isAlive())
            continue;
        // Each kind with its own removal method on the context goes through it; deleteObject()
        // serves only the rest. A new kind with such a method needs its branch before that
        // fallback.
        if (auto *person = dynamic_cast<Person *>(entry))
            context->removePerson(person);
        else if (auto *family = dynamic_cast<Family *>(entry))
            context->removeFamily(family);
        else if (auto *place = dynamic_cast<Place *>(entry))
            context->removePlace(place);
        else if (auto *source = dynamic_cast<Source *>(entry))
            context->removeSource(source);
        else if (auto *toDo = dynamic_cast<ToDo *>(entry))
            context->removeToDo(toDo);
        else
            context->deleteObject(entry);
        ++removed;
    }
    // Runs while the group is still open, so that any undo steps it records belong to the same
    // removal.
    context->processPendingChanges();
    if (undo) {
        undo->setActionName(undoActionName);
        undo->endUndoGrouping();
    }
    return removed;
}

} // namespace MaintenanceTools
