/*
 * Feeds GEDCOM text through the interpreter and checks the GedcomData that comes out: names,
 * events, places, citations, media, links and the issues raised on the way. Most tests either look
 * into one sample file, interpreted once before them and only read afterwards, or build a few
 * lines of their own and interpret those. The two agreement tests at the end instead flatten whole
 * results into text lines and compare those from one way of reading with those from another. They
 * change process-wide settings for threads and chunks, which have to be put back before the next
 * comparison or test.
 */
#include "tests/support/TestSupport.h"

#include "KinweaveCore/Gedcom/GedcomEventTypes.h"
#include "KinweaveCore/Support/Parallel.h"
#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include <QFile>
#include <QRegularExpression>

#include <utility>

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// ending in _data fills the table for the slot of the same name, which then runs once for each row
// and fetches the columns by their names; a column and its QFETCH must agree in name and type.
class TestGedcomInterpreter : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that look at the sample file. Nothing writes to it after initTestCase(),
    // so those tests do not depend on each other's order. Editing the sample changes the totals in
    // counts() and the line numbers 85 and 111 expected further down.
    GedcomData m_sample;

    // Gives the first event with the tag in list order, so a second one of the same tag is not
    // reached this way. The pointer leads into the caller's list and holds only while that list
    // lives unchanged; it is null when no event has the tag.
    static const GedcomEvent *eventWithTag(const QList<GedcomEvent> &events, const char *tag)
    {
        // The loop variable has to be a reference: its address is handed out, and the address of a
        // copy would be dead on return.
        for (const GedcomEvent &event : events) {
            if (event.tag == QLatin1String(tag))
                return &event;
        }
        return nullptr;
    }

    // Identifiers the interpreter makes up differ between the ways of reading ("#S3" on one
    // thread, "#S1~2" on several); everything else must be the same.
    static QString withoutMadeUpIds(QString text)
    {
        // Static, so the pattern is compiled once although it is applied to very many strings. The
        // optional tail takes the thread part along: "#S1~2" becomes "#id" and not "#id~2", which
        // would differ from what "#S3" becomes. Identifiers written plainly in a file, such as
        // "I5", have no "#" and stay as they are.
        static const QRegularExpression madeUp(QStringLiteral("#[A-Z_]+\\d+(~\\d+)?"));
        return text.replace(madeUp, QStringLiteral("#id"));
    }

    // Turns a whole result into lines of text, so that two results can be compared line by line
    // and a difference shows as readable text. The lines keep the order of the containers, which
    // makes a changed order a difference too, unless the caller sorts them.
    static QStringList fingerprint(const GedcomData &data)
    {
        // The lines of the shared helper come first; the loops below add issues, places, indexes,
        // links and sizes.
        QStringList lines = canonicalContent(data);
        for (const GedcomIssue &i : data.issues) {
            // The finished line is masked as a whole because a made-up identifier can turn up in
            // several of its parts: the record, the value, the arguments or the quoted lines.
            lines.append(withoutMadeUpIds(QStringLiteral("issue %1 %2 %3 %4 %5 %6 %7 %8 [%9]")
                                              .arg(i.line)
                                              .arg(int(i.kind))
                                              .arg(i.key, i.tag, i.path, i.recordXref, i.value)
                                              .arg(i.lineCount)
                                              .arg(i.arguments.join(u'|') + u' ' + i.lines)));
        }
        for (const GedcomPlace &p : data.places) {
            QStringList notes;
            for (const GedcomNoteLink &n : p.notes)
                notes.append(n.text);
            // 999 lies outside the range of both latitude and longitude, so a missing coordinate
            // cannot be taken for a real one; 0 would look the same as the place at N0 E0. The
            // notes are joined on after the arg() calls, so a "%" in their text is not taken for a
            // placeholder. Of the citations only the number is compared here.
            lines.append(QStringLiteral("place %1|%2|%3|%4|%5 %6,%7 used %8 line %9 notes ")
                             .arg(p.text, p.place, p.county, p.state, p.country)
                             .arg(p.latitude.value_or(999))
                             .arg(p.longitude.value_or(999))
                             .arg(p.useCount)
                             .arg(p.line)
                + notes.join(u'|') + QStringLiteral(" citations %1").arg(p.citations.size()));
        }
        // One line for each person, in the order of the container, so persons that changed places
        // are noticed even if their content is the same.
        for (const GedcomPerson &p : data.persons) {
            QStringList links;
            for (const GedcomFamilyLink &l : p.familiesAsChild)
                links.append(withoutMadeUpIds(l.familyXref) + u':' + QString::number(l.relationType));
            // The mark after the identifier keeps the primary flag in the comparison: "M1*" for a
            // primary medium, "M1 " for another.
            for (const GedcomMediaLink &m : p.media)
                links.append(withoutMadeUpIds(m.mediaXref) + (m.isPrimary ? u'*' : u' '));
            // The index is looked up with the real identifier, since that is the key of the map;
            // only the printed one is masked. This checks that the map built by each way of
            // reading leads to the same position.
            lines.append(QStringLiteral("person %1 index %2 ")
                             .arg(withoutMadeUpIds(p.xref))
                             .arg(data.personIndex.value(p.xref))
                + links.join(u','));
        }
        // Partners and children are written as positions in the list of persons rather than as
        // identifiers. Positions need no masking, and they also show a link that was resolved to
        // the wrong person.
        for (const GedcomFamily &f : data.families) {
            QStringList children;
            for (const GedcomChildLink &c : f.children)
                children.append(QString::number(c.personIndex));
            lines.append(QStringLiteral("family %1 index %2 partners %3 %4 children ")
                             .arg(withoutMadeUpIds(f.xref))
                             .arg(data.familyIndex.value(f.xref))
                             .arg(f.husbandIndex)
                             .arg(f.wifeIndex)
                + children.join(u','));
        }
        // A record lost or read twice shows up here even where its content has no line of its own
        // above.
        lines.append(QStringLiteral("sizes %1 %2 %3 %4 %5 %6 %7")
                         .arg(data.persons.size())
                         .arg(data.families.size())
                         .arg(data.sources.size())
                         .arg(data.repositories.size())
                         .arg(data.notes.size())
                         .arg(data.media.size())
                         .arg(data.submitters.size()));
        return lines;
    }

    // Records of every kind spread over many of them, so that each range of a parallel reading
    // holds some: places met again further on (with coordinates only later, notes twice), things
    // written in place, records without or with the same identifier, links on one side only.
    static QByteArray awkwardFile()
    {
        // The shared note stands ahead of the persons who point to it, while the medium M1 comes
        // at the very end, so pointers run both backwards and forwards across the ranges.
        QByteArray body = "0 @R1@ REPO\n1 NAME Archive\n0 @N1@ NOTE Shared note\n";
        // Each feature below has its own step (every 4th, 5th, 6th, 8th or 9th person), so the
        // combinations keep changing and a range of three records seldom looks like its neighbour.
        for (int i = 1; i <= 40; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Seven towns in turn: persons 3 and 10 both name "Town 3, Shire, Land", which lie in
            // different ranges when a range holds three records.
            const QByteArray town = "Town " + QByteArray::number(i % 7) + ", Shire, Land";
            // Person 13 has no identifier and gets a made-up one. The ASSO line of person 12 names
            // @I13@ and so points to nothing.
            body += (i == 13 ? QByteArray("0 INDI\n") : "0 @I" + n + "@ INDI\n");
            body += "1 NAME Given" + n + " /Family" + QByteArray::number(i % 5) + "/\n1 SEX "
                + (i % 2 ? "M" : "F") + "\n";
            // The day runs from 1 to 28 and is valid in any month: person 27 gets 28, person 28
            // gets 1. The year is "18" followed by 10 + i, two digits throughout, from 1811 to
            // 1850.
            body += "1 BIRT\n2 DATE " + QByteArray::number(1 + i % 28) + " MAR 18"
                + QByteArray::number(10 + i) + "\n2 PLAC " + town + "\n";
            // The coordinates use the same remainder as the town, so a town gets the same ones
            // each time. Town 1 is met at person 1 without any and at person 22 with N51.5 and
            // E11.25; its coordinate therefore has to find its way to a place that was first met
            // in an earlier range.
            if (i > 20)
                body += "3 MAP\n4 LATI N5" + QByteArray::number(i % 7) + ".5\n4 LONG E1"
                    + QByteArray::number(i % 7) + ".25\n";
            // Level 3 puts the note on the place, not on the birth. Persons 1 and 22 both write
            // "About town 1" for Town 1, so the same note reaches one place from two ranges.
            body += "3 NOTE About town " + QByteArray::number(i % 3) + "\n";
            // A place named with a form of its own, first met in different chunks.
            if (i % 8 == 3)
                body += "1 RESI\n2 PLAC Mill " + QByteArray::number(i % 3)
                    + ", Borough, Realm\n3 FORM Town, County, Country\n";
            // At level 2 the source belongs to whichever event was written last: normally the
            // birth, but for persons 3, 11, 19, 27 and 35 the residence added just above.
            body += "2 SOUR Inline source " + n + "\n3 PAGE p. " + n + "\n";
            // A place line without text that still has a map below it, and a medium written in
            // place, which needs a made-up identifier.
            if (i % 4 == 0)
                body +=
                    "1 DEAT\n2 PLAC\n3 MAP\n4 LATI S10.5\n4 LONG W20.5\n2 OBJE\n3 FILE photo" + n + ".jpg\n";
            // Points ahead to the medium at the end of the file, which no range has read yet when
            // it meets this line, except one that reaches that far.
            if (i % 6 == 0)
                body += "1 _PHOTO @M1@\n";
            // Five persons share a family number: 1 to 5 belong to F1, 6 to 10 to F2. Persons 3
            // and 4 name F1 as their parents' family while F1 lists only 2 and 5, so each side
            // knows children the other does not. Person 6 names F2 as partner, and F2, being even,
            // has no HUSB line.
            if (i % 5 == 1)
                body += "1 FAMS @F" + QByteArray::number(i / 5 + 1) + "@\n";
            else if (i % 5 > 2)
                body += "1 FAMC @F" + QByteArray::number(i / 5 + 1) + "@\n2 PEDI adopted\n";
            // Persons 9, 18, 27 and 36 name F1 twice, once inside the adoption event and once as a
            // link of their own. Person 9 already has a link to F2 from the step above and so ends
            // up with two families of parents.
            if (i % 9 == 0)
                body += "1 ADOP\n2 FAMC @F1@\n3 ADOP BOTH\n1 FAMC @F1@\n";
            // The associates form a ring, person 1 naming 2 and person 40 naming 1, so the links
            // cross the borders between ranges. No source S404 is written anywhere, which gives
            // each person a broken pointer and thereby each range some issues to put in order.
            body += "1 NOTE @N1@\n1 ASSO @I" + QByteArray::number(i % 40 + 1)
                + "@\n2 RELA Friend\n1 _CUSTOM x\n1 SOUR @S404@\n";
        }
        // Takes an identifier already used by a person far above, so the clash lies between two
        // ranges and cannot be seen within one.
        body += "0 @I5@ INDI\n1 NAME Twice /Same/\n";
        // Families and sources alternate, so a range of three records holds both kinds.
        for (int f = 1; f <= 9; ++f) {
            const QByteArray n = QByteArray::number(f);
            body += "0 @F" + n + "@ FAM\n";
            // Only odd families name their husband: F1 names I1, F3 names I11. For the even ones
            // the link stands on the person's side alone. F9 names I41, who follows later and does
            // not name F9.
            if (f % 2)
                body += "1 HUSB @I" + QByteArray::number(f * 5 - 4) + "@\n";
            // F1 lists I2 and I5, who do not name it. F9 lists I42 and I45, who do not exist.
            body += "1 CHIL @I" + QByteArray::number(f * 5 - 3) + "@\n1 CHIL @I" + QByteArray::number(f * 5)
                + "@\n";
            // The families reuse the persons' towns, F7 naming Town 0, so one place is used by
            // events of both kinds of record.
            body += "1 MARR\n2 PLAC Town " + QByteArray::number(f % 7) + ", Shire, Land\n";
            // The repository is written in place inside the source, so a record read in one range
            // creates a further record of another kind.
            body += "0 @S" + n + "@ SOUR\n1 TITL Register " + n + "\n1 REPO Inline archive " + n + "\n";
        }
        // Families without an identifier, or with one an earlier record has, and links to the
        // families after them, from a person read after the families.
        body += "0 FAM\n1 HUSB @I3@\n1 CHIL @I2@\n0 @F2@ FAM\n1 CHIL @I4@\n0 @I7@ FAM\n1 CHIL @I8@\n";
        // Leaves the role of the husband free for the person who follows.
        body += "0 @F10@ FAM\n1 WIFE @I12@\n1 CHIL @I11@\n";
        // One person is both child and partner in F10 and is also a partner in F3, where I11
        // already is the husband. The person comes after both families, so these links can only be
        // matched once all ranges have been read.
        body += "0 @I41@ INDI\n1 FAMC @F10@\n1 FAMS @F10@\n1 FAMS @F3@\n";
        // Comes last on purpose: all the _PHOTO lines above point forward to it.
        body += "0 @M1@ OBJE\n1 FILE face.png\n";
        return gedcomFile(body);
    }

