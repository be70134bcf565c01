/*
 * Checks the maintenance operations that rewrite or sweep many records at once: letter case of
 * names, partner roles, date formats, search and replace, empty records and unreadable dates. Each
 * test that needs records fills a context of its own, runs the operation and compares the records
 * and, where the operation reports them, its counts. Tests that look at undo steps first let the
 * event loop run through endOfEvent, so that the steps are settled before they are counted. A
 * static hook can make a write fail, and init switches it off again before each test.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Maintenance/MaintenanceFailedDates.h"
#include "KinweaveCore/Maintenance/MaintenanceRewrite.h"
#include "KinweaveCore/Maintenance/MaintenanceSearchAndReplace.h"
#include "KinweaveCore/Maintenance/MaintenanceTools.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

namespace {
// The second pass picks up work that handlers may have queued during the first. Undo counts are
// read only after this has run.
void endOfEvent()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Gender is given by number: 0 is male, 1 female and 2 unknown, as the partner role rows show.
// With the default a person counts as neither man nor woman.
Person *person(ManagedObjectContext &context, const QString &first, const QString &last, int gender = 2)
{
    Person *p = context.createNewPerson();
    p->setFirstName(first);
    p->setLastName(last);
    p->setGender(gender);
    return p;
}
} // namespace

class TestMaintenanceTools : public QObject
{
    Q_OBJECT

private slots:
    // The hook is static and would carry over from the test that sets it to 3. Qt Test calls init
    // before each test function and each table row, and -1 means no write is refused.
    void init() { MaintenanceRewrite::setRefusedWriteForTesting(-1); }

    // Tags 1, 2 and 3 give capitalised words, upper case and lower case. Both 0 and a tag that is
    // not known leave the text alone, so a bad setting does not damage names.
    void caseFormats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capitalised words") << "VAN DER BERG" << 1 << "Van Der Berg";
        // A hyphen starts a new word, so the L after it stays a capital.
        QTest::newRow("double name") << "MÜLLER-LÜDENSCHEIDT" << 1 << "Müller-Lüdenscheidt";
        QTest::newRow("already capitalised") << "Anna Maria" << 1 << "Anna Maria";
        QTest::newRow("upper") << "van der Berg" << 2 << "VAN DER BERG";
        // Letters outside ASCII have to change case as well.
        QTest::newRow("lower") << "Ærø" << 3 << "ærø";
        QTest::newRow("unchanged by 0") << "mIxEd" << 0 << "mIxEd";
        QTest::newRow("unknown tag") << "mIxEd" << 7 << "mIxEd";
    }
    void caseFormats()
    {
        QFETCH(QString, text);
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(MaintenanceTools::textInCaseFormat(text, format), expected);
    }

    void nameFormatsCountAndUndoInOneStep()
    {
        ManagedObjectContext context;
        Person *berg = person(context, QStringLiteral("ANNA"), QStringLiteral("VAN DER BERG"));
        Person *smith = person(context, QStringLiteral("John"), QStringLiteral("Smith"));
        // Lets the creation of the persons settle first, so that the step count taken next does
        // not shift because of it.
        endOfEvent();
        const int steps = context.undoManager()->undoCount();
        MaintenanceTools::NameFormatCounts counts;
        // Each number is the case tag for one part of the name. The two 1s cover first and last
        // name, which both change below; the zeros leave the other parts alone.
        QVERIFY(MaintenanceTools::adjustNameFormats(&context, {1, 1, 0, 0, 0}, &counts));
        QCOMPARE(berg->lastName(), QStringLiteral("Van Der Berg"));
        QCOMPARE(berg->firstName(), QStringLiteral("Anna"));
        QCOMPARE(smith->lastName(), QStringLiteral("Smith"));
        // Persons are counted, not fields: Anna has two names rewritten and counts once. John
        // Smith already has the wanted form, so he counts as unchanged although he was looked at.
        QCOMPARE(counts.changed, 1);
        QCOMPARE(counts.unchanged, 1);
        endOfEvent();
        // Two names were written, yet only one step is added, and the single undo below brings
        // both back.
        QCOMPARE(context.undoManager()->undoCount(), steps + 1);
        context.undoManager()->undo();
        QCOMPARE(berg->lastName(), QStringLiteral("VAN DER BERG"));
        QCOMPARE(berg->firstName(), QStringLiteral("ANNA"));
        context.undoManager()->redo();
        QCOMPARE(berg->lastName(), QStringLiteral("Van Der Berg"));

        // All parts left alone: nothing changes, everybody counts as unchanged.
        QVERIFY(MaintenanceTools::adjustNameFormats(&context, {0, 0, 0, 0, 0}, &counts));
        // The same counts object was passed in again and held 1 and 1; getting 0 and 2 shows that
        // it is filled afresh and not added to.
        QCOMPARE(counts.changed, 0);
        QCOMPARE(counts.unchanged, 2);
    }

    // A write refused halfway through puts back what was written before it.
    void aRefusedWriteLeavesEverythingAsItWas()
    {
        ManagedObjectContext context;
        Person *a = person(context, QStringLiteral("ANN"), QStringLiteral("ONE"));
        Person *b = person(context, QStringLiteral("BEN"), QStringLiteral("TWO"));
        Person *c = person(context, QStringLiteral("CAT"), QStringLiteral("THREE"));
        endOfEvent();
        const int steps = context.undoManager()->undoCount();
        // Three persons with two names each give enough writes for some to be done before the
        // refused one, so there is something to put back.
        MaintenanceRewrite::setRefusedWriteForTesting(3);
        Message error;
        // Both results are optional: the counts are null here, and the calls in the test above
        // leave out the error.
        QVERIFY(!MaintenanceTools::adjustNameFormats(&context, {3, 3, 0, 0, 0}, nullptr, &error));
        QVERIFY(!error.isEmpty());
        // All names began in upper case and tag 3 would make them lower case, so a name that
        // equals its own upper case form is as it was before.
        for (Person *p : {a, b, c})
            QCOMPARE(p->firstName(), p->firstName().toUpper());
        QCOMPARE(a->lastName(), QStringLiteral("ONE"));
        endOfEvent();
        // The rollback must not leave an undo step behind either, as there is nothing left to
        // undo.
        QCOMPARE(context.undoManager()->undoCount(), steps);
    }

    // A family is found when at least one partner is present and each one present has the gender
    // of the other role. One fitting partner is enough to rule it out, as with two males, and so
    // is an unknown gender, as with 1 and 2.
    void partnerRoles_data()
    {
        QTest::addColumn<int>("manGender"); // -1: nobody in the role
        QTest::addColumn<int>("womanGender");
        QTest::addColumn<bool>("found");
        QTest::newRow("female alone as man") << 1 << -1 << true;
        QTest::newRow("male alone as woman") << -1 << 0 << true;
        QTest::newRow("both switched") << 1 << 0 << true;
        QTest::newRow("right roles") << 0 << 1 << false;
        QTest::newRow("two males") << 0 << 0 << false;
        QTest::newRow("unknown as man") << 2 << -1 << false;
        QTest::newRow("female man, unknown woman") << 1 << 2 << false;
        QTest::newRow("nobody") << -1 << -1 << false;
    }
    void partnerRoles()
    {
        QFETCH(int, manGender);
        QFETCH(int, womanGender);
        QFETCH(bool, found);
        ManagedObjectContext context;
        Family *family = context.createNewFamily();
        Person *man = manGender >= 0 ? person(context, QStringLiteral("M"), {}, manGender) : nullptr;
        Person *woman = womanGender >= 0 ? person(context, QStringLiteral("W"), {}, womanGender) : nullptr;
        family->setMan(man);
        family->setWoman(woman);
        const QList<Family *> switched = MaintenanceTools::familiesWithSwitchedPartnerRoles(&context);
        // The context holds just this one family, so the size alone tells whether it was found.
        QCOMPARE(switched.size(), found ? 1 : 0);
        if (!found)
            return;
        QVERIFY(MaintenanceTools::switchPartnerRoles(&context, switched));
        // This holds for a single partner too: with nobody as woman, the man's role ends up empty
        // and the person moves across.
        QCOMPARE(family->man(), woman);
        QCOMPARE(family->woman(), man);
        // A switched family must no longer match, or a second run would turn it back.
        QVERIFY(MaintenanceTools::familiesWithSwitchedPartnerRoles(&context).isEmpty());
        endOfEvent();
        context.undoManager()->undo();
        // The locals still hold the first assignment, so this also checks that an empty role
        // becomes empty again.
        QCOMPARE(family->man(), man);
        QCOMPARE(family->woman(), woman);
    }

    void dateFormatsWriteOnlyWhatTheFormatHolds()
    {
        // Needed before the parser or the list of formats is used in this test.
        DateParser::initDateParserIfNecessary();
        const QStringList formats = MaintenanceTools::rewritableDateFormats();
        QVERIFY(!formats.isEmpty());
        // A format without day, month or year would lose part of a full date when it is rewritten,
        // so each one offered must hold all three.
        for (const QString &format : formats)
            QVERIFY(format.contains('d') && format.contains('m') && format.contains('y'));
        const QString format = QStringLiteral("dd.mm.yyyy");
        ManagedObjectContext context;
        Person *p = person(context, QStringLiteral("A"), QStringLiteral("B"));
        struct Case
        {
            QString date;
            DateParser::ReformatState state;
        };
        const QList<Case> cases = {{QStringLiteral("3 MAY 1850"), DateParser::ReformatState::Reformatted},
            {QStringLiteral("not a date at all"), DateParser::ReformatState::NotADate},
            {QStringLiteral("(in the spring)"), DateParser::ReformatState::NotExpressible}};
        QList<PersonEvent *> events;
        // One slot for each reformat state, indexed by the number of the enum value, in the same
        // layout as counts.byState.
        std::array<int, 4> expected {0, 0, 0, 0};
        for (const Case &c : cases) {
            PersonEvent *event = p->createNewPersonEvent();
            event->setDate(c.date);
            events.append(event);
            DateParser::ReformatState state;
            // The expected counts come from the parser itself, so the tool has to sort each date
            // under the same state. The resulting texts are checked against fixed values below.
            DateParser::reformatDateString(c.date, format, &state);
            ++expected[size_t(state)];
        }
        MaintenanceTools::DateFormatCounts counts;
        QVERIFY(MaintenanceTools::adjustDateFormats(&context, format, &counts));
        QCOMPARE(counts.byState, expected);
        // The format pads with zeros, so day 3 and month 5 become 03 and 05. The other two texts
        // cannot be written in this format and have to stay as they were, not be cleared.
        QCOMPARE(events.at(0)->date(), QStringLiteral("03.05.1850"));
        QCOMPARE(events.at(1)->date(), QStringLiteral("not a date at all"));
        QCOMPARE(events.at(2)->date(), QStringLiteral("(in the spring)"));
    }

    void searchAndReplaceChangesOnlyTheObjectsGiven()
    {
        ManagedObjectContext context;
        Person *a = person(context, QStringLiteral("Anna"), QStringLiteral("Smyth"));
        Person *b = person(context, QStringLiteral("Ben"), QStringLiteral("Smythe"));
        Person *c = person(context, QStringLiteral("Cat"), QStringLiteral("Jones"));
        MaintenanceSearchAndReplace search(&context);
        search.setEntityName(QStringLiteral("Person"));
        search.setEntityProperties({QStringLiteral("lastName")});
        search.setMatchString(QStringLiteral("smyth"));
        search.setCompareMode(MaintenanceSearchAndReplace::Contains);
        search.setMatchMode(MaintenanceSearchAndReplace::IgnoreCase);
        // "smyth" is part of both Smyth and Smythe. The match case search further down finds
        // neither, since both are stored with a capital S.
        QCOMPARE(search.matchedObjects().size(), 2);
        search.setMatchMode(MaintenanceSearchAndReplace::MatchCase);
        QCOMPARE(search.matchedObjects().size(), 0);
        search.setMatchMode(MaintenanceSearchAndReplace::IgnoreCase);
        search.setCompareMode(MaintenanceSearchAndReplace::WholeValue);
        // Smythe contains the text but is longer, so only the exact last name is left.
        QCOMPARE(search.matchedObjects(), QList<ManagedObject *>({a}));
        search.setCompareMode(MaintenanceSearchAndReplace::Contains);
        search.setReplaceString(QStringLiteral("Smith"));
        // Anna's name matches as well, but only the objects handed in may change. Only the matched
        // part is replaced: in Smythe the final e stays, which gives Smithe.
        QCOMPARE(search.replaceValuesInObjects({b}), 1);
        QCOMPARE(a->lastName(), QStringLiteral("Smyth"));
        QCOMPARE(b->lastName(), QStringLiteral("Smithe"));
        QCOMPARE(c->lastName(), QStringLiteral("Jones"));
        // Literal text, never a pattern.
        search.setMatchString(QStringLiteral(".*"));
        // Taken as a pattern, ".*" would match all three last names; as plain text it occurs in
        // none of them.
        QVERIFY(search.matchedObjects().isEmpty());
    }

    // What the empty-entries tool sweeps: records of each kind with nothing in them, and only those.
    void emptyEntriesOfEveryKind()
    {
        ManagedObjectContext context;
        // One untouched record of each of these kinds, kept as pointers because all six must be
        // reported.
        QList<BaseObject *> empty {context.createNewPerson(), context.createNewFamily(),
            context.createNewSource(), context.createNewToDo(), context.createNewSourceRepository(),
            context.createNewPlace()};
        // A single filled field is enough to keep a record off the list; these three have nothing
        // else.
        context.createNewSource()->setAuthor(QStringLiteral("Parish of Ystad"));
        context.createNewToDo()->setTitle(QStringLiteral("Ask aunt Maj"));
        context.createNewSourceRepository()->setName(QStringLiteral("County archive"));
        // This source has no text of its own. Its link to a repository, set below, is what keeps
        // both of them from counting as empty.
        Source *cited = context.createNewSource();
        person(context, QStringLiteral("Anna"), QStringLiteral("Berg"))->createNewPersonEvent();
        cited->setSourceRepository(context.createNewSourceRepository());
        context.processPendingChanges();
        QList<BaseObject *> found = MaintenanceTools::emptyEntries(&context);
        QList<BaseObject *> expected = empty;
        // An empty event of Anna's is empty too; Anna and the repository that keeps a source are not.
        for (BaseObject *each : found) {
            if (each->entityName() == QLatin1String("PersonEvent"))
                expected.append(each);
        }
        // Sorted by pointer, so the order in which the kinds are reported does not matter.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(found, expected);
    }

    void failedDates()
    {
        DateParser::initDateParserIfNecessary();
        ManagedObjectContext context;
        Person *p = person(context, QStringLiteral("A"), QStringLiteral("B"));
        PersonEvent *good = p->createNewPersonEvent();
        good->setDate(QStringLiteral("ABT 1850"));
        PersonEvent *phrase = p->createNewPersonEvent();
        // Text in brackets is accepted as a deliberate phrase, while the similar words without
        // brackets further down must be reported.
        phrase->setDate(QStringLiteral("(after the war)"));
        PersonEvent *bad = p->createNewPersonEvent();
        bad->setDate(QStringLiteral("sometime around Easter"));
        PersonEvent *impossible = p->createNewPersonEvent();
        // The form is right, but February has no 31st day, so reading the parts alone does not
        // make a date valid.
        impossible->setDate(QStringLiteral("31 FEB 1850"));
        Source *source = context.createNewSource();
        // The search covers more than person events: a source's date, set here by its key, has to
        // be found too.
        source->setValueForKey(QStringLiteral("12/45/1890x"), QStringLiteral("date"));
        const QList<MaintenanceFailedDate> found = MaintenanceFailedDates(&context).findFailedDates();
        QList<ManagedObject *> objects;
        // Each object holds only one date here, so the object alone tells which date was reported.
        for (const MaintenanceFailedDate &f : found)
            objects.append(f.object);
        QVERIFY(objects.contains(bad));
        QVERIFY(objects.contains(impossible));
        QVERIFY(objects.contains(source));
        QVERIFY(!objects.contains(good));
        QVERIFY(!objects.contains(phrase));
    }
};

KW_TEST_MAIN(TestMaintenanceTools)
#include "tst_maintenancetools.moc"
