/*
 * Turns the criteria of the search pane into predicates and runs them over the context. For each
 * entity of the mode, search() has clauseFor() build a format string with its argument list, then
 * tests the objects of that entity against the resulting predicate. While the clause is built,
 * appendWords() and anyOf() may ask a WordIndex for the matching objects; an answer becomes a
 * "self IN" clause, a refusal leaves a CONTAINS comparison for the predicate to make. Criteria
 * left empty add no clause, and an entity without clauses is skipped.
 */
#include "app/FunctionPanes/Edit/Search/SearchPaneQuery.h"

#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ModelDates.h"

#include "platform/KeyValueCoding.h"

#include <QSet>

namespace SearchPaneQuery {

namespace {

QString textOf(const Criteria &criteria, const char *row, int index = 0)
{
    // Each row holds a list of values: single fields use index 0, date ranges 0 for the start and
    // 1 for the end. Trimming makes a field of blanks count as empty.
    return criteria.value(QLatin1String(row)).value(index).toString().trimmed();
}

// No bound for an empty text or one that does not parse.
QDateTime dateOf(const Criteria &criteria, const char *row, int index)
{
    const QString text = textOf(criteria, row, index);
    return text.isEmpty() ? QDateTime() : modelDateFromText(text);
}

QVariant labelOf(const Criteria &criteria, const char *row)
{
    // Anything but a non-null object becomes an invalid QVariant, which Builder::label() takes as
    // no condition.
    const QVariant value = criteria.value(QLatin1String(row)).value(0);
    return kvcIsObject(value) && kvcObject(value) ? value : QVariant();
}

// The clauses of one entity, joined by AND as they come.
struct Builder
{
    // May be empty; text conditions are then written as CONTAINS clauses.
    WordIndex index;
    // Format and arguments grow together: the n-th %@ belongs to the n-th argument, so a clause
    // must bring exactly as many arguments as it has placeholders, in the same order.
    QString format;
    QVariantList arguments;