private slots:
    // Runs once before the other slots. If a check here fails, Qt Test skips them, which spares
    // them a look into an empty sample.
    void initTestCase()
    {
        QFile file(testDataPath(QStringLiteral("gedcom/sample.ged")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is handed over as bytes, so finding the encoding and splitting the lines
        // are part of what is tested.
        m_sample = interpretGedcom(file.readAll());
        // The records are kept in a std::vector, whose size() is unsigned, hence size_t on the
        // other side of the comparison.
        QCOMPARE(m_sample.persons.size(), size_t(5));
        QCOMPARE(m_sample.families.size(), size_t(2));
    }

    // Covers what stands directly on a person record, apart from events and family links, using
    // the record with the most lines of this kind.
    void personNamesAndIdentifiers()
    {
        const GedcomPerson *bach = m_sample.person(QStringLiteral("I1"));
        // The lookup gives a pointer; checking it first turns a missing person into a failed test
        // instead of a crash in the next line.
        QVERIFY(bach);
        QCOMPARE(bach->name.prefix, QStringLiteral("Dr."));
        QCOMPARE(bach->name.given, QStringLiteral("Johann Sebastian"));
        QCOMPARE(bach->name.surnamePrefix, QStringLiteral("von"));
        QCOMPARE(bach->name.surname, QStringLiteral("Bach"));
        QCOMPARE(bach->name.fullSurname(), QStringLiteral("von Bach"));
        QCOMPARE(bach->name.suffix, QStringLiteral("Jr."));
        // -1 marks a main name. It cannot be 0, because that is the code of a maiden name among
        // the additional ones.
        QCOMPARE(bach->name.additionalNameType, -1);
        // The nickname and the further NAME lines are additional names with the model's codes.
        QCOMPARE(bach->additionalNames.size(), 3);
        // The codes are those of the table in additionalNameTypes_data(): 7 for a nickname, 6 for
        // "aka" and 3 for a married name.
        QCOMPARE(bach->additionalNames[0].given, QStringLiteral("Basti"));
        QCOMPARE(bach->additionalNames[0].additionalNameType, 7);
        QCOMPARE(bach->additionalNames[1].surname, QStringLiteral("Bach"));
        QCOMPARE(bach->additionalNames[1].additionalNameType, 6);
        QCOMPARE(bach->additionalNames[2].surname, QStringLiteral("Bachmann"));
        QCOMPARE(bach->additionalNames[2].additionalNameType, 3);

        QCOMPARE(bach->gender, 0);
        QCOMPARE(m_sample.person(QStringLiteral("I2"))->gender, 1);
        // 2 stands for a sex that is neither of the two others, and also for one not given at all,
        // as the next line shows. In gedcom7Structures() "SEX X" comes out as 2 as well.
        QCOMPARE(m_sample.person(QStringLiteral("I3"))->gender, 2);
        QCOMPARE(m_sample.person(QStringLiteral("I4"))->gender, 2); // no SEX line

        QCOMPARE(bach->uid, QStringLiteral("1234-ABCD"));
        QCOMPARE(bach->referenceNumber(), QStringLiteral("JSB-1"));
        QCOMPARE(bach->referenceNumbers.first().type, QStringLiteral("catalogue"));
        QCOMPARE(bach->rin, QStringLiteral("77"));
        QCOMPARE(bach->ancestralFileNumber, QStringLiteral("9X8Y-7Z"));
        QCOMPARE(bach->familySearchId, QStringLiteral("LZ12-345"));
        QVERIFY(bach->isPrivate);
        QCOMPARE(bach->changed.dateTime, QDateTime(QDate(2000, 9, 7), QTime(8, 35, 36)));
        QCOMPARE(bach->notes.size(), 1);
        // The note is a record of its own. The person's link carries the full text, its lines
        // joined by a line break, and keeps the identifier so that the shared record can still be
        // found.
        QCOMPARE(bach->notes.first().text, QStringLiteral("Shared note\nsecond line"));
        QCOMPARE(bach->notes.first().noteXref, QStringLiteral("N1"));
        QCOMPARE(bach->associates.size(), 1);
        QCOMPARE(bach->associates.first().personXref, QStringLiteral("I3"));
        QCOMPARE(bach->associates.first().role, QStringLiteral("GODP"));
        QCOMPARE(bach->associates.first().relation, QStringLiteral("Godfather"));
    }

    // A name's text is split in one pass where it is plain ("Given /Surname/"), else by the
    // general reading that an alias written as a name gets: both must give the same parts, down to
    // whether an empty part is null.
    void namePartsOfPlainAndOtherNames_data()
    {
        // The row holds only the text. There are no expected parts, since the test compares two
        // readings of the same text with each other.
        QTest::addColumn<QString>("text");
        // Only a few of these are plain. The others each break the pattern in one way: spaces
        // doubled or at the ends, a tab or a no-break space, text after the surname, a slash too
        // many or too few, or nothing between the slashes. A new shortcut in the splitting
        // deserves a row here. The text doubles as the name of its row, so a failure shows the
        // name it failed on.
        for (const char *text : {"Ingrid /Nilsson/", "John Maria /van Dijk/", "/Nilsson/", "Ingrid //", "//",
                 "Ingrid   /Nilsson/", "Ingrid/Nilsson/", "Ingrid  Maria /Nilsson/", "Ingrid / Nilsson /",
                 "Ingrid /van  Dijk/", "Ingrid /Nilsson/ Jr.", "Ingrid /Nilsson", "Ingrid Nilsson",
                 "Ingrid\t/Nilsson/", "Ingrid /Nils/son/", "Ingrid\u00a0Maria /Nilsson/",
                 "J\u00f6ns /\u00c4rlig/", " Ingrid /Nilsson/", "Ingrid /Nilsson/ ", "/",
                 "Anna Maria Magdalena Theresia Josepha Walburga /von und zu Hohenberg-Liechtenstein/"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void namePartsOfPlainAndOtherNames()
    {
        QFETCH(QString, text);
        const QByteArray line = text.toUtf8();
        // The same text stands once as NAME and once as ALIA, so a single interpretation gives
        // both readings: the main name and the only additional name.
        const GedcomData data =
            interpretGedcom(gedcomFile("0 @I1@ INDI\n1 NAME " + line + "\n1 ALIA " + line));
        QCOMPARE(data.persons.size(), size_t(1));
        const GedcomName &name = data.persons[0].name;
        QCOMPARE(data.persons[0].additionalNames.size(), 1);
        const GedcomName &alias = data.persons[0].additionalNames[0];
        for (const auto &[part, general] : {std::pair {name.text, alias.text}, {name.given, alias.given},
                 {name.surname, alias.surname}, {name.suffix, alias.suffix}, {name.prefix, alias.prefix}}) {
            QCOMPARE(part, general);
            // Needed besides the comparison above, because QString treats a null and an empty
            // string as equal; a part that is null in one reading and merely empty in the other
            // would pass unnoticed.
            QCOMPARE(part.isNull(), general.isNull());
        }
    }

    // Follows events from their lines to the two lists of a person and the one of a family. The
    // tag decides the list: BIRT, EVEN and BAPL land among the events, FACT and OCCU among the
    // facts. Searching the wrong list finds nothing.
    void eventsAndFacts()
    {
        const GedcomPerson *bach = m_sample.person(QStringLiteral("I1"));
        const GedcomEvent *birth = eventWithTag(bach->events, "BIRT");
        QVERIFY(birth);
        QCOMPARE(birth->typeIdentifier, QStringLiteral("_PersonEvent_Birth"));
        // Dates stay in the wording of the file; "FROM 1703 TO 1750" further down is kept just the
        // same.
        QCOMPARE(birth->date, QStringLiteral("21 MAR 1685"));
        QCOMPARE(birth->notes.first().text, QStringLiteral("Birth note"));
        QCOMPARE(birth->media.first().mediaXref, QStringLiteral("M1"));

        const GedcomEvent *death = eventWithTag(bach->events, "DEAT");
        QCOMPARE(death->typeIdentifier, QStringLiteral("_PersonEvent_Death"));
        QVERIFY(death->value.isEmpty()); // "Y" only says that it happened
        // Less common values such as cause, age, address and temple are reached through details(),
        // while type, date, value and place sit on the event itself.
        QCOMPARE(death->details().cause, QStringLiteral("Stroke"));
        QCOMPARE(death->details().age, QStringLiteral("65y"));
        const GedcomEvent *burial = eventWithTag(bach->events, "BURI");
        QCOMPARE(burial->details().address.text, QStringLiteral("Thomaskirche"));
        QCOMPARE(burial->details().address.city, QStringLiteral("Leipzig"));
        QCOMPARE(
            eventWithTag(bach->events, "CHR")->typeIdentifier, QStringLiteral("_PersonEvent_Christening"));

        // EVEN and FACT name their own types.
        const GedcomEvent *exam = eventWithTag(bach->events, "EVEN");
        QCOMPARE(exam->typeIdentifier, QStringLiteral("_PersonEvent_Event"));
        QCOMPARE(exam->customTypeName, QStringLiteral("Audition"));
        QCOMPARE(exam->value, QStringLiteral("Organ examination"));
        const GedcomEvent *handed = eventWithTag(bach->facts, "FACT");
        QCOMPARE(handed->customTypeName, QStringLiteral("Handedness"));
        QCOMPARE(handed->value, QStringLiteral("Left-handed"));
        const GedcomEvent *occupation = eventWithTag(bach->facts, "OCCU");
        QCOMPARE(occupation->typeIdentifier, QStringLiteral("_PersonFact_Occupation"));
        QCOMPARE(occupation->value, QStringLiteral("Composer"));
        QCOMPARE(occupation->date, QStringLiteral("FROM 1703 TO 1750"));

        const GedcomEvent *baptism = eventWithTag(bach->events, "BAPL");
        QVERIFY(baptism->isLDS);
        QCOMPARE(baptism->details().templeCode, QStringLiteral("LOGAN"));
        QCOMPARE(baptism->details().ldsStatus, QStringLiteral("COMPLETED"));

        // A family's events have identifiers with the family prefix, and the ages of the partners
        // belong to the event, not to the persons.
        const GedcomFamily *family = m_sample.family(QStringLiteral("F1"));
        const GedcomEvent *marriage = eventWithTag(family->events, "MARR");
        QCOMPARE(marriage->typeIdentifier, QStringLiteral("_FamilyEvent_Marriage"));
        QCOMPARE(marriage->details().husbandAge, QStringLiteral("22y"));
    }

    void eventsThatDidNotHappen()
    {
        // "N" on an event line says it did not happen: no event, and the line is listed as not
        // taken. A fact's "N" is its value, and a generic event's value is its description.
        const GedcomData data = interpretGedcom(gedcomFile("0 @I1@ INDI\n1 NAME A /B/\n1 CHR N\n1 BIRT Y\n"
                                                           "1 OCCU N\n1 EVEN N\n2 TYPE Custom\n"
                                                           "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR Y\n"
                                                           "1 DIV N\n1 ANUL n\n2 DATE 1900\n"));
        // Two of the lines with N survive: EVEN, because its N is a description, and OCCU, because
        // its N is the value.
        const GedcomPerson *person = data.person(QStringLiteral("I1"));
        QVERIFY(!eventWithTag(person->events, "CHR"));
        QVERIFY(eventWithTag(person->events, "BIRT"));
        QVERIFY(eventWithTag(person->events, "EVEN"));
        QCOMPARE(eventWithTag(person->facts, "OCCU")->value, QStringLiteral("N"));
        const GedcomFamily *family = data.family(QStringLiteral("F1"));
        // Of the three family events only the marriage is left; DIV and ANUL were both refused,
        // the latter with a small "n".
        QCOMPARE(family->events.size(), 1);
        QCOMPARE(family->events.first().tag, QStringLiteral("MARR"));
        QStringList listed;
        // Issues of other kinds are passed over, so the list compared below holds the refused
        // events alone.
        for (const GedcomIssue &issue : data.issues) {
            if (issue.key == QLatin1String(GedcomIssueKey::EventDidNotHappen)) {
                QCOMPARE(issue.kind, GedcomIssue::Kind::NotTaken);
                // A "%1" left in the text would mean that an argument of the message was not
                // filled in.
                QVERIFY(!issue.localizedDescription().contains(QStringLiteral("%1")));
                listed.append(issue.path + u':' + QString::number(issue.lineCount));
            }
        }
        // The number after the colon counts the refused line together with what stands below it:
        // ANUL takes its DATE line along and gives 2, CHR and DIV have nothing below them and give
        // 1. The order is that of the lines in the file.
        QCOMPARE(listed,
            QStringList(
                {QStringLiteral("INDI.CHR:1"), QStringLiteral("FAM.DIV:1"), QStringLiteral("FAM.ANUL:2")}));
    }

    // Checks the table of types against itself first and then a few entries by name, so a type
    // added to the table is covered without a change here.
    void eventTypeTable()
    {
        // Identifiers are unique, follow the kind's pattern, and a tag finds its type.
        QSet<QString> identifiers;
        // Taken by reference because the address of the entry is compared further down; with a
        // copy that comparison would fail for every type.
        for (const GedcomEventType &type : GedcomEventTypes::standardTypes()) {
            const QString identifier = QString::fromLatin1(type.identifier);
            QVERIFY2(!identifiers.contains(identifier), type.identifier);
            identifiers.insert(identifier);
            // What is neither a person's nor a family's event is taken as a person's fact. A
            // further kind would need its own branch here.
            const char *prefix = type.kind == GedcomConclusionKind::PersonEvent ? "_PersonEvent_"
                : type.kind == GedcomConclusionKind::FamilyEvent                ? "_FamilyEvent_"
                                                                                : "_PersonFact_";
            QVERIFY2(identifier.startsWith(QLatin1String(prefix)), type.identifier);
            // Only asks that some type is found, not this very one: a tag can stand for both an
            // event and a fact of a person, and then the lookup gives the event.
            const GedcomEventType *found = GedcomEventTypes::typeForTag(
                type.tag.toString(), type.kind == GedcomConclusionKind::FamilyEvent);
            QVERIFY(found);
            // Compares addresses, so the lookup has to lead to the entry of the table itself and
            // not to an equal copy.
            QCOMPARE(GedcomEventTypes::typeForIdentifier(identifier), &type);
        }
        QVERIFY(identifiers.contains(QStringLiteral("_PersonEvent_Birth")));
        QVERIFY(identifiers.contains(QStringLiteral("_PersonEvent_Christening")));
        QVERIFY(identifiers.contains(QStringLiteral("_PersonEvent_Death")));
        // The same tag on a person and on a family gives two types; on a person the event wins.
        QCOMPARE(QString::fromLatin1(GedcomEventTypes::typeForTag(u"RESI", false)->identifier),
            QStringLiteral("_PersonEvent_Residence"));
        QCOMPARE(QString::fromLatin1(GedcomEventTypes::typeForTag(u"RESI", true)->identifier),
            QStringLiteral("_FamilyEvent_Residence"));
        QCOMPARE(QString::fromLatin1(GedcomEventTypes::typeForTag(u"NCHI", false)->identifier),
            QStringLiteral("_PersonFact_NumberOfChildren"));
        // Marriage is known for families only, so asking for it on a person gives null, as does a
        // tag that is no event at all.
        QVERIFY(!GedcomEventTypes::typeForTag(u"MARR", false));
        QVERIFY(!GedcomEventTypes::typeForTag(u"NAME", false));
    }

    // Events do not hold their place but an index into the list of places, which is how several
    // events can share one.
    void places()
    {
        const GedcomPerson *bach = m_sample.person(QStringLiteral("I1"));
        const GedcomPlace *eisenach = m_sample.place(eventWithTag(bach->events, "BIRT")->placeIndex);
        QVERIFY(eisenach);
        // The header's FORM names the four parts.
        QCOMPARE(eisenach->place, QStringLiteral("Eisenach"));
        QCOMPARE(eisenach->county, QStringLiteral("Wartburgkreis"));
        QCOMPARE(eisenach->state, QStringLiteral("Th\u00FCringen"));
        QCOMPARE(eisenach->country, QStringLiteral("Deutschland"));
        QVERIFY(eisenach->hasCoordinate());
        QCOMPARE(*eisenach->latitude, 50.9807);
        QCOMPARE(*eisenach->longitude, 10.3193);
        // One place for every event that names it.
        QCOMPARE(
            eventWithTag(bach->events, "CHR")->placeIndex, eventWithTag(bach->events, "BIRT")->placeIndex);
        // The birth and the christening. The count grows with each event that names the place,
        // while the list still has a single entry for it.
        QCOMPARE(eisenach->useCount, 2);
        QCOMPARE(m_sample.places.size(), size_t(3));
    }

    // Shows how a place line is cut into four fields, filled from the right: the last part is the
    // country, the one before it the state, then the county, and whatever is left at the front
    // stays together as the place.
    void placeSplitting_data()
    {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("one part") << QByteArray() << QByteArray("Dornheim")
                                  << QStringList({"Dornheim", "", "", ""});
        // With two parts the outer fields are filled and the inner ones stay empty; with three, as
        // in the next row, the state is filled before the county.
        QTest::newRow("two parts") << QByteArray() << QByteArray("London, UK")
                                   << QStringList({"London", "", "", "UK"});
        QTest::newRow("three parts") << QByteArray() << QByteArray("Salt Lake City, UT, USA")
                                     << QStringList({"Salt Lake City", "", "UT", "USA"});
        QTest::newRow("four parts") << QByteArray() << QByteArray("Hope, Hempstead, Arkansas, USA")
                                    << QStringList({"Hope", "Hempstead", "Arkansas", "USA"});
        // Five parts are one more than there are fields, so the first two stay joined, comma
        // included: "Main St 1, Hope".
        QTest::newRow("five parts") << QByteArray() << QByteArray("Main St 1, Hope, Hempstead, Arkansas, USA")
                                    << QStringList({"Main St 1, Hope", "Hempstead", "Arkansas", "USA"});
        // Empty parts keep their position. Dropping them would move "Texas" into the place.
        QTest::newRow("empty parts") << QByteArray() << QByteArray(", , Texas, USA")
                                     << QStringList({"", "", "Texas", "USA"});
        // The form decides here: Province goes to the state and Country to the country, and no
        // part is called a county, so that field stays empty although the text has four parts.
        // Without the form "Ghent" would be the county.
        QTest::newRow("form") << QByteArray("Parish, Town, Province, Country")
                              << QByteArray("St Mary, Ghent, Oost-Vlaanderen, Belgium")
                              << QStringList({"St Mary, Ghent", "", "Oost-Vlaanderen", "Belgium"});
        // The form names four parts and the text has two. They are not matched from the left,
        // which would make Belgium a county: the last part still is the country.
        QTest::newRow("form, fewer parts")
            << QByteArray("City, County, State, Country") << QByteArray("Ghent, Belgium")
            << QStringList({"Ghent", "", "", "Belgium"});
    }

    void placeSplitting()
    {
        QFETCH(QByteArray, form);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, parts);
        QByteArray body = "0 @I1@ INDI\n1 BIRT\n2 PLAC " + text;
        // The form is written only when the row has one; the rows without it test the splitting by
        // the number of parts alone.
        if (!form.isEmpty())
            body += "\n3 FORM " + form;
        const GedcomData data = interpretGedcom(gedcomFile(body));
        const GedcomPlace *place = data.place(data.persons.at(0).events.at(0).placeIndex);
        QVERIFY(place);
        QCOMPARE(QStringList({place->place, place->county, place->state, place->country}), parts);
        // Cutting the text up does not replace it: the full wording stays available next to the
        // parts.
        QCOMPARE(place->text, QString::fromUtf8(text));
    }

    void coordinates_data()
    {
        QTest::addColumn<QByteArray>("latitude");
        QTest::addColumn<QByteArray>("longitude");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        // South and west turn the value negative, whether the letter stands in front of the number
        // or, as in the row with minutes, behind it.
        QTest::newRow("hemisphere letters")
            << QByteArray("S33.8688") << QByteArray("E151.2093") << -33.8688 << 151.2093;
        QTest::newRow("west") << QByteArray("N38.895") << QByteArray("W77.0367") << 38.895 << -77.0367;
        QTest::newRow("signed") << QByteArray("-12.5") << QByteArray("+45") << -12.5 << 45.0;
        // 38 + 53/60 + 42/3600 is exactly 38.895. The longitude is written without signs, with
        // spaces between its parts. The latitude is split into two literals because a hexadecimal
        // escape takes in all hex digits that follow: the 5 and 3 of "53" would become part of it.
        QTest::newRow("degrees minutes seconds")
            << QByteArray("38\xC2\xB0"
                          "53'42\"N")
            << QByteArray("77 2 12 W") << 38.895 << -(77 + 2 / 60.0 + 12 / 3600.0);
        // Zero is a proper coordinate and must not be taken for a missing one.
        QTest::newRow("zero") << QByteArray("N0") << QByteArray("E0") << 0.0 << 0.0;
    }

    void coordinates()
    {
        QFETCH(QByteArray, latitude);
        QFETCH(QByteArray, longitude);
        QFETCH(double, lat);
        QFETCH(double, lon);
        const GedcomData data = interpretGedcom(
            gedcomFile("0 @I1@ INDI\n1 BIRT\n2 PLAC X\n3 MAP\n4 LATI " + latitude + "\n4 LONG " + longitude));
        const GedcomPlace &place = data.places.at(0);
        QVERIFY(place.hasCoordinate());
        // A fixed tolerance instead of QCOMPARE, whose relative comparison of doubles is of little
        // use around zero, and one row expects zero.
        QVERIFY(qAbs(*place.latitude - lat) < 1e-9);
        QVERIFY(qAbs(*place.longitude - lon) < 1e-9);
        QVERIFY(data.issues.isEmpty());
    }

    // 95 is beyond the largest latitude and "east" holds no number. Each line raises an issue of
    // its own, and the place is kept, only without a coordinate.
    void badCoordinatesAreReported()
    {
        const GedcomData data =
            interpretGedcom(gedcomFile("0 @I1@ INDI\n1 BIRT\n2 PLAC X\n3 MAP\n4 LATI N95\n4 LONG east"));
        QVERIFY(!data.places.at(0).hasCoordinate());
        QCOMPARE(issueKeys(data.issues),
            QStringList({GedcomIssueKey::InvalidValue, GedcomIssueKey::InvalidValue}));
        // The LATI line is the fifth of the text given here; four header lines from the helper
        // stand before it. Lengthening that header changes this number.
        QCOMPARE(data.issues.at(0).line, 9);
    }

    // Goes from an event's citation to its source and on to the repository, each step by
    // identifier. The citation holds what concerns this one use of the source (page, quality,
    // quoted text), the source record what is true for all uses.
    void citations()
    {
        const GedcomPerson *bach = m_sample.person(QStringLiteral("I1"));
        const GedcomCitation &cited = eventWithTag(bach->events, "BIRT")->citations.first();
        QCOMPARE(cited.sourceXref, QStringLiteral("S1"));
        QCOMPARE(cited.page, QStringLiteral("p. 12"));
        QCOMPARE(cited.quay, 3);
        // Follows from the QUAY of 3 above by the table in qualityMapping_data().
        QCOMPARE(cited.quality, (GedcomCitationQuality {2, 1, 1}));
        QCOMPARE(cited.dataDate, QStringLiteral("1 JAN 1700"));
        QCOMPARE(cited.text, QStringLiteral("Born to Ambrosius\nand Elisabeth."));
        QCOMPARE(cited.notes.first().text, QStringLiteral("Citation note"));

        const GedcomSource *source = m_sample.source(QStringLiteral("S1"));
        QCOMPARE(source->title, QStringLiteral("Kirchenbuch Eisenach"));
        QCOMPARE(source->author, QStringLiteral("Pfarramt"));
        QCOMPARE(source->abbreviation, QStringLiteral("KB Eisenach"));
        QCOMPARE(source->publication, QStringLiteral("Eisenach 1685"));
        QCOMPARE(source->text, QStringLiteral("Source text"));
        QCOMPARE(source->recordedEvents, QStringLiteral("BIRT, CHR"));
        QCOMPARE(source->date, QStringLiteral("FROM 1680 TO 1690"));
        QCOMPARE(source->place, QStringLiteral("Eisenach"));
        QCOMPARE(source->agency, QStringLiteral("Kirche"));
        QCOMPARE(source->callNumber, QStringLiteral("KB-1685"));
        QCOMPARE(m_sample.repository(source->repositoryXref)->name, QStringLiteral("Landeskirchenarchiv"));
        QCOMPARE(m_sample.repository(source->repositoryXref)->address.city, QStringLiteral("Eisenach"));

        // A 5.5 source written in place becomes a source of its own; its TEXT and QUAY belong to
        // the citation.
        const GedcomCitation &inlineCitation = bach->citations.first();
        const GedcomSource *inlineSource = m_sample.source(inlineCitation.sourceXref);
        QVERIFY(inlineSource);
        QVERIFY(inlineSource->isInline);
        // The "#" sets made-up identifiers apart from those usual in files. withoutMadeUpIds()
        // relies on the same mark.
        QVERIFY(inlineSource->xref.startsWith(u'#'));
        QCOMPARE(inlineSource->title, QStringLiteral("Inline source text"));
        QCOMPARE(inlineCitation.text, QStringLiteral("Inline citation text"));
        QCOMPARE(inlineCitation.quality, (GedcomCitationQuality {1, 0, 0}));
    }

    void qualityMapping_data()
    {
        QTest::addColumn<QByteArray>("quay");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("information");
        QTest::addColumn<int>("evidence");
        QTest::addColumn<bool>("reported");
        // 0 in all three fields is a judgement and differs from -1, which stands for no judgement
        // at all.
        QTest::newRow("0 unreliable") << QByteArray("0") << 0 << 0 << 0 << false;
        QTest::newRow("1 questionable") << QByteArray("1") << 1 << 0 << 0 << false;
        QTest::newRow("2 secondary") << QByteArray("2") << 2 << 2 << 0 << false;
        QTest::newRow("3 primary") << QByteArray("3") << 2 << 1 << 1 << false;
        // A value outside 0 to 3 leaves all three fields at -1 and raises an issue; it is not
        // moved to the nearest valid value.
        QTest::newRow("out of range") << QByteArray("4") << -1 << -1 << -1 << true;
        QTest::newRow("text") << QByteArray("high") << -1 << -1 << -1 << true;
    }

    void qualityMapping()
    {
        QFETCH(QByteArray, quay);
        QFETCH(int, source);
        QFETCH(int, information);
        QFETCH(int, evidence);
        QFETCH(bool, reported);
        // The source record is included so that the pointer finds its target; otherwise the
        // citation would be left out and there would be no quality to look at.
        const GedcomData data =
            interpretGedcom(gedcomFile("0 @S1@ SOUR\n0 @I1@ INDI\n1 SOUR @S1@\n2 QUAY " + quay));
        const GedcomCitation &citation = data.persons.at(0).citations.at(0);
        QCOMPARE(citation.quality, (GedcomCitationQuality {source, information, evidence}));
        // Turns the pointer to the issue into yes or no, so rows with a valid value also check
        // that nothing was reported.
        QCOMPARE(bool(findIssue(data.issues, GedcomIssueKey::InvalidValue)), reported);
    }

    void media()
    {
        const GedcomMedia *score = m_sample.medium(QStringLiteral("M1"));
        QVERIFY(score);
        // One medium can have several files, each with its own kind: here a PDF and a web address
        // under one title.
        QCOMPARE(score->files.size(), 2);
        QCOMPARE(score->files[0].kind, GedcomMediaKind::PDF);
        QCOMPARE(score->files[0].path, QStringLiteral("scores/bwv1.pdf"));
        QCOMPARE(score->files[1].kind, GedcomMediaKind::URL);
        QCOMPARE(score->title, QStringLiteral("Score"));

        // A medium written in place, with a Windows path.
        const GedcomPerson *bach = m_sample.person(QStringLiteral("I1"));
        const GedcomMedia *portrait = m_sample.medium(bach->media.first().mediaXref);
        QVERIFY(portrait && portrait->isInline);
        QCOMPARE(portrait->kind(), GedcomMediaKind::Picture);
        // Both forms are kept: the text exactly as the file has it, and a path in which the
        // backslashes have become slashes.
        QCOMPARE(portrait->files[0].originalText, QStringLiteral("C:\\Music\\portrait.jpg"));
        QCOMPARE(portrait->files[0].path, QStringLiteral("C:/Music/portrait.jpg"));
        QCOMPARE(portrait->title, QStringLiteral("Portrait"));
    }

    // The kind comes from the form where there is one and otherwise from the ending of the file
    // name, but an address on the web or for mail is a URL whatever its form says. The version
    // matters because 7.0 writes files as URIs with escapes and forms as MIME types.
    void mediaKinds_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<GedcomMediaKind>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("5 jpeg") << QByteArray("5.5.1") << QByteArray("a.JPG") << QByteArray("jpeg")
                                << GedcomMediaKind::Picture << QStringLiteral("a.JPG");
        QTest::newRow("5 by extension") << QByteArray("5.5.1") << QByteArray("b.mov") << QByteArray()
                                        << GedcomMediaKind::Video << QStringLiteral("b.mov");
        QTest::newRow("5 wav") << QByteArray("5.5.1") << QByteArray("s.wav") << QByteArray("wav")
                               << GedcomMediaKind::Audio << QStringLiteral("s.wav");
        QTest::newRow("5 word") << QByteArray("5.5.1") << QByteArray("d.doc") << QByteArray("W8BN")
                                << GedcomMediaKind::Other << QStringLiteral("d.doc");
        // In 5.5.1 an "@" inside a value is written twice, so the path has just one.
        QTest::newRow("5 mail") << QByteArray("5.5.1") << QByteArray("mailto:a@@b.org") << QByteArray()
                                << GedcomMediaKind::URL << QStringLiteral("mailto:a@b.org");
        // The C++ literal doubles each backslash: the value in the file is \\server\share\x.png.
        // The two leading slashes must survive, as they mark a server.
        QTest::newRow("5 UNC path") << QByteArray("5.5.1") << QByteArray("\\\\server\\share\\x.png")
                                    << QByteArray("png") << GedcomMediaKind::Picture
                                    << QStringLiteral("//server/share/x.png");
        // The MIME type decides although the ending "bin" says nothing about a picture.
        QTest::newRow("7 MIME") << QByteArray("7.0") << QByteArray("x.bin") << QByteArray("image/png")
                                << GedcomMediaKind::Picture << QStringLiteral("x.bin");
        // The scheme and the slash before the drive are removed and "%20" becomes a space. With a
        // host, as in the next row, the two slashes in front of it stay.
        QTest::newRow("7 file URI") << QByteArray("7.0") << QByteArray("file:///c:/My%20Pictures/a.jpg")
                                    << QByteArray("image/jpeg") << GedcomMediaKind::Picture
                                    << QStringLiteral("c:/My Pictures/a.jpg");
        QTest::newRow("7 host URI") << QByteArray("7.0") << QByteArray("file://server/share/a.pdf")
                                    << QByteArray("application/pdf") << GedcomMediaKind::PDF
                                    << QStringLiteral("//server/share/a.pdf");
        // "%3F" is a question mark that belongs to the file name. In the web address of the next
        // row the "?" starts the query, and that address is kept as it is written.
        QTest::newRow("7 escaped relative")
            << QByteArray("7.0") << QByteArray("a%3Fb.mp3") << QByteArray("audio/mpeg")
            << GedcomMediaKind::Audio << QStringLiteral("a?b.mp3");
        QTest::newRow("7 web") << QByteArray("7.0") << QByteArray("https://x.org/p?q=1")
                               << QByteArray("text/html") << GedcomMediaKind::URL
                               << QStringLiteral("https://x.org/p?q=1");
    }

    void mediaKinds()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, form);
        QFETCH(GedcomMediaKind, kind);
        QFETCH(QString, path);
        QByteArray body = "0 @M1@ OBJE\n1 FILE " + file;
        if (!form.isEmpty())
            body += "\n2 FORM " + form;
        // The version goes into the header, from which the interpreter learns which rules apply to
        // FILE and FORM.
        const GedcomData data = interpretGedcom(gedcomFile(body, "UTF-8", version));
        QCOMPARE(data.media.size(), size_t(1));
        QCOMPARE(data.media[0].kind(), kind);
        QCOMPARE(data.media[0].files[0].path, path);
    }

    // A child listed twice is taken once, with an issue, in a family of a few children as in one
    // of many (where the children are looked up another way).
    void duplicateChildLinks_data()
    {
        QTest::addColumn<int>("children");
        // 15, 16 and 17 are neighbouring sizes, 2 and 40 lie well away on either side, so both
        // ways of looking up children are used and an error by one at the change between them
        // would show.
        for (int children : {2, 15, 16, 17, 40})
            QTest::newRow(qPrintable(QString::number(children))) << children;
    }

    void duplicateChildLinks()
    {
        QFETCH(int, children);
        QByteArray body = "0 @F1@ FAM\n";
        for (int i = 1; i <= children; ++i)
            body += "1 CHIL @I" + QByteArray::number(i) + "@\n";
        // Repeats the first and the last child. With two children the family has the lines I1, I2,
        // I1, I2: two links are kept and two issues raised.
        body += "1 CHIL @I1@\n1 CHIL @I" + QByteArray::number(children) + "@\n";
        // Each child also names the family, so no link has to be repaired and the family's own
        // lines alone decide the result.
        for (int i = 1; i <= children; ++i)
            body += "0 @I" + QByteArray::number(i) + "@ INDI\n1 FAMC @F1@\n";
        const GedcomData data = interpretGedcom(gedcomFile(body));
        QCOMPARE(data.families.size(), size_t(1));
        QCOMPARE(data.families[0].children.size(), children);
        QCOMPARE(issueKeys(data.issues).count(QLatin1String(GedcomIssueKey::DuplicateLink)), 2);
    }

    // A link between a person and a family should stand in both records. Where the sample has only
    // one side, the interpreter adds the other, marks the added child link as repaired and raises
    // an issue; these checks look at each of the cases from both ends.
    void familiesAndRepairs()
    {
        const GedcomFamily *family = m_sample.family(QStringLiteral("F1"));
        QCOMPARE(family->husbandXref, QStringLiteral("I1"));
        QCOMPARE(family->wifeXref, QStringLiteral("I2"));
        // I5 is listed by the family only, I4 names the family only: both are linked both ways.
        QStringList children;
        for (const GedcomChildLink &child : family->children)
            children.append(
                child.personXref + u':' + QString::number(child.relationType) + (child.repaired ? "r" : ""));
        // "I5:2" was written by the family, with relation 2. "I4:0r" was added by the repair,
        // behind the children the family lists itself.
        QCOMPARE(children, QStringList({"I5:2", "I4:0r"}));
        const GedcomPerson *stepChild = m_sample.person(QStringLiteral("I5"));
        QCOMPARE(stepChild->familiesAsChild.size(), 1);
        QVERIFY(stepChild->familiesAsChild[0].repaired);
        QCOMPARE(stepChild->familiesAsChild[0].relationType, 2); // from the family's _FREL

        // The person's PEDI sets the relation on the family's side too.
        const GedcomFamily *adoptive = m_sample.family(QStringLiteral("F2"));
        // The same code on the family's side here and on the person's side in the next line: a
        // relation given by one record is carried over to the other.
        QCOMPARE(adoptive->children.first().relationType, 1);
        QCOMPARE(m_sample.person(QStringLiteral("I1"))->familiesAsChild.first().relationType, 1);
        // A partner named by the family only gets the family in its own list.
        const GedcomPerson *godparent = m_sample.person(QStringLiteral("I3"));
        QCOMPARE(godparent->familiesAsPartner.size(), 1);
        QCOMPARE(godparent->familiesAsPartner[0].familyXref, QStringLiteral("F2"));

        const GedcomIssue *toFamily = findIssue(m_sample.issues, GedcomIssueKey::ChildLinkAddedToFamily);
        QVERIFY(toFamily);
        QCOMPARE(toFamily->kind, GedcomIssue::Kind::Repaired);
        // First the person, then the family. The message fills its placeholders in this order.
        QCOMPARE(toFamily->arguments, QStringList({"I4", "F1"}));
        QVERIFY(findIssue(m_sample.issues, GedcomIssueKey::ChildLinkAddedToPerson));
        QVERIFY(findIssue(m_sample.issues, GedcomIssueKey::PartnerLinkAddedToPerson));
        const GedcomIssue *broken = findIssue(m_sample.issues, GedcomIssueKey::BrokenPointer);
        QVERIFY(broken);
        // The identifier that was not found and the tag of the line that named it.
        QCOMPARE(broken->arguments, QStringList({"I99", "CHIL"}));
        QCOMPARE(broken->line, 111);
    }

    void partnerRepairs()
    {
        const QByteArray body = "0 @I1@ INDI\n1 SEX F\n1 FAMS @F1@\n"
                                "0 @I2@ INDI\n1 FAMS @F1@\n"
                                "0 @I3@ INDI\n1 FAMS @F2@\n"
                                "0 @I4@ INDI\n0 @I5@ INDI\n"
                                "0 @F1@ FAM\n"
                                "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 HUSB @I5@";
        // F1 has no partner lines, so both of its partners come from the persons. F2 has both
        // roles filled, which leaves nothing for I3, and names I5 a second time.
        const GedcomData data = interpretGedcom(gedcomFile(body));
        // A woman takes the role "woman", a person of unknown sex the free role.
        QCOMPARE(data.family(QStringLiteral("F1"))->wifeXref, QStringLiteral("I1"));
        // I2 has no SEX line. I1 took the role of the wife, so the husband's is the free one.
        QCOMPARE(data.family(QStringLiteral("F1"))->husbandXref, QStringLiteral("I2"));
        // Both roles taken by others: the person's link cannot be repaired and is left out.
        QCOMPARE(data.family(QStringLiteral("F2"))->husbandXref, QStringLiteral("I4"));
        QVERIFY(data.person(QStringLiteral("I3"))->familiesAsPartner.isEmpty());
        // In the order of the lines: the FAMS lines of I1, I2 and I3, then the two partners F2
        // names who do not name it themselves, and at last the second HUSB line, which is one
        // partner too many.
        QCOMPARE(issueKeys(data.issues),
            QStringList({GedcomIssueKey::PartnerLinkAddedToFamily, GedcomIssueKey::PartnerLinkAddedToFamily,
                GedcomIssueKey::PartnerLinkNotRepaired, GedcomIssueKey::PartnerLinkAddedToPerson,
                GedcomIssueKey::PartnerLinkAddedToPerson, GedcomIssueKey::ExtraPartner}));
    }

    // Each pointer either names a record that does not exist or one of the wrong kind, such as a
    // person where a family belongs. In both cases the link is left out entirely, so that nothing
    // in the result points to a missing target.
    void pointersToNothingOrTheWrongRecord()
    {
        const QByteArray body = "0 @I1@ INDI\n1 FAMC @I2@\n1 NOTE @N9@\n1 SOUR @S9@\n2 PAGE 4\n1 OBJE @F1@\n"
                                "1 ASSO @I9@\n2 RELA friend\n0 @I2@ INDI\n0 @F1@ FAM\n1 CHIL @F1@\n"
                                "0 @I2@ INDI\n1 NAME duplicate";
        const GedcomData data = interpretGedcom(gedcomFile(body));
        const GedcomPerson *person = data.person(QStringLiteral("I1"));
        QVERIFY(person->familiesAsChild.isEmpty());
        QVERIFY(person->notes.isEmpty());
        QVERIFY(person->citations.isEmpty());
        QVERIFY(person->media.isEmpty());
        QVERIFY(person->associates.isEmpty());
        QVERIFY(data.family(QStringLiteral("F1"))->children.isEmpty());
        QCOMPARE(data.persons.size(), size_t(2)); // the second I2 is left out
        // One issue for each bad line, in order: FAMC, NOTE, SOUR, OBJE, ASSO, then CHIL in the
        // family, then the second I2. A pointer to an existing record of another kind has its own
        // key, apart from the broken ones.
        QCOMPARE(issueKeys(data.issues),
            QStringList({GedcomIssueKey::PointerToWrongRecord, GedcomIssueKey::BrokenPointer,
                GedcomIssueKey::BrokenPointer, GedcomIssueKey::PointerToWrongRecord,
                GedcomIssueKey::BrokenPointer, GedcomIssueKey::PointerToWrongRecord,
                GedcomIssueKey::DuplicateXref}));
        // The citation was left out with its PAGE line.
        QCOMPARE(data.issues.at(2).lineCount, 2);
        QCOMPARE(data.issues.at(2).lines, QStringLiteral("1 SOUR @S9@\n2 PAGE 4"));
    }

    void generatedIdentifiersDoNotCollide()
    {
        // Sources written in place get identifiers beginning with "#"; a record may use one too.
        const QByteArray body =
            "0 @#S1@ SOUR\n1 TITL Record\n0 @I1@ INDI\n1 SOUR In place\n0 @I2@ INDI\n1 SOUR @#S1@\n"
            "0 INDI\n1 NAME No /Identifier/";
        // The record already owns "#S1", which the source written in place might otherwise get as
        // well. The two would then be mixed up, and the citation of I2 could lead to the wrong
        // one.
        const GedcomData data = interpretGedcom(gedcomFile(body));
        QCOMPARE(data.sources.size(), size_t(2));
        // The identifier written in the file stays with its record; it is the made-up one that has
        // to give way.
        QCOMPARE(data.source(QStringLiteral("#S1"))->title, QStringLiteral("Record"));
        const QString inlineXref = data.person(QStringLiteral("I1"))->citations.first().sourceXref;
        QVERIFY(inlineXref != QStringLiteral("#S1"));
        QCOMPARE(data.source(inlineXref)->title, QStringLiteral("In place"));
        // A record without an identifier is still read, under a new one.
        QCOMPARE(data.persons.size(), size_t(3));
        QCOMPARE(data.persons[2].name.surname, QStringLiteral("Identifier"));
        QVERIFY(findIssue(data.issues, GedcomIssueKey::RecordWithoutXref));
    }

    // What the interpreter cannot use is not dropped silently: it is listed with its position, its
    // path of tags and its text, so a reader can find it again.
    void linesNotTaken()
    {
        const GedcomIssue *vendor = findIssue(m_sample.issues, GedcomIssueKey::VendorTagNotTaken);
        QVERIFY(vendor);
        // The line number within the sample file; it moves when lines are added above it there.
        QCOMPARE(vendor->line, 85);
        QCOMPARE(vendor->tag, QStringLiteral("_XYZ"));
        QCOMPARE(vendor->path, QStringLiteral("INDI._XYZ"));
        QCOMPARE(vendor->recordXref, QStringLiteral("I1"));
        QCOMPARE(vendor->lineCount, 2);
        // The lines below a refused line are quoted along with it, levels included, which agrees
        // with the count of 2.
        QCOMPARE(vendor->lines, QStringLiteral("1 _XYZ vendor data\n2 _SUB more"));
        QVERIFY(findIssue(m_sample.issues, GedcomIssueKey::UnknownTag));
        const GedcomIssue *record = findIssue(m_sample.issues, GedcomIssueKey::UnknownRecord);
        QVERIFY(record);
        QCOMPARE(record->lineCount, 2);
        // Issues come in the order of their lines.
        for (qsizetype i = 1; i < m_sample.issues.size(); ++i)
            QVERIFY(m_sample.issues[i - 1].line <= m_sample.issues[i].line);
        // Every issue has an English text (the table is compiled in) with its arguments filled.
        for (const GedcomIssue &issue : m_sample.issues) {
            const QString text = issue.localizedDescription();
            QVERIFY2(!text.startsWith(u'_'), qPrintable(issue.key));
            QVERIFY2(!text.contains(QStringLiteral("%1")), qPrintable(text));
        }
    }

    // Several words lead to one code, and upper or lower case makes no difference. Words for an
    // unmarried name give 0, for a married one 3, for an alias 6, for a professional one 1.
    void additionalNameTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code");
        QTest::newRow("maiden") << QStringLiteral("maiden") << 0;
        QTest::newRow("BIRTH") << QStringLiteral("BIRTH") << 0;
        QTest::newRow("married") << QStringLiteral("married") << 3;
        QTest::newRow("_MARNM") << QStringLiteral("_MARNM") << 3;
        QTest::newRow("aka") << QStringLiteral("aka") << 6;
        QTest::newRow("IMMIGRANT") << QStringLiteral("IMMIGRANT") << 6;
        QTest::newRow("PROFESSIONAL") << QStringLiteral("PROFESSIONAL") << 1;
        QTest::newRow("Screen") << QStringLiteral("Screen") << 1;
        QTest::newRow("nickname") << QStringLiteral("Nickname") << 7;
        QTest::newRow("adoptive") << QStringLiteral("adoptive name") << 8;
        QTest::newRow("religious") << QStringLiteral("Religious name") << 10;
        QTest::newRow("official") << QStringLiteral("Official") << 9;
        // No type and an unknown one both fall back to 2, so any text gives a valid code and none
        // is refused.
        QTest::newRow("none") << QString() << 2;
        QTest::newRow("unknown") << QStringLiteral("whatever") << 2;
    }

    void additionalNameTypes()
    {
        QFETCH(QString, type);
        QFETCH(int, code);
        QCOMPARE(GedcomName::additionalNameTypeForText(type), code);
    }

    // Covers what version 7.0 writes differently: OTHER explained by a PHRASE below it, shared
    // notes as SNOTE, identifiers as EXID and several restrictions in one line.
    void gedcom7Structures()
    {
        const QByteArray body =
            "0 @I1@ INDI\n"
            "1 NAME King /Kong/\n"
            "2 TYPE OTHER\n3 PHRASE Screen\n"
            "1 SEX X\n"
            "1 FAMC @F1@\n2 PEDI OTHER\n3 PHRASE step\n"
            "1 ASSO @I2@\n2 ROLE OTHER\n3 PHRASE land-lord\n"
            "1 EXID 1234-XYZ\n2 TYPE https://www.familysearch.org/tree/person/\n"
            "1 SNOTE @N1@\n"
            "1 UID 0b1c-22\n"
            "1 RESN CONFIDENTIAL, LOCKED\n"
            "1 BIRT\n2 DATE BET 1401 AND 1408\n3 PHRASE 1401/8\n2 AGE < 8y\n3 PHRASE child\n"
            "1 CREA\n2 DATE 1 JAN 2021\n3 TIME 10:00:00Z\n"
            "0 @I2@ INDI\n"
            "0 @F1@ FAM\n1 CHIL @I1@\n"
            "0 @N1@ SNOTE A shared note\n1 MIME text/html\n";
        const GedcomData data = interpretGedcom(gedcomFile(body, "", "7.0"));
        // An empty list means that each line of the text above found its place. On failure the
        // keys are printed, since the bare result would not say which structure was refused.
        QVERIFY2(data.issues.isEmpty(), qPrintable(issueKeys(data.issues).join(u' ')));
        const GedcomPerson *person = data.person(QStringLiteral("I1"));
        // OTHER says nothing by itself, so the phrase below it becomes the type.
        QCOMPARE(person->name.typeText, QStringLiteral("Screen"));
        QCOMPARE(person->gender, 2);
        // The phrase "step" gives the code 2, the same that I5 of the sample has from its family,
        // and it is set on both sides of the link.
        QCOMPARE(person->familiesAsChild.first().relationType, 2);
        QCOMPARE(data.family(QStringLiteral("F1"))->children.first().relationType, 2);
        // For an associate OTHER stays as the role, and the phrase goes into the relation instead
        // of replacing it.
        QCOMPARE(person->associates.first().role, QStringLiteral("OTHER"));
        QCOMPARE(person->associates.first().relation, QStringLiteral("land-lord"));
        QCOMPARE(person->familySearchId, QStringLiteral("1234-XYZ"));
        QCOMPARE(person->notes.first().text, QStringLiteral("A shared note"));
        QCOMPARE(person->notes.first().mimeType, QStringLiteral("text/html"));
        QCOMPARE(person->uid, QStringLiteral("0b1c-22"));
        // The line holds two restrictions separated by a comma, and each sets its own flag.
        QVERIFY(person->isPrivate);
        QVERIFY(person->isLocked);
        const GedcomEvent &birth = person->events.first();
        QCOMPARE(birth.date, QStringLiteral("BET 1401 AND 1408"));
        QCOMPARE(birth.details().datePhrase, QStringLiteral("1401/8"));
        QCOMPARE(birth.details().age, QStringLiteral("< 8y"));
        QCOMPARE(birth.details().agePhrase, QStringLiteral("child"));
        QCOMPARE(person->created.dateTime, QDateTime(QDate(2021, 1, 1), QTime(10, 0)));
        QVERIFY(data.note(QStringLiteral("N1"))->isShared);
    }

    void counts()
    {
        // The totals are worked out from the interpreted data, so sources and media written in
        // place count like records: S1 and the inline source make two, the score and the portrait
        // as well.
        const GedcomCounts counts = m_sample.counts();
        QCOMPARE(counts.persons, 5);
        QCOMPARE(counts.families, 2);
        QCOMPARE(counts.events, 7); // six of Bach's and the marriage
        QCOMPARE(counts.facts, 2);
        QCOMPARE(counts.places, 3);
        QCOMPARE(counts.sources, 2);
        QCOMPARE(counts.citations, 2);
        QCOMPARE(counts.notes, 3); // the shared note, the birth note, the citation note
        // Counts records, not uses: the shared note appears among the three notes above and once
        // here.
        QCOMPARE(counts.noteRecords, 1);
        QCOMPARE(counts.media, 2);
        QCOMPARE(counts.repositories, 1);
        QCOMPARE(counts.submitters, 1);
        QCOMPARE(counts.issues, int(m_sample.issues.size()));
    }
    // Large files are read on several threads; what comes out must be what one thread gives.
    void parallelReadingAgrees_data()
    {
        // The rows hold the bytes themselves, so that the table can serve both agreement tests.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("awkward") << awkwardFile();
        // These files are expected to be there; a failed open fails the test.
        for (const char *name : {"gedcom/sample.ged", "gedcom/ansel.ged"}) {
            QFile file(testDataPath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(name) << file.readAll();
        }
        // These are optional: a row is added only if the path is known and the file opens, so a
        // machine without them runs fewer rows and does not fail.
        for (const char *name : {"gedcom/TGC55C.ged", "gedcom/royal92.ged", "gedcom/pres2020.ged"}) {
            const QString path = sharedTestDataPath(QLatin1String(name));
            QFile file(path);
            if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
                QTest::newRow(name) << file.readAll();
        }
    }

    void parallelReadingAgrees()
    {
        QFETCH(QByteArray, bytes);
        // Read once and interpreted twice, so a difference can only come from the interpreting.
        const GedcomDocument document = readGedcom(bytes);
        const QStringList alone = fingerprint(GedcomInterpreter().interpret(document));
        // Low limits make even these small files go through the parallel way, in ranges of a few
        // records, which puts many borders between records that belong together.
        GedcomInterpreter::setParallelism(2, 3);
        const QStringList together = fingerprint(GedcomInterpreter().interpret(document));
        // Put back before the first comparison: a failed QCOMPARE leaves the function at once, and
        // the small ranges would then stay in force for the tests after it.
        GedcomInterpreter::setParallelism();
        // Checked first, as the loop takes its length from one list and reads from both. Comparing
        // line by line makes a failure show the two lines that differ, not just that the lists do.
        QCOMPARE(together.size(), alone.size());
        for (qsizetype i = 0; i < alone.size(); ++i)
            QCOMPARE(together.at(i), alone.at(i));
    }

    // Read record by record, in one chunk or in many, a file gives what reading it whole gives
    // (records written in place come in the order they are met), but that the persons, handed out
    // before the families are read, keep their own family links as the file writes them: the
    // repairs go to the families.
    void readingRecordByRecordAgrees_data() { parallelReadingAgrees_data(); }
    void readingRecordByRecordAgrees()
    {
        QFETCH(QByteArray, bytes);
        // Takes its argument by value, so the links are cleared in a copy, or in data the caller
        // has moved in and no longer needs.
        const auto withoutPersonsFamilyLinks = [](GedcomData data) {
            for (GedcomPerson &person : data.persons) {
                person.familiesAsChild.clear();
                person.familiesAsPartner.clear();
            }
            // Sorted because records made in place may come at other positions when the file is
            // read in chunks. The order of the lines is thus not compared, only their content.
            QStringList lines = fingerprint(data);
            lines.sort();
            return lines;
        };
        const QStringList whole = withoutPersonsFamilyLinks(GedcomInterpreter().interpret(readGedcom(bytes)));
        class Collector : public GedcomStreamReceiver
        {
        public:
            // The flag starts as false, so it also shows whether the call came at all.
            void recordsRead(GedcomData &data) override { recordsFirst = data.persons.empty(); }
            // The value first is the position of the first person of this batch in the whole list:
            // if five have been collected, the next batch has to start at 5. A single gap or
            // overlap turns inOrder to false for good.
            bool personsRead(GedcomData &, std::vector<GedcomPerson> &persons, size_t first) override
            {
                inOrder = inOrder && first == collected.size();
                // The persons are moved out, not copied, so the batch is left with empty shells
                // after the call.
                std::move(persons.begin(), persons.end(), std::back_inserter(collected));
                return true;
            }
            std::vector<GedcomPerson> collected;
            bool recordsFirst = false;
            bool inOrder = true;
        };
        // Chunks that grow from a few records to a few hundred, chunks of three; read beside the
        // writing, or all on one thread.
        for (const auto &[recordsPerChunk, workers] :
            {std::pair(1000, 0), std::pair(3, 0), std::pair(1000, 1)}) {
            // Set anew in each round, since the round before has reset it.
            GedcomInterpreter::setParallelism(2, recordsPerChunk);
            Parallel::setWorkerLimit(workers);
            GedcomReader reader;
            // The stream is declared after its reader and is therefore destroyed before it.
            const std::unique_ptr<GedcomRecordStream> stream = reader.openData(bytes);
            QVERIFY(GedcomInterpreter::canInterpretStream(*stream));
            Collector collector;
            GedcomData data = GedcomInterpreter().interpretStream(*stream, collector);
            // Both settings hold for the whole process and are put back before the checks below,
            // any of which would leave the function when it fails.
            GedcomInterpreter::setParallelism();
            Parallel::setWorkerLimit(0);
            QVERIFY(collector.recordsFirst);
            QVERIFY(collector.inOrder);
            // The persons went to the receiver, and none may be left in the result, or they would
            // be held in memory twice.
            QVERIFY(data.persons.empty());
            // Put back so that the fingerprint covers them and its sizes agree with those of the
            // whole reading.
            data.persons = std::move(collector.collected);
            const QStringList streamed = withoutPersonsFamilyLinks(std::move(data));
            QCOMPARE(streamed.size(), whole.size());
            for (qsizetype i = 0; i < whole.size(); ++i)
                QCOMPARE(streamed.at(i), whole.at(i));
        }
    }
};

// Makes the program that runs the slots. The moc output is included after it because a class with
// Q_OBJECT defined in a source file needs its meta-object code compiled in the same file, below
// the class.
KW_TEST_MAIN(TestGedcomInterpreter)
#include "tst_gedcominterpreter.moc"
