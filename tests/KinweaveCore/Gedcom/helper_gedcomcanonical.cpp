/*
 * Turns interpreted GEDCOM data into sorted text lines, so that two files can be compared as
 * string lists even when they differ in version, identifiers or the order of details.
 * canonicalContent() runs one Canonicalizer, whose constructor gives persons and families labels
 * by position. lines() then writes them with their notes, citations and media in place, and notes
 * down which sources and media were reached on the way. Sources and media that were not reached
 * get lines of their own, so they have to be handled after the persons and families.
 */
#include "tests/KinweaveCore/Gedcom/GedcomTestHelpers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The same data written the GEDCOM 5 and the GEDCOM 7 way: "GREGORIAN 1930" is "1930",
// "B.C." is "BCE", a calendar of its own is "_ROMAN" in GEDCOM 7. A GEDCOM 7 date that had to be
// changed keeps the old text as its phrase; an interpreted date "INT 1900 (text)" becomes the
// date 1900 with the phrase "text" (a phrase without digits).
QString canonicalDateText(QString text)
{
    // Capitals and single blanks come first, because the patterns below are written in capitals
    // and expect one blank between the parts.
    text = text.toUpper().simplified();
    text.replace(QStringLiteral("B.C."), QStringLiteral("BCE"));
    text.remove(QRegularExpression(QStringLiteral("\\bGREGORIAN\\b ?")));
    // Removes an underscore only at the start of a word: _ROMAN becomes ROMAN, and an underscore
    // inside a word stays.
    text.remove(QRegularExpression(QStringLiteral("(?<![\\w])_")));
    // INT 1900 (TEXT) becomes 1900 (TEXT), which is also what canonicalDate() makes of the date
    // 1900 with the phrase "text".
    static const QRegularExpression interpreted(QStringLiteral("^INT (.*) (\\(.*\\))$"));
    const QRegularExpressionMatch match = interpreted.match(text);
    if (match.hasMatch())
        text = match.captured(1) + u' ' + match.captured(2);
    return text.simplified();
}

QString canonicalDate(const QString &date, const QString &phrase)
{
    if (phrase.isEmpty())
        return canonicalDateText(date);
    // A digit marks a phrase that holds the old date text, and that text then replaces the date
    // altogether. A phrase without digits is added to the date in brackets, or stands alone in
    // brackets when the date is empty.
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (phrase.contains(digit))
        return canonicalDateText(phrase);
    const QString text = u'(' + phrase + u')';
    return canonicalDateText(date.isEmpty() ? text : date + u' ' + text);
}

// "0", "0Y" and "0 y" are all "0y"; GEDCOM 7 writes the parts in the order years, months,
// weeks, days.
QString canonicalAge(const QString &age, const QString &phrase)
{
    // A phrase takes the place of the age and is only put in lower case and stripped of blanks;
    // the rules for numbers and units below are for ages without one.
    QString text = (phrase.isEmpty() ? age : phrase).toLower();
    text.remove(u' ');
    if (!phrase.isEmpty())
        return text;
    // A bare number counts as years, with or without a sign before it: 0 becomes 0y and <8 becomes
    // <8y.
    static const QRegularExpression number(QStringLiteral("^[<>]?\\d+$"));
    if (number.match(text).hasMatch())
        text += u'y';
    // The first group is the sign and the second holds all the parts. An age that does not fit,
    // such as a word, is returned as it is.
    static const QRegularExpression parts(QStringLiteral("^([<>]?)((?:\\d+[ymwd])+)$"));
    const QRegularExpressionMatch match = parts.match(text);
    if (!match.hasMatch())
        return text;
    QString ordered = match.captured(1);
    static const QRegularExpression part(QStringLiteral("(\\d+)([ymwd])"));
    // One pass for each unit puts the parts in order: 3m2y gives 2y in the first pass and 3m in
    // the second, so the result is 2y3m. The sign was put in front before the loop.
    for (QChar unit : QStringLiteral("ymwd")) {
        auto it = part.globalMatch(match.captured(2));
        while (it.hasNext()) {
            const QRegularExpressionMatch p = it.next();
            if (p.captured(2) == unit)
                ordered += p.captured(0);
        }
    }
    return ordered;
}

// Keeps only a reference to the data, which therefore has to outlive it. Writing citations and
// media also fills the two sets, which is why those methods are not const.
class Canonicalizer
{
public:
    explicit Canonicalizer(const GedcomData &data)
        : m_data(data)
    {
        // Labels count from 1 in file order, so the first person is P1 whatever its
        // cross-reference was. The same persons in another order get other labels and give other
        // lines.
        for (size_t i = 0; i < data.persons.size(); ++i)
            m_labels.insert(data.persons[i].xref, QStringLiteral("P%1").arg(i + 1));
        for (size_t i = 0; i < data.families.size(); ++i)
            m_labels.insert(data.families[i].xref, QStringLiteral("F%1").arg(i + 1));
    }