    void add(const QString &clause, const QVariantList &clauseArguments = {})
    {
        // Clauses are joined without brackets of their own, so one containing OR must bring its
        // brackets, as anyOf() does; otherwise AND would bind tighter and change the meaning.
        if (!format.isEmpty())
            format += QStringLiteral(" AND ");
        format += clause;
        arguments += clauseArguments;
    }
    // A clause of word conditions and literals, built by the caller into its own text.
    void add(const std::function<void(QString &, QVariantList &)> &build)
    {
        QString clause;
        QVariantList clauseArguments;
        build(clause, clauseArguments);
        add(clause, clauseArguments);
    }
    void words(const QString &key, const QString &text)
    {
        if (text.isEmpty())
            return;
        add([&](QString &clause, QVariantList &args) { appendWords(key, text, clause, args, index); });
    }
    void dateRange(const QString &key, const QDateTime &from, const QDateTime &to)
    {
        // Both bounds are inclusive and independent: with only a start the range is open towards
        // later dates, with only an end towards earlier ones.
        if (from.isValid())
            add(key + QStringLiteral(" >= %@"), {from});
        if (to.isValid())
            add(key + QStringLiteral(" <= %@"), {to});
    }
    void label(const QVariant &label)
    {
        if (label.isValid())
            add(QStringLiteral("ANY labelRelations.label = %@"), {label});
    }
};

// "(" words(a) " OR " words(b) … ")": each word condition, then "(ANY path CONTAINS[cd] %@)" with the
// whole text for each related path.
void anyOf(Builder &b, const QStringList &keys, const QString &text, const QStringList &related,
    const QString &closing = QStringLiteral(")"))
{
    if (text.isEmpty())
        return;
    // Without an index, "anna smith" on cached_fullName and notes.text gives "((cached_fullName
    // CONTAINS[cd] %@ AND cached_fullName CONTAINS[cd] %@) OR (ANY notes.text CONTAINS[cd] %@))"
    // with the arguments anna, smith, "anna smith". So "smith anna" still finds the name, but not
    // a note that reads "anna smith".
    b.add([&](QString &clause, QVariantList &args) {
        clause += QLatin1Char('(');
        for (const QString &key : keys) {
            // A size above 1 means something already follows the opening bracket, so an OR is due.
            if (clause.size() > 1)
                clause += QStringLiteral(" OR ");
            appendWords(key, text, clause, args, b.index);
        }
        for (const QString &path : related) {
            if (clause.size() > 1)
                clause += QStringLiteral(" OR ");
            // The related objects that hold the whole text, by their owners where the index knows them.
            QVariantList owners;
            // The text goes in as a single word, spaces included, to keep the whole-text meaning
            // of the CONTAINS clause below. The "ANY " prefix tells the index to look through a
            // relationship.
            if (b.index && b.index(QStringLiteral("ANY ") + path, {text}, &owners)) {
                clause += QStringLiteral("(self IN %@)");
                // The QVariant wrapper keeps the list as one argument for the one %@; appending
                // the bare list would splice its elements into args and shift the arguments after
                // it.
                args.append(QVariant(owners));
            } else {
                clause += QStringLiteral("(ANY %1 CONTAINS[cd] %@)").arg(path);
                args.append(text);
            }
        }
        clause += closing;
    });
}

// Written as relationship.key with exactly one dot, the form the index in search() can split and
// answer.
const QString anyAdditionalName = QStringLiteral("additionalNames.fullAdditionalName");
const QString anyNote = QStringLiteral("notes.text");
const QString anyEventDescription = QStringLiteral("events.userDescription");

} // namespace

// The order here is the order of the result groups, since search() appends entity by entity.
// Places are searched in mode All only, and an unknown mode gives an empty list and so no results.
QStringList entitiesOfMode(int mode)
{
    switch (mode) {
    case All:
        return {QStringLiteral("Person"), QStringLiteral("Family"), QStringLiteral("Source"),
            QStringLiteral("Place"), QStringLiteral("BaseMedia")};
    case Persons:
        return {QStringLiteral("Person")};
    case Families:
        return {QStringLiteral("Family")};
    case Sources:
        return {QStringLiteral("Source")};
    case Media:
        return {QStringLiteral("BaseMedia")};
    default:
        return {};
    }
}

void appendWords(
    const QString &key, const QString &text, QString &format, QVariantList &arguments, const WordIndex &index)
{
    // Splitting skips empty parts, so double spaces between words do not produce an empty word.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVariantList objects;
    // An index that answers with no objects still counts: "self IN" an empty list matches nothing,
    // which is the right result. Only a false return leads to the comparison below.
    if (!words.isEmpty() && index && index(key, words, &objects)) {
        format += QStringLiteral("(self IN %@)");
        arguments.append(QVariant(objects));
        return;
    }
    // All words must occur in the same key, in whatever order: "anna smith" on birthPlace becomes
    // "(birthPlace CONTAINS[cd] %@ AND birthPlace CONTAINS[cd] %@)". With no words the flag stays
    // true and format is left untouched, without a stray bracket.
    bool first = true;
    for (const QString &word : words) {
        format += first ? QStringLiteral("(") : QStringLiteral(" AND ");
        format += key + QStringLiteral(" CONTAINS[cd] %@");
        arguments.append(word);
        first = false;
    }
    if (!first)
        format += QLatin1Char(')');
}

Clause clauseFor(int mode, const QString &entity, const Criteria &c, const WordIndex &index)
{
    // A mode and entity that do not belong together match no branch below and return an empty
    // clause.
    Builder b;
    b.index = index;
    // The full name as the model keeps it up to date: the same text as "fullName", read without
    // composing it from its parts for each of a hundred thousand persons.
    const QString fullName = QStringLiteral("cached_fullName");
    const QString familyNames[] = {QStringLiteral("man.cached_fullName"),
        QStringLiteral("woman.cached_fullName"), QStringLiteral("stringWithAllChildNames")};
    if (mode == Persons && entity == QLatin1String("Person")) {
        anyOf(b, {fullName}, textOf(c, "Persons_Name"), {anyAdditionalName, anyNote});
        b.dateRange(QStringLiteral("cached_birthDateAsDate"), dateOf(c, "Persons_BirthDateRange", 0),
            dateOf(c, "Persons_BirthDateRange", 1));
        b.words(QStringLiteral("birthPlace"), textOf(c, "Persons_BirthPlace"));
        b.dateRange(QStringLiteral("cached_deathDateAsDate"), dateOf(c, "Persons_DeathDateRange", 0),
            dateOf(c, "Persons_DeathDateRange", 1));
        b.words(QStringLiteral("deathPlace"), textOf(c, "Persons_DeathPlace"));
        // One of the four numbers has to contain all the words; they are not gathered from several
        // numbers.
        anyOf(b,
            {QStringLiteral("ancestralFileNumberID"), QStringLiteral("gedcomID"),
                QStringLiteral("referenceNumberID"), QStringLiteral("familySearchID")},
            textOf(c, "Persons_RecordNumber"), {});
        b.label(labelOf(c, "Persons_Label"));
    } else if (mode == Families && entity == QLatin1String("Family")) {
        anyOf(b, {familyNames[0], familyNames[1], familyNames[2]}, textOf(c, "Families_Name"), {anyNote});
        b.dateRange(QStringLiteral("marriageDateAsDate"), dateOf(c, "Families_MarriageDateRange", 0),
            dateOf(c, "Families_MarriageDateRange", 1));
        b.words(QStringLiteral("marriagePlace"), textOf(c, "Families_MarriagePlace"));
        b.label(labelOf(c, "Families_Label"));
    } else if (mode == Sources && entity == QLatin1String("Source")) {
        anyOf(b, {QStringLiteral("title")}, textOf(c, "Sources_Title"), {anyNote});
        b.words(QStringLiteral("referenceNumber"), textOf(c, "Sources_ReferenceNumber"));
        b.words(QStringLiteral("place"), textOf(c, "Sources_Place"));
        b.words(QStringLiteral("author"), textOf(c, "Sources_Author"));
        b.dateRange(QStringLiteral("dateAsDate"), dateOf(c, "Sources_DateRange", 0),
            dateOf(c, "Sources_DateRange", 1));
        b.label(labelOf(c, "Sources_Label"));
    } else if (mode == Media && entity == QLatin1String("BaseMedia")) {
        b.words(QStringLiteral("title"), textOf(c, "Medias_Title"));
        b.label(labelOf(c, "Medias_Label"));
    } else if (mode == All) {
        // The same four values serve each entity of this mode; each branch applies those its
        // entity has a key for.
        const QString text = textOf(c, "All_Text");
        const QDateTime from = dateOf(c, "All_DateRange", 0);
        const QDateTime to = dateOf(c, "All_DateRange", 1);
        const QVariant label = labelOf(c, "All_Label");
        if (entity == QLatin1String("Person")) {
            anyOf(b, {fullName}, text, {anyAdditionalName, anyNote, anyEventDescription});
            b.dateRange(QStringLiteral("cached_birthDateAsDate"), from, to);
            b.label(label);
        } else if (entity == QLatin1String("Family")) {
            // Both partners must be born in the range.
            anyOf(b, {familyNames[0], familyNames[1], familyNames[2]}, text, {anyNote});
            // dateRange() handles a single key, so the two-partner condition is spelled out, with
            // the bound passed twice for its two placeholders.
            if (from.isValid())
                b.add(
                    QStringLiteral("man.cached_birthDateAsDate >= %@ AND woman.cached_birthDateAsDate >= %@"),
                    {from, from});
            if (to.isValid())
                b.add(
                    QStringLiteral("man.cached_birthDateAsDate <= %@ AND woman.cached_birthDateAsDate <= %@"),
                    {to, to});
            b.label(label);
        } else if (entity == QLatin1String("Source")) {
            anyOf(b, {QStringLiteral("title")}, text, {anyNote});
            b.dateRange(QStringLiteral("dateAsDate"), from, to);
            b.label(label);
        } else if (entity == QLatin1String("Place")) {
            // Places have neither dates nor labels: only a text finds them.
            anyOf(b,
                {QStringLiteral("place"), QStringLiteral("state"), QStringLiteral("county"),
                    QStringLiteral("country")},
                text, {});
        } else if (entity == QLatin1String("BaseMedia")) {
            // Media have no date clause: dates alone list none.
            b.words(QStringLiteral("title"), text);
            b.label(label);
        }
    }
    return {b.format, b.arguments};
}

// Results come grouped by entity, within one in the order the context lists its objects. A null
// context gives an empty list.
QList<ManagedObject *> search(ManagedObjectContext *context, int mode, const Criteria &criteria)
{
    QList<ManagedObject *> results;
    if (!context)
        return results;
    for (const QString &entity : entitiesOfMode(mode)) {
        // Stored texts are answered by the context's text columns: each distinct name is folded
        // once, not each of a hundred thousand persons at each pause in typing.
        const WordIndex index = [context, &entity](
                                    const QString &key, const QStringList &words, QVariantList *list) {
            // True means that list holds the complete answer, even when empty; false sends the
            // caller back to a CONTAINS clause.
            QList<ManagedObject *> found;
            if (key.startsWith(QLatin1String("ANY "))) {
                // "ANY relationship.key": the related objects holding the text, then their owners.
                const QStringList path = key.mid(4).split(QLatin1Char('.'));
                const EntityDescription *description = context->model().entity(entity);
                const RelationshipDescription *r =
                    description && path.size() == 2 ? description->relationship(path[0]) : nullptr;
                // Going from a part back to its owner needs the inverse relationship, so a path
                // without one, or one that is not to-many, is left to the predicate.
                if (!r || !r->toMany || !r->destination || r->inverseName.isEmpty())
                    return false;
                QList<ManagedObject *> parts;
                // When the text columns cannot answer, the related objects are tested one by one.
                // That still happens once per path, not again for each owner.
                if (!context->objectsWhoseTextContainsAllWords(
                        r->destination->name(), path[1], words, &parts)) {
                    const Predicate contains = Predicate::predicateWithFormat(
                        QStringLiteral("%1 CONTAINS[cd] %@").arg(path[1]), {words.join(QLatin1Char(' '))});
                    for (ManagedObject *part : context->objectsOfEntity(r->destination->name())) {
                        if (contains.evaluateWithObject(static_cast<const KeyValueCoding *>(part)))
                            parts.append(part);
                    }
                }
                QSet<ManagedObject *> owners;
                for (ManagedObject *part : std::as_const(parts)) {
                    ManagedObject *owner = part->toOne(r->inverseName);
                    // Several parts can lead to the same owner, such as two notes of one person;
                    // the set keeps it in the list once. Owners of another entity are dropped.
                    if (owner && owner->isKindOfEntity(entity) && !owners.contains(owner)) {
                        owners.insert(owner);
                        list->append(kvcVariant(owner));
                    }
                }
                return true;
            }
            // Keys through a to-one relationship, such as man.cached_fullName, are not looked up
            // here and stay CONTAINS conditions.
            if (key.contains(QLatin1Char('.')))
                return false;
            if (!context->objectsWhoseTextContainsAllWords(entity, key, words, &found))
                return false;
            list->reserve(found.size());
            for (ManagedObject *object : std::as_const(found))
                list->append(kvcVariant(object));
            return true;
        };
        const Clause clause = clauseFor(mode, entity, criteria, index);
        // No usable criteria for this entity: skipping it keeps an empty search from listing the
        // whole database.
        if (clause.format.isEmpty())
            continue;
        const Predicate predicate = Predicate::predicateWithFormat(clause.format, clause.arguments);
        // A format that does not parse costs only this entity its results; the loop goes on with
        // the next.
        if (!predicate.isValid())
            continue;
        for (ManagedObject *object : context->objectsOfEntity(entity)) {
            // Deleted objects are sorted out here, before the predicate reads them, because the
            // owners and matches gathered by the index are not checked for it.
            if (!object->isDeleted()
                && predicate.evaluateWithObject(static_cast<const KeyValueCoding *>(object)))
                results.append(object);
        }
    }
    return results;
}

} // namespace SearchPaneQuery
