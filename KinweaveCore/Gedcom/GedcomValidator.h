#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Checks a GEDCOM file against the rules of its version. For GEDCOM 7 the rules come from the
// standard's published tables (substructures with their cardinalities, payload types and
// enumeration sets; see resources/data/gedcom7): the line grammar, where each structure may stand
// and how often, each payload by its type (dates, ages, times, enumerations, pointers to records of
// the right kind), and that every extension tag is named in HEAD.SCHMA. For GEDCOM 5.5.1 it checks
// the line rules: the grammar, levels, lines of at most 255 characters, "@" doubled in texts, and
// pointers to records that exist.
class GedcomValidator
{
public:
    struct Problem
    {
        int line = 0;
        QString text; // in English, for developers and logs
        // Allowed by the standard but not good practice (an extension tag HEAD.SCHMA does not name).
        bool warning = false;
    };

    // The tables are read from the folder (":/data/gedcom7" when none is given).
    explicit GedcomValidator(const QString &tablesFolder = QString());

    bool tablesLoaded() const { return !m_substructures.isEmpty(); }
    QList<Problem> validateGedcom7(const QByteArray &bytes) const;
    QList<Problem> validateGedcom551(const QByteArray &bytes) const;
    // By the version the header names.
    QList<Problem> validate(const QByteArray &bytes) const;
    static QList<Problem> errorsOnly(const QList<Problem> &problems);

    // Payload checks of GEDCOM 7, also for tests.
    static bool isDateValue(const QString &text);
    static bool isDatePeriod(const QString &text);
    static bool isDateExact(const QString &text);
    static bool isAge(const QString &text);
    static bool isTime(const QString &text);

private:
    struct Line
    {
        int number = 0;
        int level = 0;
        QString xref;
        QString tag;
        QString value;
        bool isPointer = false;
        int parent = -1;
    };
    QList<Line> parseLines(const QString &text, bool gedcom7, QList<Problem> &problems) const;
    bool loadTables(const QString &folder);

    // superstructure type ("" for records) → tag → structure type
    QHash<QString, QHash<QString, QString>> m_substructures;
    // superstructure type → structure type → "{min:max}"
    QHash<QString, QHash<QString, QString>> m_cardinalities;
    QHash<QString, QString> m_payloads; // structure type → payload type
    QHash<QString, QString> m_enumerationSetOf; // structure type → set
    QHash<QString, QSet<QString>> m_enumerationValues; // set → value tags
};