    QStringList lines()
    {
        QStringList out;
        if (!m_data.header.note.isEmpty())
            out.append(QStringLiteral("header note=") + m_data.header.note);
        for (const GedcomPerson &person : m_data.persons)
            out.append(personLines(person));
        for (const GedcomFamily &family : m_data.families)
            out.append(familyLines(family));
        for (const GedcomSubmitter &submitter : m_data.submitters)
            out.append(QStringLiteral("submitter notes=") + notes(submitter.notes));
        // Records that nothing refers to are compared by what they hold.
        for (const GedcomSource &source : m_data.sources) {
            if (!m_citedSources.contains(source.xref))
                out.append(QStringLiteral("source ") + sourceContent(source));
        }
        for (const GedcomMedia &medium : m_data.media) {
            // No link is involved here, so the empty link title makes mediumContent() use the
            // medium's own title.
            if (!m_linkedMedia.contains(medium.xref))
                out.append(QStringLiteral("medium ") + mediumContent(medium, QString()));
        }
        // Note records are listed whether or not something links to them, since no set keeps track
        // of linked notes.
        for (const GedcomNote &note : m_data.notes)
            out.append(QStringLiteral("note record ") + note.text);
        out.sort();
        return out;
    }

private:
    // An empty reference and one that leads nowhere both give "?", so a family without a husband
    // and one with an unknown husband look the same.
    QString label(const QString &xref) const { return m_labels.value(xref, QStringLiteral("?")); }

    // Sorted, so the order in which notes are attached does not count.
    static QString notes(const QList<GedcomNoteLink> &links)
    {
        QStringList texts;
        for (const GedcomNoteLink &link : links)
            texts.append(link.text);
        texts.sort();
        return u'[' + texts.join(QStringLiteral(" | ")) + u']';
    }

    QString sourceContent(const GedcomSource &source)
    {
        // Where a GEDCOM 5 source written in place has a title, its GEDCOM 7 form is a source
        // record with a note: compare all of a source's texts together.
        QStringList texts = {source.title, source.author, source.publication, source.abbreviation,
            source.text, source.recordedEvents, source.date, source.place, source.agency, source.callNumber};
        for (const GedcomNoteLink &note : source.notes)
            texts.append(note.text);
        // Empty fields are dropped and the rest sorted, so it no longer shows which field a text
        // came from: title A with author B equals title B with author A.
        texts.removeAll(QString());
        texts.sort();
        QString content = u'{' + texts.join(QStringLiteral(" | ")) + u'}';
        if (const GedcomRepository *repository = m_data.repository(source.repositoryXref))
            content += QStringLiteral(" repository=") + repository->name;
        return content;
    }

    // A title given on the link takes precedence over the medium's own. The files keep their
    // order, unlike the notes.
    QString mediumContent(const GedcomMedia &medium, const QString &linkTitle)
    {
        QStringList files;
        for (const GedcomMediaFile &file : medium.files)
            files.append(file.path + u'|' + QString::number(int(file.kind)) + u'|' + file.title);
        return QStringLiteral("title=%1 files=[%2] notes=%3")
            .arg(linkTitle.isEmpty() ? medium.title : linkTitle, files.join(QStringLiteral(", ")),
                notes(medium.notes));
    }

    QString media(const QList<GedcomMediaLink> &links)
    {
        QStringList parts;
        for (const GedcomMediaLink &link : links) {
            m_linkedMedia.insert(link.mediaXref);
            // A link to an unknown medium adds nothing, whereas citations() writes "?" for an
            // unknown source.
            if (const GedcomMedia *medium = m_data.medium(link.mediaXref))
                parts.append(u'(' + mediumContent(*medium, link.title) + u')');
        }
        parts.sort();
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }

    QString citations(const QList<GedcomCitation> &list)
    {
        QStringList parts;
        for (const GedcomCitation &citation : list) {
            // Noted before the lookup, so lines() leaves this source out of its list of uncited
            // ones.
            m_citedSources.insert(citation.sourceXref);
            const GedcomSource *source = m_data.source(citation.sourceXref);
            // The form of arg() with several values takes strings only, so the number has a call
            // of its own. Each call fills the lowest markers left: %1 and %2, then %3, then %4 to
            // %9.
            parts.append(
                QStringLiteral(
                    "(source=%1 page=%2 quay=%3 date=%4 text=%5 event=%6 role=%7 notes=%8 media=%9)")
                    .arg(source ? sourceContent(*source) : QStringLiteral("?"), citation.page)
                    .arg(citation.quay)
                    .arg(canonicalDate(citation.dataDate, QString()), citation.text, citation.eventType,
                        citation.role.toUpper(), notes(citation.notes), media(citation.media)));
        }
        parts.sort();
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }

