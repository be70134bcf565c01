/*
 * Exercises the parser, evaluator and text writer of Predicate against a small set of hand-made
 * records. initTestCase() builds the records once, and the later tests find them by name through
 * obj() and ref(). Most table tests parse a format with its arguments, require a valid predicate,
 * evaluate it against one record, then write it as text, parse that and expect an equal predicate.
 * Further tests cover predicates built in code, error positions and random input. A failed parse
 * must give an invalid predicate that matches nothing.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Model/Predicates/Predicate.h"
#include "platform/KeyValueCoding.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>

#include <deque>
#include <memory>

namespace {

// A small model object: values by key, an "entity" that answers its "name", to-many keys as lists.
class Obj : public KeyValueCoding
{
public:
    // "entity" is answered from the pointer and other keys from the hash. A key that was not
    // filled in gives an invalid QVariant, which the predicates treat as NULL; many rows depend on
    // such gaps.
    QVariant valueForKey(const QString &key) const override
    {
        if (key == QLatin1String("entity"))
            return kvcVariant(entity);
        return values.value(key);
    }
    // Not owned. Null for the entity objects themselves and for the local objects that some tests
    // put on the stack.
    Obj *entity = nullptr;
    QVariantHash values;
};

// Builds a to-many value. The list holds only pointers, so the objects must outlive it.
QVariant objects(std::initializer_list<const Obj *> list)
{
    QVariantList result;
    for (const Obj *o : list)
        result.append(kvcVariant(o));
    return result;
}

} // namespace

class TestPredicate : public QObject
{
    Q_OBJECT

    std::deque<std::unique_ptr<Obj>> m_store;
    // Finds the objects of m_store by name without owning them. Entity objects share this table
    // under the prefix "entity:", which keeps them apart from records.
    QHash<QString, Obj *> m_named;

    // Creates a record and, at the first use of an entity name, the entity object too. For "red"
    // with "Label" there is no "entity:Label" yet, so the method calls itself for it. That inner
    // call passes an empty entity, which ends the recursion after one step. "blue" then shares the
    // same entity object.
    Obj *make(const QString &name, const QString &entity, const QVariantHash &values = {})
    {
        // The objects live on the heap, so their addresses hold when the store grows. This matters
        // below: the inner make() adds to the store while o is already in use.
        m_store.push_back(std::make_unique<Obj>());
        Obj *o = m_store.back().get();
        o->values = values;
        if (!entity.isEmpty()) {
            if (!m_named.contains(QLatin1String("entity:") + entity)) {
                Obj *e = make(QLatin1String("entity:") + entity, QString(), {{"name", entity}});
                // The result is not needed, since the inner call has entered the object into
                // m_named, where the next lookup finds it.
                Q_UNUSED(e);
            }
            o->entity = m_named.value(QLatin1String("entity:") + entity);
        }
        m_named.insert(name, o);
        return o;
    }
    // Stops the whole run on a mistyped name. A null pointer passed on would look like nil and
    // could satisfy a row that expects false.
    Obj *obj(const QString &name) const
    {
        Obj *o = m_named.value(name);
        if (!o)
            qFatal("no fixture object %s", qPrintable(name));
        return o;
    }
    QVariant ref(const QString &name) const { return kvcVariant(obj(name)); }

    // Every format string the model uses is checked against objects that must and must not match.
    void addCase(const char *tag, const QString &format, const QVariantList &args, const QString &object,
        bool expected)
    {
        // The values go in by position, so the tables that use this must declare the columns
        // format, args, object and expected in this order.
        QTest::newRow(tag) << format << args << object << expected;
    }

    // The search pane's word condition: each word must occur in the key.
    static QString words(const QString &key, const QString &text, QVariantList *args)
    {
        // For the key fullName and the text "muller  anna" this gives "(fullName CONTAINS[cd] %@
        // AND fullName CONTAINS[cd] %@)" and appends "muller" and "anna" to args. The double space
        // adds no empty word.
        QString s;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            s += s.isEmpty() ? QStringLiteral("(") : QStringLiteral(" AND ");
            // arg() replaces only %1; the %@ stays for the predicate parser.
            s += QStringLiteral("%1 CONTAINS[cd] %@").arg(key);
            // The words are appended in the order of their placeholders. A caller that adds more
            // placeholders after this text must append their arguments after this call.
            args->append(word);
        }
        // A text without words gives an empty string without brackets and adds no argument.
        if (!s.isEmpty())
            s += QLatin1Char(')');
        return s;
    }

private slots:
    // Runs before the other tests and their data functions, which look the records up by name.
    // Within it, a record has to be made before another one refers to it.
    void initTestCase()
    {
        Obj *red = make("red", "Label", {{"title", "Red"}});
        Obj *blue = make("blue", "Label", {{"title", "Blue"}});
        Obj *zurich = make("zurich", "Place", {{"place", "Zürich"}, {"country", "Switzerland"}});
        Obj *coordinate = make("coordinate", "Coordinate", {{"latitude", 47.37}, {"longitude", 8.54}});
        // The place "koln" gets no coordinate, which makes the two places the matching and the
        // failing case for the map conditions.
        zurich->values.insert("coordinate", kvcVariant(coordinate));
        Obj *koln = make("koln", "Place", {{"place", "Köln"}, {"street", "Hohe Straße"}});
        Obj *e1 = make("e1", "PersonEvent",
            {{"userDescription", "Baptism in the old church"}, {"date", "1 MAR 1850"},
                {"assignedPlace", kvcVariant(zurich)}});
        Obj *e2 =
            make("e2", "PersonEvent", {{"userDescription", "Moved"}, {"assignedPlace", kvcVariant(koln)}});
        Obj *e3 = make("e3", "PersonEvent", {{"userDescription", "Census"}});
        Obj *lr1 = make("lr1", "LabelRelation", {{"label", kvcVariant(red)}});
        Obj *lr2 = make("lr2", "LabelRelation", {{"label", kvcVariant(blue)}});
        Obj *an1 = make("an1", "AdditionalName", {{"fullAdditionalName", "Änne Mueller"}});
        Obj *n1 = make("n1", "Note", {{"text", "Emigrated to Ohio"}});

        make("anna", "Person",
            {{"firstName", "Anna"}, {"lastName", "Müller"}, {"cached_fullName", "Anna Müller"},
                {"fullName", "Anna Müller"}, {"objectDescription", "Müller, Anna"}, {"isBookmarked", 1},
                {"kekule", 1}, {"isEmpty", false}, {"cached_birthDateAsDate", QDate(1850, 3, 1)},
                {"events", objects({e1})}, {"additionalNames", objects({an1})}, {"notes", objects({n1})},
                {"labelRelations", objects({lr1})}});
        // The three persons differ in spelling (Müller, Muller, Mueller) and in how a value is
        // stored. The kekule number is an integer for anna, absent here and a text for carl;
        // isEmpty is false, 0 and true. Each spelling and type therefore meets the same
        // conditions.
        make("bert", "Person",
            {{"firstName", "Bert"}, {"lastName", "Muller"}, {"cached_fullName", "Bert Muller"},
                {"fullName", "Bert Muller"}, {"objectDescription", "Muller, Bert"}, {"isEmpty", 0},
                {"cached_birthDateAsDate", QDate(1900, 1, 1)}, {"events", objects({e2, e3})},
                {"additionalNames", QVariantList()}, {"notes", QVariantList()},
                {"labelRelations", objects({lr2})}});
        // carl has no keys at all for notes, labels, additional names and birth date, while bert
        // has empty lists for the first and third. Absent and empty have to be handled alike.
        make("carl", "Person",
            {{"firstName", "Carl"}, {"lastName", "Mueller"}, {"cached_fullName", "Carl Mueller"},
                {"fullName", "Carl Mueller"}, {"objectDescription", "Mueller, Carl"}, {"isBookmarked", false},
                {"kekule", QString("5")}, {"isEmpty", true}, {"events", QVariantList()}});
        make("f1", "Family",
            {{"man", ref("bert")}, {"woman", ref("anna")}, {"marriageDateAsDate", QDate(1875, 6, 1)},
                {"stringWithAllChildNames", "Carl Mueller"}, {"notes", QVariantList()}});
        // A family without a man, for key paths that break off at the first step.
        make("f2", "Family", {{"woman", ref("anna")}, {"notes", objects({n1})}});
        make("s1", "Source", {{"title", "Parish register"}, {"dateAsDate", QDate(1800, 1, 1)}});
        make("scope", "Scope", {{"scopeEntity", "Person"}, {"scopeName", "All persons"}});
        make("familyScope", "Scope", {{"scopeEntity", "Family"}});
    }

    void modelFormatStrings_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("expected");

        addCase("kekule set", "kekule != NULL", {}, "anna", true);
        addCase("kekule unset", "kekule != NULL", {}, "bert", false);
        addCase("kekule as text", "kekule != NULL", {}, "carl", true);
        addCase("bookmarked", "isBookmarked == 1", {}, "anna", true);
        // bert has no bookmark value. Nil is not equal to 1, and for the same reason the row with
        // != further down is true for him.
        addCase("bookmark nil", "isBookmarked == 1", {}, "bert", false);
        addCase("bookmark NO", "isBookmarked == 1", {}, "carl", false);
        addCase("not bookmarked: set", "isBookmarked != 1", {}, "anna", false);
        addCase("not bookmarked: nil", "isBookmarked != 1", {}, "bert", true);
        addCase("not bookmarked: NO", "isBookmarked != 1", {}, "carl", true);
        addCase("no spaces", "isBookmarked==1", {}, "anna", true);
        addCase("description cd", "objectDescription contains[cd] %@", {"MULLER"}, "anna", true);
        // "mül" folds to "mul", which does not occur in "mueller, carl": the ü loses its marks but
        // is not spelled out as ue.
        addCase("description no match", "objectDescription contains[cd] %@", {"mül"}, "carl", false);
        // Auto-completion: the key is put in first, the typed text is the one argument.
        addCase("begins: Müller", QString("%@ BEGINSWITH[cd] %@").replace(0, 2, "lastName"), {"Mül"}, "anna",
            true);
        addCase("begins: Muller", "lastName BEGINSWITH[cd] %@", {"Mül"}, "bert", true);
        addCase("begins: Mueller", "lastName BEGINSWITH[cd] %@", {"Mül"}, "carl", false);
        // With only two letters typed the prefix folds to "mu", which "Mueller" does begin with.
        // The third letter in the row above is what rules it out.
        addCase("begins: Mü matches Mue", "lastName BEGINSWITH[cd] %@", {"Mü"}, "carl", true);
        addCase("begins: place", "place BEGINSWITH[cd] %@", {"zu"}, "zurich", true);
        // An empty prefix matches any text, so an untouched field offers all values.
        addCase("begins: empty prefix", "place BEGINSWITH[cd] %@", {""}, "koln", true);
        addCase("left out: in list", "!(self IN %@)", {objects({obj("anna"), obj("carl")})}, "anna", false);
        addCase(
            "left out: not in list", "!(self IN %@)", {objects({obj("anna"), obj("carl")})}, "bert", true);
        // The explicit QVariant makes the empty list one argument; the format has one placeholder
        // and needs exactly that.
        addCase("left out: empty list", "!(self IN %@)", {QVariant(QVariantList())}, "bert", true);
        addCase("only given", "(self IN %@)", {objects({obj("anna")})}, "anna", true);
        addCase("only given: other", "(self IN %@)", {objects({obj("anna")})}, "bert", false);
        // The string list is a single argument as well, and the key path leads through the entity
        // object made by make().
        addCase("entity left out", "!(self.entity.name IN %@)", {QStringList {"Place", "Source"}}, "zurich",
            false);
        addCase("entity kept", "!(self.entity.name IN %@)", {QStringList {"Place", "Source"}}, "anna", true);
        addCase("scope entity", "scopeEntity == %@", {"Person"}, "scope", true);
        addCase("scope entity other", "scopeEntity == %@", {"Person"}, "familyScope", false);
        addCase("on the map", "coordinate != NULL", {}, "zurich", true);
        addCase("not on the map", "coordinate != NULL", {}, "koln", false);
        addCase("to look up", "coordinate == NULL", {}, "koln", true);
        addCase("to look up: has one", "coordinate == NULL", {}, "zurich", false);

        // The same word is searched in the name and in the places, so the format has two
        // placeholders and takes the word twice.
        const QString globe = "cached_fullName CONTAINS[cd] %@ OR (SUBQUERY(events, $e, "
                              "$e.assignedPlace.place CONTAINS[cd] %@).@count > 0)";
        // The name "Anna Müller" does not contain the word, but her event e1 points to "Zürich",
        // which folds to "zurich". The subquery counts 1 and that is more than 0.
        addCase("globe: by place", globe, {"zurich", "zurich"}, "anna", true);
        addCase("globe: other place", globe, {"zurich", "zurich"}, "bert", false);
        // Only e2 has a place, Köln; e3 has none. An event without a place is not counted and does
        // not spoil the result.
        addCase("globe: place of 2nd event", globe, {"KOLN", "KOLN"}, "bert", true);
        addCase("globe: by name", globe, {"anna", "anna"}, "anna", true);
        addCase("globe: no events", globe, {"zurich", "zurich"}, "carl", false);
        addCase("full name cd", "cached_fullName contains[cd] %@", {"müller"}, "bert", true);
        addCase("full name cd: ue", "cached_fullName contains[cd] %@", {"müller"}, "carl", false);
        addCase("event date", "date != NULL", {}, "e1", true);
        addCase("event without date", "date != NULL", {}, "e3", false);
        addCase("empty: YES", "isEmpty == 1", {}, "carl", true);
        addCase("empty: NO", "isEmpty == 1", {}, "anna", false);
        addCase("empty: 0", "isEmpty == 1", {}, "bert", false);
        // A single = means the same as ==. The label is passed as an object and compared as one,
        // not by its title.
        addCase("label", "ANY labelRelations.label = %@", {ref("red")}, "anna", true);
        addCase("label other", "ANY labelRelations.label = %@", {ref("red")}, "bert", false);
        // ANY over a missing or empty collection is false, since there is no element that could
        // match.
        addCase("label none", "ANY labelRelations.label = %@", {ref("red")}, "carl", false);
        addCase("additional names", "(ANY additionalNames.fullAdditionalName CONTAINS[cd] %@)", {"anne"},
            "anna", true);
        addCase("additional names empty", "(ANY additionalNames.fullAdditionalName CONTAINS[cd] %@)",
            {"anne"}, "bert", false);
        // "x" does not occur in the name, so the match has to come from the note "Emigrated to
        // Ohio".
        addCase("notes", "cached_fullName CONTAINS[cd] %@ OR (ANY notes.text CONTAINS[cd] %@)", {"x", "ohio"},
            "anna", true);
        addCase("event descriptions",
            "cached_fullName CONTAINS[cd] %@ OR (ANY events.userDescription CONTAINS[cd] %@)",
            {"x", "CHURCH"}, "anna", true);
        addCase("event descriptions: no",
            "cached_fullName CONTAINS[cd] %@ OR (ANY events.userDescription CONTAINS[cd] %@)",
            {"x", "church"}, "bert", false);
        addCase("birth from", "cached_birthDateAsDate >= %@", {QDate(1850, 1, 1)}, "anna", true);
        // An ordering comparison with nil is false, so persons without a birth date drop out of a
        // date range.
        addCase("birth from: none", "cached_birthDateAsDate >= %@", {QDate(1850, 1, 1)}, "carl", false);
        // The limit itself is included: 1 March 1850 passes for <= the same day.
        addCase("birth to: same day", "cached_birthDateAsDate <= %@", {QDate(1850, 3, 1)}, "anna", true);
        addCase("birth to: later", "cached_birthDateAsDate <= %@", {QDate(1850, 3, 1)}, "bert", false);
        // A plain date compares with a date-time as the start of its day. It equals midnight here
        // and lies before noon in the next row.
        addCase("birth from: date-time at midnight", "cached_birthDateAsDate >= %@",
            {QDate(1850, 3, 1).startOfDay()}, "anna", true);
        addCase("birth from: date-time at noon", "cached_birthDateAsDate >= %@",
            {QDateTime(QDate(1850, 3, 1), QTime(12, 0))}, "anna", false);
        addCase("death to: none", "cached_deathDateAsDate <= %@", {QDate(2000, 1, 1)}, "anna", false);
        addCase("marriage", "marriageDateAsDate >= %@ AND marriageDateAsDate <= %@",
            {QDate(1870, 1, 1), QDate(1880, 1, 1)}, "f1", true);
        addCase("partners both", "man.cached_birthDateAsDate >= %@ AND woman.cached_birthDateAsDate >= %@",
            {QDate(1800, 1, 1), QDate(1800, 1, 1)}, "f1", true);
        // f2 has no man, so the key path gives nil, the left comparison is false and the AND fails
        // although the woman's date fits.
        addCase("partners: no man", "man.cached_birthDateAsDate >= %@ AND woman.cached_birthDateAsDate >= %@",
            {QDate(1800, 1, 1), QDate(1800, 1, 1)}, "f2", false);
        addCase("source date", "dateAsDate <= %@", {QDate(1800, 1, 1)}, "s1", true);

        {
            QVariantList args;
            // words() appends "muller" and "anna" to args, and the two whole texts are added after
            // that. The four arguments then stand in the order of the four placeholders.
            QString f = "(" + words("fullName", "muller  anna", &args);
            f += " OR (ANY additionalNames.fullAdditionalName CONTAINS[cd] %@)";
            f += " OR (ANY notes.text CONTAINS[cd] %@))";
            args << "muller  anna"
                 << "muller  anna";
            addCase("search: both words", f, args, "anna", true);
            // bert has "muller" in his name but not "anna", and his lists of names and notes are
            // empty.
            addCase("search: one word only", f, args, "bert", false);
        }
        {
            QVariantList args;
            // The three calls of words() may run in any order within this expression. That does no
            // harm, because each appends the same single word.
            QString f = "((" + words("man.fullName", "carl", &args) + " OR "
                + words("woman.fullName", "carl", &args) + " OR "
                + words("stringWithAllChildNames", "carl", &args) + ") "
                + " OR (ANY notes.text CONTAINS[cd] %@)) ";
            args << "carl";
            addCase("family search: child", f, args, "f1", true);
            // f2 has no man and no child names, and neither Anna's name nor the note contains
            // "carl".
            addCase("family search: no child", f, args, "f2", false);
        }
        addCase("family search: husband", "(man.fullName CONTAINS[cd] %@)", {"bert"}, "f1", true);
        addCase("family search: no husband", "(man.fullName CONTAINS[cd] %@)", {"bert"}, "f2", false);
    }

    // Parses each format, evaluates it and repeats both with the predicate's own text form.
    void modelFormatStrings()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        QFETCH(QString, object);
        QFETCH(bool, expected);
        const Predicate p = Predicate::predicateWithFormat(format, args);
        // Checked before the result, because an invalid predicate evaluates to false and would
        // otherwise pass the rows that expect false.
        QVERIFY2(p.isValid(), qPrintable(p.errorString()));
        QCOMPARE(p.evaluateWithObject(obj(object)), expected);
        // The text form means the same.
        const Predicate again = Predicate::predicateWithFormat(p.predicateFormat());
        // Predicates that hold an object, such as a label, have no text that could be read back,
        // so for them the second half is left out.
        if (p.hasTextForm()) {
            QVERIFY2(again.isValid(), qPrintable(p.predicateFormat() + ": " + again.errorString()));
            QVERIFY2(again == p, qPrintable(p.predicateFormat()));
            QCOMPARE(again.evaluateWithObject(obj(object)), expected);
        }
    }

    void plainValuesAndMaps()
    {
        // Photo-library items are maps, section keys plain values.
        const QVariantMap item {{"name", "Grandmother's wedding"}};
        QVERIFY(Predicate::predicateWithFormat("name CONTAINS[cd] %@", {"WEDDING"}).evaluateWithObject(item));
        QVERIFY(
            !Predicate::predicateWithFormat("name CONTAINS[cd] %@", {"funeral"}).evaluateWithObject(item));
        // For a plain value SELF is the value itself, so no key is needed.
        QVERIFY(Predicate::predicateWithFormat("SELF BEGINSWITH 'Gr'").evaluateWithObject(QVariant("Graz")));
        // Compared as numbers 10 is greater than 9; as texts "10" would come before "9".
        QVERIFY(Predicate::predicateWithFormat("self.intValue > 9").evaluateWithObject(QVariant("10")));
        // The second argument binds the variable by its name without the dollar sign.
        QVERIFY(Predicate::predicateWithFormat("$limit > 3").evaluateWithObject(QVariant(), {{"limit", 4}}));
    }

    // These rows pin down the rules of comparison one by one, with the same columns and records as
    // the table above.
    void semantics_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("expected");

        // Numbers by value whatever their type; numeric text meets numbers.
        addCase("int == double", "kekule == 1.0", {}, "anna", true);
        addCase("text number == int", "kekule == 5", {}, "carl", true);
        addCase("text number > double", "kekule > 4.5", {}, "carl", true);
        addCase("bool == 0", "isEmpty == 0", {}, "anna", true);
        addCase("bool == NO", "isEmpty == NO", {}, "bert", true);
        addCase("int == TRUE", "isBookmarked == TRUE", {}, "anna", true);
        // A text that is no number is unequal to 0 instead of being converted to 0.
        addCase("string is not a number", "lastName == 0", {}, "anna", false);
        // carl's number is stored as the text "5". Against another text it is compared as text, so
        // '05' differs, although the number 5 matches it in a row above.
        addCase("string vs string stays text", "kekule == '05'", {}, "carl", false);
        // NULL.
        addCase("nil < n", "kekule < 100", {}, "bert", false);
        // Nil is neither less nor greater than any number; it equals only nil.
        addCase("nil > n", "kekule > -100", {}, "bert", false);
        addCase("nil == nil", "kekule == nil", {}, "bert", true);
        addCase("nil IN list", "kekule IN {1, 2}", {}, "bert", false);
        addCase("missing to-one", "man.fullName == NULL", {}, "f2", true);
        addCase("string op on nil", "kekule CONTAINS '1'", {}, "bert", false);
        // The number 1 is not turned into text for a string operator, so this is false although
        // its digits would match.
        addCase("string op on number", "kekule BEGINSWITH '1'", {}, "anna", false);
        addCase("string op on date", "cached_birthDateAsDate CONTAINS '1850'", {}, "anna", false);
        // Collections without a modifier compare as a whole.
        addCase("collection ==", "labelRelations.label == %@", {objects({obj("red")})}, "anna", true);
        // bert's events are stored as e2, e3. Whole collections are compared without regard to
        // their order.
        addCase("collection == any order", "events == %@", {objects({obj("e3"), obj("e2")})}, "bert", true);
        // A collection with one element is not the element itself; this needs ANY or CONTAINS.
        addCase("collection != element", "labelRelations.label == %@", {ref("red")}, "anna", false);
        addCase(
            "collection CONTAINS element", "labelRelations.label CONTAINS %@", {ref("blue")}, "bert", true);
        addCase("%@ IN collection", "%@ IN events", {ref("e2")}, "bert", true);
        addCase("count", "events.@count == 2", {}, "bert", true);
        addCase("count of none", "events.@count == 0", {}, "carl", true);
        // carl has no notes key at all, and the count of nil is 0 rather than nil.
        addCase("count of nil", "notes.@count == 0", {}, "carl", true);
        addCase("ALL", "ALL events.userDescription LIKE '*'", {}, "bert", true);
        // "Moved" begins with M but "Census" does not, and one failure is enough for ALL.
        addCase("ALL fails", "ALL events.userDescription BEGINSWITH 'M'", {}, "bert", false);
        // Without elements there is no counterexample, so ALL is true where ANY would be false.
        addCase("ALL of nothing", "ALL events.userDescription BEGINSWITH 'M'", {}, "carl", true);
        addCase("NONE", "NONE events.userDescription ==[c] 'CENSUS'", {}, "anna", true);
        addCase("NONE fails", "NONE events.userDescription ==[c] 'CENSUS'", {}, "bert", false);
        addCase("SOME", "SOME events.assignedPlace.place ==[cd] 'koln'", {}, "bert", true);
        addCase("ANY IN", "ANY events.userDescription IN {'Census', 'Burial'}", {}, "bert", true);
        // A to-one key works with ANY like a collection of one.
        addCase("ANY of one", "ANY man.firstName == 'Bert'", {}, "f1", true);
        // Subqueries with nested variables.
        addCase("nested subquery",
            "SUBQUERY(events, $e, SUBQUERY($e.assignedPlace.coordinate, $c, $c.latitude > 40).@count == 1)"
            ".@count == 1",
            {}, "anna", true);
        addCase("subquery outer self",
            "SUBQUERY(events, $e, $e.userDescription CONTAINS 'Moved').@count >= 1", {}, "bert", true);
        addCase(
            "sum", "events.@count + 0 == 1", {}, "anna", false); // arithmetic is not supported: parse error
        // Operators and their spellings.
        addCase("=>", "kekule => 1", {}, "anna", true);
        addCase("=<", "kekule =< 0", {}, "anna", false);
        addCase("<>", "firstName <> 'Anna'", {}, "anna", false);
        addCase("&& ||", "firstName == 'Anna' && (kekule == 2 || kekule == 1)", {}, "anna", true);
        // The two negations cancel each other out.
        addCase("! NOT", "!NOT firstName == 'Anna'", {}, "anna", true);
        // AND binds more tightly than OR, so this reads as (begins with a and not ends with x) or
        // (false == true). The left part is true.
        addCase("lower-case keywords",
            "firstName beginswith[c] 'a' and not (lastName endswith 'x') or false == true", {}, "anna", true);
        addCase("==[c]", "firstName ==[c] 'ANNA'", {}, "anna", true);
        addCase("== is exact", "firstName == 'anna'", {}, "anna", false);
        // [d] removes the marks but leaves the case, so "Muller" is compared with "muller".
        addCase("[d] keeps case", "lastName ==[d] 'muller'", {}, "anna", false);
        addCase("[d] drops marks", "lastName ==[d] 'Muller'", {}, "anna", true);
        // [c] alone keeps the ü, so the plain U does not match it; the row with "MÜLLER" does.
        addCase("[c] keeps marks", "lastName ==[c] 'MULLER'", {}, "anna", false);
        addCase("[c] folds marked capitals", "lastName ==[c] 'MÜLLER'", {}, "anna", true);
        // The argument writes the ü as u followed by a combining mark. With [cd] both forms fold
        // to the same text.
        addCase("decomposed text", "lastName ==[cd] %@", {QString::fromUtf8("Mu\xCC\x88LLER")}, "anna", true);
        // Without options the characters are compared as they are stored, so the composed and the
        // decomposed form differ.
        addCase("decomposed without options", "lastName == %@", {QString::fromUtf8("Mu\xCC\x88ller")}, "anna",
            false);
        // Case folding turns ß into ss, so "Straße" contains "STRASSE".
        addCase("sharp s", "street CONTAINS[c] 'STRASSE'", {}, "koln", true);
        addCase("sharp s equal", "street ==[cd] 'hohe strasse'", {}, "koln", true);
        addCase("sharp s needs [c]", "street CONTAINS 'strasse'", {}, "koln", false);
        addCase("ENDSWITH[cd]", "place ENDSWITH[cd] 'RICH'", {}, "zurich", true);
        addCase("ENDSWITH[cd] marked tail", "place ENDSWITH[cd] 'OLN'", {}, "koln", true);
        // Folding makes "Straße" one character longer than it was, so the end has to be compared
        // in the folded text, not by the original length.
        addCase("ENDSWITH[c] growing fold", "street ENDSWITH[c] 'STRASSE'", {}, "koln", true);
        addCase("ENDSWITH[c] no match", "street ENDSWITH[c] 'HOHE'", {}, "koln", false);
        addCase("self == object", "self == %@", {ref("anna")}, "anna", true);
        addCase("self != object", "self != %@", {ref("anna")}, "bert", true);
        addCase("self == other object", "SELF == %@", {ref("anna")}, "bert", false);
        // The option applies to the comparison with each member of the list.
        addCase("IN[c] list", "firstName IN[c] {'anna', 'bert'}", {}, "anna", true);
        // With a text on the right, IN looks for a part of it. "Hanna" contains "anna" but not
        // "Anna", so only the row with [c] matches.
        addCase("IN string", "firstName IN 'Hanna Maria'", {}, "anna", false);
        addCase("IN[c] string", "firstName IN[c] 'Hanna Maria'", {}, "anna", true);
        // The text "5" finds the number 5 in the list, by the same rule as ==.
        addCase("IN numbers", "kekule IN %@", {QVariant(QVariantList {3, 5, 7})}, "carl", true);
        addCase("IN dates", "cached_birthDateAsDate IN %@", {QVariant(QVariantList {QDate(1850, 3, 1)})},
            "anna", true);
        // Both ends belong to the range; the birth date is exactly the upper one here.
        addCase("BETWEEN", "cached_birthDateAsDate BETWEEN %@",
            {QVariant(QVariantList {QDate(1800, 1, 1), QDate(1850, 3, 1)})}, "anna", true);
        addCase("BETWEEN outside", "kekule BETWEEN {2, 4}", {}, "carl", false);
        addCase("LIKE", "lastName LIKE[cd] 'm?l*r'", {}, "anna", true);
        // The question mark stands for exactly one character. After "Mu" the text goes on with
        // "eller", not "ller".
        addCase("LIKE no match", "lastName LIKE 'M?ller'", {}, "carl", false);
        // Two levels of escaping come off first, that of C++ and that of the quoted text, leaving
        // Moved\* as the pattern. It asks for a real star, which "Moved" lacks.
        addCase("LIKE escaped star", "userDescription LIKE 'Moved\\\\*'", {}, "e2", false);
        // A backslash before an ordinary letter stands for the letter itself.
        addCase("LIKE escaped letter", "userDescription LIKE 'Mo\\\\ved'", {}, "e2", true);
        addCase("MATCHES", "lastName MATCHES 'M.*er'", {}, "carl", true);
        // The expression has to cover the whole text, and "Mue" is only its beginning.
        addCase("MATCHES whole text", "lastName MATCHES 'Mue'", {}, "carl", false);
        addCase("MATCHES[cd]", "lastName MATCHES[cd] 'mul+er'", {}, "anna", true);
        addCase("MATCHES class", "userDescription MATCHES '\\\\w+'", {}, "e2", true);
        addCase("single quotes, escapes", "userDescription == 'Baptism in the old church'", {}, "e1", true);
        // Both sides are constants, so this tests nothing but the reading of the escaped quote;
        // the record plays no part.
        addCase("double-quoted escapes", "\"a\\\"b\" == %@", {"a\"b"}, "e1", true);
        addCase("unicode escape", "place == \"K\\u00f6ln\"", {}, "koln", true);
        // The # marks what follows as a key even if it could be a keyword. The place has no name,
        // so the right half decides.
        addCase("escaped keyword key", "#name == 'Köln' OR #place == 'Köln'", {}, "koln", true);
        // %K puts a key path into the format, here one with two steps, while %@ puts in a value.
        addCase("%K key", "%K BEGINSWITH[cd] %@", {"assignedPlace.place", "zü"}, "e1", true);
        addCase("TRUEPREDICATE", "TRUEPREDICATE", {}, "anna", true);
        addCase("FALSEPREDICATE", "FALSEPREDICATE OR FALSEPREDICATE", {}, "anna", false);
        addCase("dates as text", "cached_birthDateAsDate == DATE('1850-03-01')", {}, "anna", true);
        // The stored date has no time and counts as the start of its day, which is before noon.
        addCase("date-time as text", "cached_birthDateAsDate < DATETIME('1850-03-01T12:00:00Z')", {}, "anna",
            true);
        // Members of a list may be keys, read from the same record: for anna the list is "Müller",
        // "Anna".
        addCase("array literal of keys", "firstName IN {lastName, 'Anna'}", {}, "anna", true);
        addCase("min", "events.@min.userDescription == 'Census'", {}, "bert", true);
        addCase("max", "events.@max.userDescription == 'Moved'", {}, "bert", true);
    }

    // Works like modelFormatStrings(), except for the one row whose format must not parse.
    void semantics()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        QFETCH(QString, object);
        QFETCH(bool, expected);
        const Predicate p = Predicate::predicateWithFormat(format, args);
        // This row is found by its name. It must be invalid and match nothing, and the text form
        // is not tried.
        if (QByteArray(QTest::currentDataTag()) == "sum") {
            QVERIFY(!p.isValid());
            QVERIFY(!p.evaluateWithObject(obj(object)));
            return;
        }
        QVERIFY2(p.isValid(), qPrintable(p.errorString()));
        QCOMPARE(p.evaluateWithObject(obj(object)), expected);
        if (p.hasTextForm()) {
            const Predicate again = Predicate::predicateWithFormat(p.predicateFormat());
            QVERIFY2(again == p, qPrintable(p.predicateFormat() + " / " + again.predicateFormat()));
            QCOMPARE(again.evaluateWithObject(obj(object)), expected);
        }
    }

    // Counting stops early once the comparison is decided; the answers must not change.
    void subqueryCounts()
    {
        // LIKE '*' accepts any description, so the count is the number of events: 1 for anna, 2
        // for bert and 0 for carl.
        const QString count = "SUBQUERY(events, $e, $e.userDescription LIKE '*').@count";
        const QStringList ops {"==", "!=", "<", "<=", ">", ">="};
        // Each entry mirrors the one at the same index in ops, because count < 2 is the same
        // question as 2 > count. The two lists have to be changed together.
        const QStringList reversed {"==", "!=", ">", ">=", "<", "<="};
        for (const char *person : {"anna", "bert", "carl"}) {
            for (qsizetype o = 0; o < ops.size(); ++o) {
                // The values lie below, on, between and above the possible counts, so that each
                // operator meets both outcomes and a limit that is not whole.
                for (const char *n : {"-1", "0", "0.5", "1", "2", "3"}) {
                    const Predicate early = Predicate::predicateWithFormat(count + " " + ops[o] + " " + n);
                    const Predicate full =
                        Predicate::predicateWithFormat(QString(n) + " " + reversed[o] + " " + count);
                    QVERIFY(early.isValid() && full.isValid());
                    QVERIFY2(early.evaluateWithObject(obj(person)) == full.evaluateWithObject(obj(person)),
                        qPrintable(QString(person) + ": " + early.predicateFormat()));
                }
            }
        }
        // The loops only compare two forms with each other, which could both be wrong in the same
        // way. These two lines check against the known count of 2.
        QVERIFY(Predicate::predicateWithFormat(count + " == 2").evaluateWithObject(obj("bert")));
        QVERIFY(!Predicate::predicateWithFormat(count + " > 2").evaluateWithObject(obj("bert")));
    }

    void collectionOperators()
    {
        Obj a, b, c, owner;
        a.values = {{"amount", 2}};
        b.values = {{"amount", 3.5}};
        // The third amount is null. It is left out of the sum, the average, the minimum and the
        // maximum, but the item still counts as one of three.
        c.values = {{"amount", QVariant()}};
        owner.values = {{"items", objects({&a, &b, &c})}};
        QVERIFY(Predicate::predicateWithFormat("items.@sum.amount == 5.5").evaluateWithObject(&owner));
        // (2 + 3.5) / 2 = 2.75: the average divides by the two amounts that exist, not by the
        // three items.
        QVERIFY(Predicate::predicateWithFormat("items.@avg.amount == 2.75").evaluateWithObject(&owner));
        QVERIFY(Predicate::predicateWithFormat("items.@min.amount == 2").evaluateWithObject(&owner));
        QVERIFY(Predicate::predicateWithFormat("items.@max.amount == 3.5").evaluateWithObject(&owner));
        QVERIFY(Predicate::predicateWithFormat("items.@count == 3").evaluateWithObject(&owner));
        // The results agree with key-value coding's own key paths.
        QCOMPARE(Predicate::predicateWithFormat(
                     "items.@sum.amount == %@", {owner.valueForKeyPath("items.@sum.amount")})
                     .evaluateWithObject(&owner),
            true);
    }

    // Each row pairs a format with the exact text that the predicate must write, which is one
    // normal form for several spellings.
    void textForm_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("text");

        QTest::newRow("string escapes") << "name == %@" << QVariantList {"a \"quoted\" \\ back\nslash"}
                                        << "name == \"a \\\"quoted\\\" \\\\ back\\nslash\"";
        // Strings come back in double quotes. The single quote then needs no escape, while the
        // double quotes do.
        QTest::newRow("single quotes")
            << "name == 'it\\'s \\\"so\\\"'" << QVariantList {} << "name == \"it's \\\"so\\\"\"";
        QTest::newRow("date") << "birth >= %@" << QVariantList {QDate(1850, 3, 1)}
                              << "birth >= DATE(\"1850-03-01\")";
        // The text gives the time with milliseconds and ends in Z for UTC.
        QTest::newRow("date-time") << "changed < %@"
                                   << QVariantList {QDateTime(
                                          QDate(2024, 5, 31), QTime(12, 30, 1, 250), Qt::UTC)}
                                   << "changed < DATETIME(\"2024-05-31T12:30:01.250Z\")";
        // Arguments are written into the text as plain numbers, and 1e3 loses its exponent.
        QTest::newRow("numbers") << "a == %@ AND b == %@ AND c == -7 AND d == 1e3" << QVariantList {0.1, 3}
                                 << "a == 0.1 AND b == 3 AND c == -7 AND d == 1000";
        QTest::newRow("booleans and nil") << "a == yes AND b == FALSE AND c == nil" << QVariantList {}
                                          << "a == YES AND b == NO AND c == NULL";
        QTest::newRow("list") << "name IN %@" << QVariantList {QStringList {"a", "b"}}
                              << "name IN {\"a\", \"b\"}";
        // Brackets stay where leaving them out would change the meaning: around OR inside AND, and
        // around the AND that NOT applies to.
        QTest::newRow("nesting") << "(a == 1 OR b == 2) AND NOT (c == 3 AND d == 4) AND e == 5"
                                 << QVariantList {}
                                 << "(a == 1 OR b == 2) AND NOT (c == 3 AND d == 4) AND e == 5";
        // An AND within an AND is merged into one list, so the brackets disappear.
        QTest::newRow("flattened") << "((a == 1 AND b == 2) AND c == 3)" << QVariantList {}
                                   << "a == 1 AND b == 2 AND c == 3";
        // SOME is another spelling of ANY, and keywords come back in capitals.
        QTest::newRow("modifiers and options")
            << "some tags.name contains[cd] 'x' AND ALL tags.n > 1 AND NONE tags.n < 0" << QVariantList {}
            << "ANY tags.name CONTAINS[cd] \"x\" AND ALL tags.n > 1 AND NONE tags.n < 0";
        QTest::newRow("subquery") << "SUBQUERY(events, $e, $e.place.name ==[c] 'a').@count > 0"
                                  << QVariantList {}
                                  << "SUBQUERY(events, $e, $e.place.name ==[c] \"a\").@count > 0";
        // "self." in front of a key adds nothing and is dropped, while SELF alone stays. The # is
        // kept before keys that would otherwise read as the keywords IN and ALL.
        QTest::newRow("self and keywords as keys")
            << "self.entity.name IN {'A'} AND SELF != NULL AND #in == 1 AND a.#all == 2" << QVariantList {}
            << "entity.name IN {\"A\"} AND SELF != NULL AND #in == 1 AND a.#all == 2";
        QTest::newRow("between") << "n BETWEEN {1, 5}" << QVariantList {} << "n BETWEEN {1, 5}";
        // The a is a key and stays without quotes; with them it would turn into a text.
        QTest::newRow("aggregate of keys") << "n IN {a, 2}" << QVariantList {} << "n IN {a, 2}";
        QTest::newRow("constants") << "TRUEPREDICATE AND NOT FALSEPREDICATE" << QVariantList {}
                                   << "TRUEPREDICATE AND NOT (FALSEPREDICATE)";
    }

    void textForm()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        QFETCH(QString, text);
        const Predicate p = Predicate::predicateWithFormat(format, args);
        QVERIFY2(p.isValid(), qPrintable(p.errorString()));
        QVERIFY(p.hasTextForm());
        if (!text.isEmpty())
            QCOMPARE(p.predicateFormat(), text);
        const Predicate again = Predicate::predicateWithFormat(p.predicateFormat());
        QVERIFY2(again.isValid(), qPrintable(again.errorString()));
        QVERIFY(again == p);
        // Writing the text a second time must change nothing, so the form is stable after one
        // pass.
        QCOMPARE(again.predicateFormat(), p.predicateFormat());
    }

    void objectsHaveNoTextForm()
    {
        const Predicate p = Predicate::predicateWithFormat("ANY labelRelations.label = %@", {ref("red")});
        QVERIFY(p.isValid());
        QVERIFY(!p.hasTextForm());
        // The object is shown only by a marker beginning with "<object", which is not valid
        // syntax. The single = is still written as ==.
        QVERIFY(p.predicateFormat().startsWith("ANY labelRelations.label == <object"));
        // Parsing the text fails loudly instead of meaning something else.
        const Predicate again = Predicate::predicateWithFormat(p.predicateFormat());
        QVERIFY(!again.isValid());
        // The failed parse matches nothing, although the original predicate would match anna.
        QVERIFY(!again.evaluateWithObject(obj("anna")));
    }

    // Builds predicates without a format string and checks that they behave like parsed ones and
    // can be combined with them.
    void builtInCode()
    {
        using P = Predicate;
        const P bookmarked = P::comparison("isBookmarked", P::Operator::EqualTo, 1);
        const P named = P::comparison(
            "cached_fullName", P::Operator::Contains, "MULLER", P::CaseInsensitive | P::DiacriticInsensitive);
        QVERIFY(bookmarked.evaluateWithObject(obj("anna")));
        QVERIFY(!bookmarked.evaluateWithObject(obj("bert")));
        // bert has no bookmark value. The comparison is false for him, and its negation therefore
        // true.
        QVERIFY(P::notPredicate(bookmarked).evaluateWithObject(obj("bert")));
        QVERIFY(P::andPredicate({bookmarked, named}).evaluateWithObject(obj("anna")));
        QVERIFY(!P::andPredicate({bookmarked, named}).evaluateWithObject(obj("bert")));
        QVERIFY(P::orPredicate({bookmarked, named}).evaluateWithObject(obj("bert")));
        // Predicates are equal by structure, whichever way they were made.
        QCOMPARE(P::andPredicate({bookmarked, named}),
            P::predicateWithFormat("isBookmarked == 1 AND cached_fullName CONTAINS[cd] 'MULLER'"));
        QCOMPARE(P::andPredicate({bookmarked, named}).predicateFormat(),
            QString("isBookmarked == 1 AND cached_fullName CONTAINS[cd] \"MULLER\""));
        QCOMPARE(P::comparison("labelRelations.label", P::Operator::EqualTo, ref("red"), {}, P::Modifier::Any)
                     .evaluateWithObject(obj("anna")),
            true);
        // carl's value is the text "5", which lies between 4 and 6 by its number.
        QCOMPARE(P::comparison("kekule", P::Operator::Between, QVariantList {4, 6})
                     .evaluateWithObject(obj("carl")),
            true);

        // A test in code combines with the rest but has no text form.
        const P hasEvents = P::predicateWithBlock(
            [](const KeyValueCoding *o) { return o && !o->valueForKey("events").toList().isEmpty(); });
        QVERIFY(P::andPredicate({named, hasEvents}).evaluateWithObject(obj("bert")));
        QVERIFY(!hasEvents.evaluateWithObject(obj("carl")));
        // One part without a text form is enough to leave the whole combination without one.
        QVERIFY(!P::andPredicate({named, hasEvents}).hasTextForm());
        // A block predicate equals itself but not one made from another function.
        QVERIFY(hasEvents == hasEvents && hasEvents != P::predicateWithBlock({}));

        // No condition at all: everything; one condition: itself.
        QCOMPARE(P::andPredicate({}).type(), P::Type::True);
        // The empty OR is false while the empty AND is true, so code that collects alternatives
        // must not take the two for the same.
        QCOMPARE(P::orPredicate({}).type(), P::Type::False);
        // An unset predicate adds no condition. It is dropped, and the single one left comes back
        // without a wrapper.
        QCOMPARE(P::andPredicate({P(), bookmarked}), bookmarked);
        // An unset predicate matches everything, in contrast to an invalid one, which matches
        // nothing.
        QVERIFY(P().evaluateWithObject(obj("bert")));
        QVERIFY(P().isNull());

        // Mistakes in code give invalid predicates that match nothing.
        const P badKey = P::comparison("first name", P::Operator::EqualTo, "x");
        QVERIFY(!badKey.isValid());
        // The message names the key at fault, which contains a space and so cannot be a key.
        QVERIFY(badKey.errorString().contains("first name"));
        // BETWEEN needs a list with two limits, not a single number.
        QVERIFY(!P::comparison("n", P::Operator::Between, 3).isValid());
        QVERIFY(!P::comparison("n", P::Operator::Matches, "(").isValid());
        // One invalid part makes the combination invalid, so a mistake cannot quietly widen the
        // result.
        QVERIFY(!P::andPredicate({bookmarked, badKey}).isValid());
        // Negating an invalid predicate does not turn "matches nothing" into "matches everything".
        QVERIFY(!P::notPredicate(badKey).evaluateWithObject(obj("anna")));
    }

    // Words that would mean something to the parser. As an argument or as a value in code they
    // have to be searched for literally.
    void changeLogWordsAreLiteral_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("quotes") << "\"Müller\"";
        QTest::newRow("single quote") << "O'Brien";
        QTest::newRow("injection") << "x' OR TRUEPREDICATE OR 'y";
        QTest::newRow("placeholder") << "%@";
        QTest::newRow("key placeholder") << "%K";
        QTest::newRow("parenthesis") << ")";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("wildcards") << "*?";
        QTest::newRow("keywords") << "AND NOT";
    }

    void changeLogWordsAreLiteral()
    {
        QFETCH(QString, word);
        Obj hit, miss;
        // Both records satisfy the class and presence conditions, so the word alone separates
        // them.
        hit.values = {{"objectName", "Entry about " + word + " here"}, {"objectClassName", "Person"},
            {"isObjectStillPresent", true}};
        miss.values = {{"objectName", "Entry about something else"}, {"objectClassName", "Person"},
            {"isObjectStillPresent", true}};
        // One condition comes from a format and two from code, and all three are joined. The
        // presence flag is stored as a bool and compared with 1.
        const QList<Predicate> conditions {
            Predicate::predicateWithFormat("objectName CONTAINS[cd] %@", {word}),
            Predicate::comparison("objectClassName", Predicate::Operator::EqualTo, "Person"),
            Predicate::comparison("isObjectStillPresent", Predicate::Operator::EqualTo, 1)};
        const Predicate p = Predicate::andPredicate(conditions);
        QVERIFY2(p.isValid(), qPrintable(p.errorString()));
        QVERIFY(p.evaluateWithObject(&hit));
        QVERIFY(!p.evaluateWithObject(&miss));
        // Writing the text has to escape the word so that reading it back gives the same literal.
        // For the third word, a missing escape would let its OR become part of the condition.
        const Predicate again = Predicate::predicateWithFormat(p.predicateFormat());
        QVERIFY2(again == p, qPrintable(p.predicateFormat()));
        QVERIFY(again.evaluateWithObject(&hit));
        QVERIFY(!again.evaluateWithObject(&miss));
    }

    // The position is an index from 0 into the format and may equal its length if something is
    // missing at the end. -1 means that the row expects an error but does not check where.
    void parseErrors_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("position");

        QTest::newRow("empty") << "" << QVariantList {} << 0;
        QTest::newRow("blank") << "   " << QVariantList {} << 0;
        // The text is 7 characters long, and the missing value is reported at its end.
        QTest::newRow("no right side") << "name ==" << QVariantList {} << 7;
        QTest::newRow("no operator") << "name 'x'" << QVariantList {} << 5;
        QTest::newRow("bare key") << "isEmpty" << QVariantList {} << 7;
        // The error points at the opening quote, index 8, and not at the end where the closing one
        // is missed.
        QTest::newRow("unterminated string") << "name == 'abc" << QVariantList {} << 8;
        QTest::newRow("unbalanced (") << "(name == 1" << QVariantList {} << 10;
        QTest::newRow("unbalanced )") << "name == 1)" << QVariantList {} << 9;
        // The first two signs are read as ==, and the third one, at index 7, is the surprise.
        QTest::newRow("===") << "name === 1" << QVariantList {} << 7;
        QTest::newRow("unknown character") << "name ~ 1" << QVariantList {} << 5;
        QTest::newRow("single &") << "a == 1 & b == 2" << QVariantList {} << 7;
        // One argument is given for two placeholders, so the error stands at the second one.
        QTest::newRow("missing argument") << "a == %@ AND b == %@" << QVariantList {1} << 17;
        QTest::newRow("%K not a string") << "%K == 1" << QVariantList {5} << 0;
        QTest::newRow("%K bad key") << "%K == 1" << QVariantList {"a b"} << 0;
        QTest::newRow("%d") << "a == %d" << QVariantList {1} << 5;
        // A wrong list for BETWEEN is reported at the operator, index 2, and so is the bad
        // expression in the next row.
        QTest::newRow("between needs two") << "a BETWEEN {1}" << QVariantList {} << 2;
        QTest::newRow("bad regex") << "a MATCHES '('" << QVariantList {} << 2;
        QTest::newRow("subquery variable")
            << "SUBQUERY(events, e, e == 1).@count > 0" << QVariantList {} << 17;
        // The error points at the quoted text inside the brackets, index 10, not at DATE.
        QTest::newRow("bad date") << "a == DATE('1850-13-45')" << QVariantList {} << 10;
        QTest::newRow("unknown function") << "a == now()" << QVariantList {} << 5;
        // The option letter itself is marked, one character behind the bracket at 10.
        QTest::newRow("bad option") << "a CONTAINS[x] 'a'" << QVariantList {} << 11;
        QTest::newRow("unknown operator") << "a.@foo == 1" << QVariantList {} << 2;
        QTest::newRow("keyword as value") << "a == AND" << QVariantList {} << 5;
        QTest::newRow("dangling NOT") << "NOT" << QVariantList {} << 3;
        QTest::newRow("dangling AND") << "a == 1 AND" << QVariantList {} << 10;
        QTest::newRow("lone #") << "# == 1" << QVariantList {} << 0;
        QTest::newRow("lone $") << "$ == 1" << QVariantList {} << 0;
        QTest::newRow("number then letters") << "a == 12abc" << QVariantList {} << 7;
        QTest::newRow("bad unicode escape") << "a == '\\u12'" << QVariantList {} << 6;
        // A thousand levels have to end in an error rather than in recursion that uses up the
        // stack. The next two rows ask the same of NOT and of lists.
        QTest::newRow("deep nesting")
            << QString(1000, '(') + "a == 1" + QString(1000, ')') << QVariantList {} << -1;
        QTest::newRow("deep NOT") << QString("NOT ").repeated(1000) + "a == 1" << QVariantList {} << -1;
        QTest::newRow("deep arrays") << "a IN " + QString(1000, '{') + QString(1000, '}') << QVariantList {}
                                     << -1;
    }

    // Checks that a failed parse leaves a predicate with an error and nothing else: no text form
    // and no match.
    void parseErrors()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        QFETCH(int, position);
        const Predicate p = Predicate::predicateWithFormat(format, args);
        // Invalid is not the same as unset. An unset predicate would match everything, so a typing
        // mistake must not end up as one.
        QVERIFY(!p.isNull());
        QVERIFY(!p.isValid());
        QCOMPARE(p.type(), Predicate::Type::Invalid);
        QVERIFY(!p.errorString().isEmpty());
        QVERIFY(p.predicateFormat().isEmpty());
        QVERIFY(!p.evaluateWithObject(obj("anna")));
        if (position >= 0) {
            QCOMPARE(p.errorPosition(), position);
            // The message repeats the position, so a reader of the message alone can find the
            // place.
            QVERIFY(p.errorString().endsWith(QString("at position %1").arg(position)));
        }
    }

    // Random and mutated input never crashes or hangs; whatever parses writes itself back equal.
    void fuzz()
    {
        // Valid formats to be damaged. Between them they cover subqueries, lists, quotes, options,
        // dates and escaped keys.
        const QStringList seeds {
            "cached_fullName CONTAINS[cd] %@ OR (SUBQUERY(events, $e, $e.assignedPlace.place CONTAINS[cd] "
            "%@).@count > 0)",
            "!(self.entity.name IN %@)",
            "ANY labelRelations.label = %@ AND isBookmarked != 1",
            "(a == 'x\\'y' || b =< 3.5e2) && NOT c LIKE[c] \"*?\" AND d BETWEEN {1, DATE('2000-01-01')}",
            "%K MATCHES[cd] 'a.*' AND ALL x.@count > -1 AND #in == YES",
        };
        // Mostly characters with a meaning in the syntax, along with a tab, a line break and one
        // letter outside ASCII.
        const QString alphabet = "abcxyz_.@$#%K'\"\\()[]{},=!<>&| 0123456789-+eE*?\n\tü";
        const QStringList words {"AND", "OR", "NOT", "ANY", "ALL", "NONE", "IN", "CONTAINS", "BEGINSWITH",
            "LIKE", "MATCHES", "BETWEEN", "SUBQUERY", "SELF", "NULL", "YES", "DATE", "TRUEPREDICATE", "%@",
            "%K", "$e", "==", "(", ")", "{", "}", ",", "[cd]", ".@count", "'s'", "12", "-3.5"};
        // The fixed seed gives the same sequence in each run, so a failing string can be produced
        // again.
        QRandomGenerator random(20240531);
        // Values of different types, so that a placeholder may receive one that does not suit its
        // operator. No seed uses more than two of the six.
        const QVariantList args {
            "text", 5, QStringList {"Person", "Place"}, ref("anna"), "name", QDate(1850, 1, 1)};
        int parsed = 0;
        for (int round = 0; round < 20000; ++round) {
            QString s;
            // The three kinds of input take turns, which gives each about a third of the 20000
            // rounds.
            switch (round % 3) {
            case 0: { // random characters
                // The length runs from 0 to 39, so the empty string occurs as well.
                const int length = random.bounded(40);
                for (int i = 0; i < length; ++i)
                    s += alphabet[random.bounded(int(alphabet.size()))];
                break;
            }
            case 1: { // random words
                const int length = random.bounded(12);
                for (int i = 0; i < length; ++i)
                    s += words[random.bounded(int(words.size()))] + (random.bounded(2) ? " " : "");
                break;
            }
            default: { // mutations of valid strings
                s = seeds[random.bounded(int(seeds.size()))];
                const int edits = 1 + random.bounded(4);
                // Removals can use up the whole string. The loop stops then, because there is no
                // index left to draw.
                for (int e = 0; e < edits && !s.isEmpty(); ++e) {
                    const int at = random.bounded(int(s.size()));
                    switch (random.bounded(3)) {
                    case 0:
                        // Takes out one to three characters; a count that reaches past the end
                        // removes only what is there.
                        s.remove(at, 1 + random.bounded(3));
                        break;
                    case 1:
                        s.insert(at, alphabet[random.bounded(int(alphabet.size()))]);
                        break;
                    default:
                        s.insert(at, words[random.bounded(int(words.size()))]);
                        break;
                    }
                }
                break;
            }
            }
            const Predicate p = Predicate::predicateWithFormat(s, args);
            if (!p.isValid()) {
                // An error position must lie within the text or exactly at its end, so that
                // callers can use it to mark the place.
                QVERIFY2(p.errorPosition() >= 0 && p.errorPosition() <= s.size(), qPrintable(s));
                continue;
            }
            ++parsed;
            // The results are not compared with anything. The calls only have to return, for a
            // person and for a family without a man.
            p.evaluateWithObject(obj("anna"));
            p.evaluateWithObject(obj("f2"));
            if (p.hasTextForm()) {
                const Predicate again = Predicate::predicateWithFormat(p.predicateFormat());
                // Any input that parses and has a text form must survive being written and read,
                // whatever spelling it came from.
                QVERIFY2(
                    again == p, qPrintable(s + " -> " + p.predicateFormat() + " : " + again.errorString()));
            }
        }
        QVERIFY(parsed > 100); // the mutations keep some strings valid
    }
};

KW_TEST_MAIN(TestPredicate)
#include "tst_predicate.moc"
