/*
 * Builds the whole file in memory as one byte array: header, sources, persons, families, trailer.
 * Links between records are computed from their numbers, not looked up: persons fall into blocks
 * of five, and the person loop and the family loop each derive the same block. A change to the
 * block layout must therefore be made in both loops. Fixed seeds make a program's output repeat
 * from run to run.
 */
#pragma once

// Writes a GEDCOM tree of N persons in realistic proportions: the benchmark imports it, and the
// tests read what its options add.
#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>

struct GedcomGeneratorOptions
{
    int persons = 1000;
    // A _UID line on every record, event and family, as most programs write them: alternately
    // 32 hex digits and the 8-4-4-4-12 form.
    bool identifiers = false;
};

inline QByteArray generateGedcom(const GedcomGeneratorOptions &options)
{
    // Each draw moves this sequence on, so adding or dropping one changes all data drawn after it.
    QRandomGenerator random(1850);
    // A generator of its own, so that the tree is the same with identifiers and without.
    QRandomGenerator identifierRandom(1492);
    int identifierCount = 0;
    static const char *const given[] = {"Anna", "Maria", "Johann", "Karl", "Elisabeth", "Erik", "Ingrid",
        "Lars", "Sofia", "José", "Zoë", "Søren", "Mary", "John", "William", "Margaret"};
    static const char *const surnames[] = {"Müller", "Schmidt", "Andersson", "Nilsson", "Öberg", "Smith",
        "Brown", "García", "Dubois", "Rossi", "Novák", "Nowak", "Jensen", "van Dijk"};
    static const char *const months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int persons = options.persons;
    // The lower bounds keep the ranges given to bounded() above zero for tiny trees: 100 persons
    // get 10 places and 5 sources, 1000 get 50 and 10.
    const int places = std::max(10, persons / 20);
    const int sources = std::max(5, persons / 100);
    const auto date = [&](int year) {
        // Days stop at 28 so that they exist in every month.
        return QByteArray::number(1 + random.bounded(28)) + ' ' + months[random.bounded(12)] + ' '
            + QByteArray::number(year);
    };
    const auto place = [&]() {
        // The other parts follow from the town's number, so a town drawn twice reads the same: 100
        // is always County 3, State 9, Germany.
        const int p = random.bounded(places);
        return "Town " + QByteArray::number(p) + ", County " + QByteArray::number(p % 97) + ", State "
            + QByteArray::number(p % 13) + ", " + (p % 3 ? "Germany" : "Sweden");
    };
    // "level _UID …" below a record (level 1) or an event (level 2), or nothing.
    const auto uid = [&](char level) -> QByteArray {
        if (!options.identifiers)
            return QByteArray();
        QByteArray hex(32, '0');
        static const char digits[] = "0123456789ABCDEF";
        for (char &c : hex)
            c = digits[identifierRandom.bounded(16)];
        hex[12] = '4'; // a version-4 identifier, as programs make them
        // The counter runs over records and events together: the first identifier stays bare, the
        // second gets dashes. They go in last because the version digit is placed by its index
        // among the bare digits.
        if (identifierCount++ % 2)
            hex = hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-'
                + hex.mid(20);
        return QByteArray(1, level) + " _UID " + hex + '\n';
    };
    QByteArray out =
        "0 HEAD\n1 SOUR KinweaveBench\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
    for (int s = 1; s <= sources; ++s)
        out += "0 @S" + QByteArray::number(s) + "@ SOUR\n1 TITL Parish register " + QByteArray::number(s)
            + "\n1 AUTH Church office\n" + uid('1');
    // Only full blocks of five make a family: 1003 persons give 200 families, and the last three
    // belong to none.
    const int families = persons / 5;
    for (int i = 0; i < persons; ++i) {
        const int year = 1600 + random.bounded(400);
        out += "0 @I" + QByteArray::number(i + 1) + "@ INDI\n" + uid('1') + "1 NAME "
            + given[random.bounded(16)] + " /" + surnames[random.bounded(14)] + "/\n1 SEX "
            + (i % 2 ? "F" : "M") + "\n";
        out += "1 BIRT\n" + uid('2') + "2 DATE " + date(year) + "\n2 PLAC " + place() + "\n2 SOUR @S"
            + QByteArray::number(1 + random.bounded(sources)) + "@\n3 PAGE p. "
            + QByteArray::number(random.bounded(400)) + "\n";
        // A draw from 0 to 99 below 60 gives about 60 percent of persons a death, 20 to 89 years
        // after the birth.
        if (random.bounded(100) < 60)
            out += "1 DEAT\n" + uid('2') + "2 DATE " + date(year + 20 + random.bounded(70)) + "\n2 PLAC "
                + place() + "\n";
        if (random.bounded(100) < 40)
            out += "1 RESI\n" + uid('2') + "2 DATE ABT " + QByteArray::number(year + 30) + "\n2 PLAC "
                + place() + "\n";
        if (random.bounded(100) < 50)
            out += "1 OCCU Farmer\n";
        if (random.bounded(100) < 80)
            out +=
                "1 NOTE Mentioned in the records of town " + QByteArray::number(random.bounded(1000)) + ".\n";
        // The first two of a block are the couple, the other three their children. Index 7 is
        // person I8 in block 1 at position 2, hence a child of F2. The check skips persons behind
        // the last full block.
        const int family = i / 5;
        if (family < families) {
            if (i % 5 < 2)
                out += "1 FAMS @F" + QByteArray::number(family + 1) + "@\n";
            else
                out += "1 FAMC @F" + QByteArray::number(family + 1) + "@\n";
        }
    }
    for (int f = 0; f < families; ++f) {
        // Mirrors the links written with the persons: f = 1 gives I6 and I7 as the couple and I8
        // to I10 as children. These numbers stay within the persons written, since only full
        // blocks are counted.
        const int first = f * 5 + 1;
        out += "0 @F" + QByteArray::number(f + 1) + "@ FAM\n" + uid('1') + "1 HUSB @I"
            + QByteArray::number(first) + "@\n1 WIFE @I" + QByteArray::number(first + 1) + "@\n";
        for (int c = 2; c < 5; ++c)
            out += "1 CHIL @I" + QByteArray::number(first + c) + "@\n";
        out += "1 MARR\n" + uid('2') + "2 DATE " + date(1620 + random.bounded(380)) + "\n2 PLAC " + place()
            + "\n";
    }
    out += "0 TRLR\n";
    return out;
}