    QString event(const GedcomEvent &event)
    {
        const GedcomPlace *place = m_data.place(event.placeIndex);
        // The test files note each date in a note beside it; that note changes with the date.
        QList<GedcomNoteLink> otherNotes;
        // A note is dropped when it equals the date, the phrase or both together. For the date
        // 1900 with the phrase "text", a note INT 1900 (text) becomes 1900 (TEXT) and matches the
        // last of these. An empty note is dropped too when the event lacks a date or a phrase.
        for (const GedcomNoteLink &note : event.notes) {
            const QString text = canonicalDateText(note.text);
            if (text != canonicalDateText(event.date) && text != canonicalDateText(event.details().datePhrase)
                && text != canonicalDate(event.date, event.details().datePhrase))
                otherNotes.append(note);
        }
        // The nine values go in with one call, so a percent sign and digit inside one of them is
        // not taken for a marker. Notes, citations and media are joined on afterwards for the same
        // effect.
        return QStringLiteral("%1 type=%2 value=%3 descriptor=%4 date=%5 place=%6 age=%7 cause=%8 agency=%9")
                   .arg(event.typeIdentifier, event.customTypeName, event.value, event.details().descriptor,
                       canonicalDate(event.date, event.details().datePhrase), place ? place->text : QString(),
                       canonicalAge(event.details().age, event.details().agePhrase), event.details().cause,
                       event.details().agency)
            + QStringLiteral(" notes=") + notes(otherNotes) + QStringLiteral(" citations=")
            + citations(event.citations) + QStringLiteral(" media=") + media(event.media);
    }

    // Empty parts keep their place between the bars, so a given name never passes for a surname.
    // The type number tells kinds of additional names apart.
    static QString name(const GedcomName &name)
    {
        return QStringList({name.prefix, name.given, name.surnamePrefix, name.surname, name.suffix,
                               name.nickname, QString::number(name.additionalNameType)})
            .join(u'|');
    }

    QStringList personLines(const GedcomPerson &person)
    {
        const QString me = label(person.xref);
        QStringList out;
        out.append(me + QStringLiteral(" name=") + name(person.name) + QStringLiteral(" gender=")
            + QString::number(person.gender) + QStringLiteral(" private=") + QString::number(person.isPrivate)
            + QStringLiteral(" uid=") + person.uid + QStringLiteral(" refn=") + person.referenceNumber());
        for (const GedcomName &additional : person.additionalNames)
            out.append(me + QStringLiteral(" also ") + name(additional));
        for (const GedcomEvent &e : person.events)
            out.append(me + QStringLiteral(" event ") + event(e));
        for (const GedcomEvent &e : person.facts)
            out.append(me + QStringLiteral(" fact ") + event(e));
        for (const GedcomFamilyLink &link : person.familiesAsChild)
            out.append(me + QStringLiteral(" child of ") + label(link.familyXref) + u' '
                + QString::number(link.relationType) + u' ' + notes(link.notes));
        for (const GedcomFamilyLink &link : person.familiesAsPartner)
            out.append(
                me + QStringLiteral(" partner in ") + label(link.familyXref) + u' ' + notes(link.notes));
        // The free relation text counts only for the role OTHER; with another role, two files may
        // differ in it and still give the same line.
        for (const GedcomAssociate &associate : person.associates) {
            out.append(me + QStringLiteral(" associate ") + label(associate.personXref) + u' '
                + associate.role + u' ' + (associate.role == u"OTHER" ? associate.relation : QString()) + u' '
                + notes(associate.notes));
        }
        // These three lines are written even when empty, as [], so every person has them.
        out.append(me + QStringLiteral(" notes=") + notes(person.notes));
        out.append(me + QStringLiteral(" citations=") + citations(person.citations));
        out.append(me + QStringLiteral(" media=") + media(person.media));
        return out;
    }

    QStringList familyLines(const GedcomFamily &family)
    {
        const QString me = label(family.xref);
        QStringList out;
        out.append(me + QStringLiteral(" husband=") + label(family.husbandXref) + QStringLiteral(" wife=")
            + label(family.wifeXref));
        for (const GedcomChildLink &child : family.children)
            out.append(me + QStringLiteral(" child ") + label(child.personXref) + u' '
                + QString::number(child.relationType));
        for (const GedcomEvent &e : family.events)
            out.append(me + QStringLiteral(" event ") + event(e));
        // The calls to citations() and media() matter beyond their text: a source or medium used
        // only by a family is marked as reached here.
        out.append(me + QStringLiteral(" notes=") + notes(family.notes) + QStringLiteral(" citations=")
            + citations(family.citations) + QStringLiteral(" media=") + media(family.media));
        return out;
    }

    const GedcomData &m_data;
    QHash<QString, QString> m_labels;
    QSet<QString> m_citedSources;
    QSet<QString> m_linkedMedia;
};

} // namespace

QStringList canonicalContent(const GedcomData &data)
{
    return Canonicalizer(data).lines();
}
