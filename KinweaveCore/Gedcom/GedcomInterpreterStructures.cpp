/*
 * Turns parsed GEDCOM lines into the parts that records share: names, events, ages, addresses,
 * notes, citations and the links between people, families and sources. A reader walks the children
 * of its node, picks the target field by tag key and hands a child it has no place for to
 * notTaken(), so that the loss is reported. Links are resolved to a RecordRef first, and one that
 * cannot be resolved yields nothing. Each level adds a Context that points to its caller's, a
 * chain of locals that holds only while the calls last. Texts go through keep(), so that repeated
 * ones are stored once.
 */
#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

#include "KinweaveCore/Dates/DateParser.h"

namespace Tag = GedcomTags;

namespace {

using Context = GedcomInterpretation::Context;

// CHAN and CREA dates: "7 SEP 2000" (any case) with "8:35:36" or "14:29:25.80".
QDateTime parseChangeDate(const QString &date, const QString &time)
{
    // simplified() folds runs of spaces first, so "7  SEP  2000" still gives three parts. "SEP
    // 2000" gives two and returns a null QDateTime, which the caller takes as unreadable.
    const QStringList parts = date.simplified().split(u' ');
    if (parts.size() != 3)
        return {};
    static const char *months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (GedcomInterpretation::equalsIgnoringCase(parts.at(1), months[i]))
            month = i + 1;
    }
    // toInt() gives 0 for text that is no number, so the flags are kept to tell that from a real
    // value; a month name not in the table leaves month at 0. QDate may be built from such
    // numbers, it is just not valid, as with "31 FEB 2000".
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts.at(0).toInt(&dayOk);
    const int year = parts.at(2).toInt(&yearOk);
    const QDate d(year, month, day);
    if (!dayOk || !yearOk || month == 0 || !d.isValid())
        return {};
    // Midnight stands unless a whole time can be read: a bad or missing time does not cost the
    // date.
    QTime t(0, 0);
    if (!time.trimmed().isEmpty()) {
        QString clock = time.trimmed();
        // The letter has to go before the split: left in place, "36Z" would fail as a number and
        // the time would fall back to midnight.
        if (clock.endsWith(u'Z', Qt::CaseInsensitive))
            clock.chop(1);
        const QStringList fields = clock.split(u':');
        if (fields.size() >= 2) {
            bool hOk = false;
            bool mOk = false;
            // True from the start because seconds may be left out; "8:35" is read as 8:35:00.
            bool sOk = true;
            const int h = fields.at(0).toInt(&hOk);
            const int m = fields.at(1).toInt(&mOk);
            // Seconds are read as a fraction and split for QTime: "25.80" gives 25 seconds and 800
            // milliseconds.
            double s = fields.size() > 2 ? fields.at(2).toDouble(&sOk) : 0;
            const QTime parsed(h, m, int(s), int((s - int(s)) * 1000));
            if (hOk && mOk && sOk && parsed.isValid())
                t = parsed;
        }
    }
    return QDateTime(d, t);
}

// Whether the characters are as simplified() leaves them: words with one space between them and
// none around them. Control characters count as not, whether simplified() takes them or not.
bool isSimplified(const char16_t *p, qsizetype n)
{
    // An empty part counts as simplified, as in "/Smith/" without given names. The test must come
    // before the next one, which reads the first and the last character.
    if (n == 0)
        return true;
    if (p[0] == u' ' || p[n - 1] == u' ')
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == u' ') {
            // Reading one character ahead stays in range: the last character is known not to be a
            // space, so a space found here has a successor.
            if (p[i + 1] == u' ')
                return false;
        } else if (c < u' ' || (c >= 0x80 && QChar::isSpace(c))) {
            return false;
        }
    }
    return true;
}

// A name as nearly every file writes it, "Given Names /Surname/" (the given names or the surname
// may be empty), with its parts already as the general reading's simplified() leaves them. Its
// parts as views, found in one pass, where the general reading makes and simplifies a copy of
// each; false for any other name. The spaces before the surname's slash are not the given names'.
bool splitPlainName(QStringView text, QStringView *given, QStringView *surname)
{
    // With "Anna Maria /Berg/", n is 17 and the first slash is at 11. The given names end at 10
    // once the space is dropped, and the surname starts at 12 with length 17 - 1 - 12 = 4.
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    // Refuses anything after the closing slash, such as a suffix or a trailing space. It also
    // makes sure that there is a slash, which the search below relies on, having no bounds check
    // of its own.
    if (n < 2 || p[n - 1] != u'/' || p[0] == u' ')
        return false;
    qsizetype slash = 0;
    while (p[slash] != u'/')
        ++slash;
    qsizetype givenEnd = slash;
    while (givenEnd > 0 && p[givenEnd - 1] == u' ')
        --givenEnd;
    const qsizetype surnameStart = slash + 1;
    // Comes to -1 when the only slash is the last character, as in "John/": the slash found is
    // then the closing one and there is no opening one.
    const qsizetype surnameLength = n - 1 - surnameStart;
    if (surnameLength < 0 || !isSimplified(p, givenEnd) || !isSimplified(p + surnameStart, surnameLength))
        return false;
    // A third slash, as in "A /B/C/", is left to the general reading, which ends the surname at
    // the second slash and takes the rest as the suffix.
    for (qsizetype i = surnameStart; i < n - 1; ++i) {
        if (p[i] == u'/')
            return false;
    }
    *given = text.first(givenEnd);
    *surname = text.sliced(surnameStart, surnameLength);
    // Both views point into the caller's text, which must outlive them. When the result is false,
    // neither has been set.
    return true;
}
} // namespace

// Returns whether the tag was recognised, not whether anything was stored: a note whose link
// cannot be resolved still gives true, as its reader has dealt with it. With false, the caller has
// to deal with the line itself. Without withLinks, notes, citations and media also give false, so
// a caller can read those in its own way.
bool GedcomInterpretation::takeCommon(
    GedcomRecord &record, const GedcomNode &child, const Context &context, bool withLinks)
{
    const quint64 tag = child.tagKey;
    if (withLinks && Tag::isNote(tag)) {
        if (auto note = readNoteLink(child, context))
            record.notes.append(std::move(*note));
    } else if (withLinks && tag == Tag::SOUR) {
        appendCitation(record.citations, child, context);
    } else if (withLinks && tag == Tag::OBJE) {
        if (auto link = readMediaLink(child, context))
            record.media.append(std::move(*link));
    } else if (tag == Tag::REFN || tag == Tag::EXID) {
        // REFN and EXID have the same shape, a value with a TYPE below it, and differ only in the
        // list they end up in.
        GedcomReferenceNumber number;
        number.number = keep(child.trimmedValue());
        const Context here {&context, &child};
        for (const GedcomNode &sub : child.children) {
            if (sub.tagKey == Tag::TYPE)
                number.type = keep(sub.trimmedValue());
            else
                notTaken(sub, here);
        }
        (tag == Tag::REFN ? record.referenceNumbers : record.externalIds).append(number);
    } else if (tag == Tag::RIN) {
        takeFirst(record.rin, child, context);
    } else if (Tag::isUniqueId(tag)) {
        takeFirst(record.uid, child, context);
    } else if (tag == Tag::CHAN || tag == Tag::CREA) {
        readChangeDate(tag == Tag::CHAN ? record.changed : record.created, child, context);
    } else if (tag == Tag::RESN) {
        readRestriction(child, context, record.isPrivate, record.isLocked);
    } else if (tag == Tag::Vendor::PRIV) {
        // The tag without a value means private, as do "Y" and "YES" in any case. Another value
        // leaves the flag as it was, so a restriction read from an earlier line is not undone.
        const QString v = keep(child.trimmedValue());
        record.isPrivate =
            record.isPrivate || v.isEmpty() || equalsIgnoringCase(v, "Y") || equalsIgnoringCase(v, "YES");
        takeNoChildren(child, context);
    } else {
        return false;
    }
    return true;
}

void GedcomInterpretation::readRestriction(
    const GedcomNode &node, const Context &parent, bool &isPrivate, bool &isLocked)
{
    if (!Tag::readRestriction(node.value, isPrivate, isLocked))
        invalidValue(node, parent);
    takeNoChildren(node, parent);
}

// Keeps the date and time as written and adds the parsed form beside them, so a date that cannot
// be parsed is still there as text.
void GedcomInterpretation::readChangeDate(
    GedcomChangeDate &change, const GedcomNode &node, const Context &parent)
{
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        if (child.tagKey == Tag::DATE) {
            change.date = keep(child.trimmedValue());
            const Context dateContext {&here, &child};
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::TIME)
                    change.time = keep(sub.trimmedValue());
                else
                    notTaken(sub, dateContext);
            }
        } else {
            notTaken(child, here);
        }
    }
    // Only after the loop, because TIME sits below DATE and both texts are needed at once.
    change.dateTime = parseChangeDate(change.date, change.time);
    // A missing date is no issue, only one that is there and cannot be read. The issue is put on
    // the DATE line, where the bad text is, not on the line above it.
    if (!change.date.isEmpty() && !change.dateTime.isValid()) {
        if (const GedcomNode *date = node.firstChild(Tag::DATE))
            invalidValue(*date, here);
    }
}

// The general reading, for names with a suffix, odd spacing or missing slashes. "John /Smith/ Jr."
// has its slashes at 5 and 11: the given names are the 5 characters before the first, the surname
// the 11 - 5 - 1 = 5 between them, and the suffix "Jr." follows the second.
GedcomName GedcomInterpretation::nameFromText(const QString &value)
{
    GedcomName name;
    name.text = value.trimmed();
    const QString &text = name.text;
    const qsizetype first = text.indexOf(u'/');
    if (first >= 0) {
        // Without a closing slash the end of the text stands in for it: "John /Smith" still gives
        // the surname "Smith" and an empty suffix.
        qsizetype second = text.indexOf(u'/', first + 1);
        if (second < 0)
            second = text.size();
        name.given = text.left(first).simplified();
        name.surname = text.mid(first + 1, second - first - 1).simplified();
        name.suffix = text.mid(second + 1).simplified();
    } else {
        // Without slashes nothing tells the surname apart, so the whole text goes to the given
        // names.
        name.given = text.simplified();
    }
    return name;
}

// The name's text gives a first set of parts, and the lines below it then replace them one by one.
// Nicknames and variants become names of their own in extra, which is only appended to. The method
// calls itself for a variant that is written as a full name.
GedcomName GedcomInterpretation::readName(
    const GedcomNode &node, const Context &parent, QList<GedcomName> &extra)
{
    // Kept in a local for the whole method, since the views of a plain name point into it.
    const QString text = keep(node.value);
    GedcomName name;
    QStringView given;
    QStringView surname;
    // Given names and surnames repeat from person to person: each is stored once. Those of a plain
    // name and of the lines below a name are taken so; the general reading's are shared below.
    bool partsShared = splitPlainName(text, &given, &surname);
    if (partsShared) {
        // The texts the general reading gives: empty parts are empty, not null.
        static const QString empty = QLatin1String("");
        name.text = text;
        name.given = given.isEmpty() ? empty : keep(given);
        name.surname = surname.isEmpty() ? empty : keep(surname);
        name.suffix = empty;
    } else {
        name = nameFromText(text);
    }
    name.line = node.line;
    const Context here {&parent, &node};
    bool hasSurname = false;
    for (const GedcomNode &child : node.children) {
        const quint64 tag = child.tagKey;
        const QStringView view = child.trimmedValue();
        if (tag == Tag::GIVN) {
            name.given = keep(view);
        } else if (tag == Tag::SURN) {
            name.surname = keep(view);
            // Remembers that the surname came from its own line: the prefix is cut further down
            // only from a surname that was taken from between the slashes.
            hasSurname = true;
        } else if (tag == Tag::NPFX) {
            name.prefix = keep(view);
        } else if (tag == Tag::NSFX) {
            name.suffix = keep(view);
        } else if (tag == Tag::SPFX) {
            name.surnamePrefix = keep(view);
        } else if (tag == Tag::NICK) {
            // Stored twice: as the nickname of this name and as a separate name in extra, where it
            // serves as both the text and the given name.
            const QString value = keep(view);
            name.nickname = value;
            GedcomName nick;
            nick.text = value;
            nick.given = value;
            nick.typeText = Tag::NICK.toString();
            nick.additionalNameType = 7;
            nick.line = child.line;
            extra.append(nick);
        } else if (tag == Tag::TYPE) {
            name.typeText = keep(view);
            // A PHRASE below the type is the wording in free text and takes precedence over the
            // value of the line itself.
            if (const GedcomNode *phrase = child.firstChild(Tag::PHRASE))
                name.typeText = keep(phrase->trimmedValue());
            const Context typeContext {&here, &child};
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey != Tag::PHRASE)
                    notTaken(sub, typeContext);
            }
        } else if (Tag::isNote(tag)) {
            if (auto note = readNoteLink(child, here))
                name.notes.append(std::move(*note));
        } else if (tag == Tag::SOUR) {
            appendCitation(name.citations, child, here);
        } else if (Tag::isNameVariant(tag)) {
            GedcomName variant;
            // Without a slash the value is a surname alone, so the given names are borrowed from
            // this name as read so far. "Miller" below "Anna /Berg/" becomes a variant with given
            // name "Anna", surname "Miller" and the text "Miller".
            if (tag == Tag::Vendor::MARNM && !view.contains(u'/')) {
                variant.text = keep(view);
                variant.given = name.given;
                variant.surname = variant.text;
            } else {
                // Despite its name, what the inner call collects here is not dropped: nicknames
                // and variants found below the variant go to extra, ahead of the variant itself.
                QList<GedcomName> ignored;
                variant = readName(child, here, ignored);
                extra.append(ignored);
            }
            variant.line = child.line;
            // A variant without a TYPE of its own is labelled with its tag, so that it can still
            // be told from the others.
            if (variant.typeText.isEmpty())
                variant.typeText = child.tagString();
            variant.additionalNameType = tag == Tag::Vendor::MARNM ? 3 : 6;
            extra.append(variant);
            if (tag == Tag::Vendor::MARNM)
                takeNoChildren(child, here);
        } else {
            notTaken(child, here);
        }
    }
    // A prefix written inside the slashes as well ("/de la Cruz/" with SPFX "de la").
    if (!hasSurname && !name.surnamePrefix.isEmpty()
        && name.surname.startsWith(name.surnamePrefix + QLatin1Char(' '))) {
        // Done after the loop because SPFX may come anywhere among the children. With the prefix
        // "de la", 5 characters long, mid(6) drops the prefix and its space and leaves "Cruz". The
        // space in the test keeps a prefix "van" from cutting into "vanden Berg".
        name.surname = name.surname.mid(name.surnamePrefix.size() + 1);
        // The shortened surname is a new string that has not been through keep(), so it needs the
        // sharing below even for a plain name.
        partsShared = false;
    }
    if (!partsShared) {
        for (QString *part : {&name.given, &name.surname, &name.prefix, &name.suffix})
            m_texts.share(*part);
    }
    return name;
}

// Serves both directions: FAMC adds to the families the person is a child in, any other tag to
// those the person is a partner in.
void GedcomInterpretation::readPersonFamilyLink(
    GedcomPerson &person, const GedcomNode &node, const Context &parent)
{
    const bool asChild = node.tagKey == Tag::FAMC;
    const RecordRef *family = checkLink(node, parent, {Tag::FAM});
    if (!family)
        return;
    QList<GedcomFamilyLink> &links = asChild ? person.familiesAsChild : person.familiesAsPartner;
    // Only the list for this direction is searched, so the same family may be in both lists. A
    // repeated link is reported and dropped before its children are read, so a relation or note
    // below it is not merged into the first.
    for (const GedcomFamilyLink &existing : links) {
        if (existing.familyXref == node.pointer) {
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::DuplicateLink, node, &parent,
                {node.pointer.toString()});
            return;
        }
    }
    GedcomFamilyLink link;
    link.familyXref = keepXref(*family, node);
    link.familyIndex = family->rank;
    link.line = node.line;
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        if (asChild && Tag::isChildRelation(child.tagKey)) {
            QString text = keep(child.trimmedValue());
            if (const GedcomNode *phrase = child.firstChild(Tag::PHRASE))
                text = keep(phrase->trimmedValue());
            // Three outcomes: a negative type is an unknown word and is reported; zero is accepted
            // but only fills an empty pedigree; a positive one replaces what an earlier line gave.
            // A definite relation is therefore not overwritten by a later line of type zero.
            const int type = Tag::childRelationTypeForPedigree(text);
            if (type < 0) {
                invalidValue(child, here);
            } else if (link.pedigree.isEmpty() || type > 0) {
                link.pedigree = text;
                link.relationType = type;
            }
            const Context pediContext {&here, &child};
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey != Tag::PHRASE)
                    notTaken(sub, pediContext);
            }
        } else if (Tag::isNote(child.tagKey)) {
            if (auto note = readNoteLink(child, here))
                link.notes.append(std::move(*note));
        } else {
            notTaken(child, here);
        }
    }
    links.append(std::move(link));
}

// Returns nothing when the link does not lead to a person. The relation (free text) and the role
// (a code) may each come from RELA or from ROLE with its PHRASE.
std::optional<GedcomAssociate> GedcomInterpretation::readAssociate(
    const GedcomNode &node, const Context &parent)
{
    const RecordRef *person = checkLink(node, parent, {Tag::INDI});
    if (!person)
        return std::nullopt;
    GedcomAssociate associate;
    associate.personXref = keepXref(*person, node);
    associate.line = node.line;
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        const quint64 tag = child.tagKey;
        if (tag == Tag::RELA) {
            associate.relation = keep(child.trimmedValue());
            // The role derived from a relation only fills a gap, while a ROLE line assigns without
            // looking. An explicit role therefore wins whichever of the two comes first.
            if (associate.role.isEmpty())
                associate.role = Tag::roleForRelation(associate.relation);
            takeNoChildren(child, here);
        } else if (tag == Tag::ROLE) {
            associate.role = child.trimmedValue().toString().toUpper();
            const Context roleContext {&here, &child};
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::PHRASE)
                    associate.relation = keep(sub.trimmedValue());
                else
                    notTaken(sub, roleContext);
            }
        } else if (tag == Tag::TYPE
            && child.trimmedValue().compare(Tag::INDI.name(), Qt::CaseInsensitive) == 0) {
            // A TYPE of INDI says no more than the link check above has already required, so there
            // is nothing to store. With another value the line falls through to notTaken().
            takeNoChildren(child, here);
        } else if (Tag::isNote(tag)) {
            if (auto note = readNoteLink(child, here))
                associate.notes.append(std::move(*note));
        } else if (tag == Tag::SOUR) {
            appendCitation(associate.citations, child, here);
        } else {
            notTaken(child, here);
        }
    }
    return associate;
}

// Fills an event that the caller has made, with the type the caller has found for the tag.
// Optional details are reached through editDetails() only in the branches that have something to
// put there.
void GedcomInterpretation::readEvent(
    GedcomEvent &event, const GedcomNode &node, const GedcomEventType &type, const Context &parent)
{
    event.kind = type.kind;
    event.tag = node.tagString();
    event.typeIdentifier = GedcomEventTypes::identifierText(type);
    event.isLDS = type.isLDS;
    event.line = node.line;
    event.value = keep(node.trimmedValue());
    // A lone "Y" in either case only says that the event took place, so it is not kept as a value.
    // For a fact it stays, since there the value is the content.
    if (!event.isFact() && event.value.size() == 1
        && (event.value.front() == u'Y' || event.value.front() == u'y'))
        event.value.clear();
    // EVEN and FACT say nothing of what happened, so their TYPE is the name of the event. Below a
    // specific tag such as BIRT, TYPE only describes the event further and goes to the descriptor.
    const bool generic = node.tagKey == Tag::EVEN || node.tagKey == Tag::FACT;
    const bool onFamily = type.kind == GedcomConclusionKind::FamilyEvent;
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        const quint64 tag = child.tagKey;
        const Context childContext {&here, &child};
        // GEDCOM 7 ordinances have no TYPE: we write their descriptor as _DESC there.
        if (tag == Tag::TYPE || (event.isLDS && tag == Tag::Vendor::DESC)) {
            QString text = keep(child.trimmedValue());
            if (const GedcomNode *phrase = child.firstChild(Tag::PHRASE))
                text = keep(phrase->trimmedValue());
            (generic ? event.customTypeName : event.editDetails().descriptor) = text;
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey != Tag::PHRASE)
                    notTaken(sub, childContext);
            }
        } else if (tag == Tag::DATE) {
            event.date = keep(child.trimmedValue());
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::PHRASE)
                    event.editDetails().datePhrase = keep(sub.trimmedValue());
                else if (sub.tagKey == Tag::TIME)
                    event.editDetails().time = keep(sub.trimmedValue());
                else
                    notTaken(sub, childContext);
            }
        } else if (tag == Tag::PLAC) {
            event.placeIndex = readPlace(child, here);
        } else if (takeAddressPart(
                       [&event]() -> GedcomAddress & { return event.editDetails().address; }, child, here)) {
        } else if (tag == Tag::AGNC) {
            event.editDetails().agency = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else if (tag == Tag::CAUS) {
            event.editDetails().cause = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else if (tag == Tag::RELI) {
            event.editDetails().religion = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else if (tag == Tag::AGE) {
            GedcomEventDetails &details = event.editDetails();
            readAge(child, here, details.age, details.agePhrase);
        } else if (onFamily && (tag == Tag::HUSB || tag == Tag::WIFE) && !child.isPointer()) {
            // In a family event, HUSB and WIFE without a pointer are just holders for an AGE line
            // below them, one per partner. With a pointer, or in an event of a person, they are
            // not read here.
            QString &age = tag == Tag::HUSB ? event.editDetails().husbandAge : event.editDetails().wifeAge;
            for (const GedcomNode &sub : child.children) {
                QString phrase;
                if (sub.tagKey == Tag::AGE)
                    readAge(sub, childContext, age, phrase);
                else
                    notTaken(sub, childContext);
            }
        } else if (tag == Tag::RESN) {
            // Of the two flags only the private one reaches the event; the lock is read into a
            // local and goes no further.
            bool locked = false;
            readRestriction(child, here, event.isPrivate, locked);
        } else if (tag == Tag::Vendor::PRIV) {
            event.isPrivate = true;
            takeNoChildren(child, here);
        } else if (Tag::isNote(tag)) {
            if (auto note = readNoteLink(child, here))
                event.notes.append(std::move(*note));
        } else if (tag == Tag::SOUR) {
            appendCitation(event.citations, child, here);
        } else if (tag == Tag::OBJE) {
            if (auto link = readMediaLink(child, here))
                event.media.append(std::move(*link));
        } else if (tag == Tag::ASSO) {
            if (auto associate = readAssociate(child, here))
                event.associates.append(std::move(*associate));
        } else if (tag == Tag::FAMC && child.isPointer()
            && isOneOf(node.tagKey, {Tag::BIRT, Tag::CHR, Tag::ADOP, Tag::SLGC})) {
            // The family is stored only if the link passes the check, but the lines below are gone
            // through either way. ADOP below it, which tells who adopted, counts only inside an
            // adoption event.
            if (checkPointer(child, here, {Tag::FAM}))
                event.editDetails().familyXref = child.pointer.toString();
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::ADOP && node.tagKey == Tag::ADOP) {
                    event.editDetails().adoptedBy = sub.trimmedValue().toString().toUpper();
                    takeNoChildren(sub, childContext);
                } else {
                    notTaken(sub, childContext);
                }
            }
        } else if (event.isLDS && tag == Tag::TEMP) {
            event.editDetails().templeCode = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else if (event.isLDS && tag == Tag::STAT) {
            // Status is a code, so it is held in upper case, and "completed" and "COMPLETED"
            // become the same. Roles and adoptedBy are treated alike.
            event.editDetails().ldsStatus = child.trimmedValue().toString().toUpper();
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::DATE)
                    event.editDetails().ldsStatusDate = keep(sub.trimmedValue());
                else
                    notTaken(sub, childContext);
            }
        } else if (Tag::isUniqueId(tag)) {
            event.uid = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else {
            notTaken(child, here);
        }
    }
    // Read here, where large files are read on several threads, rather than when writing.
    if (!event.date.isEmpty())
        event.dateRead = DateParser::dateFromString(event.date);
    // Tells a date that is there but not understood from no date at all: both leave dateRead
    // invalid, but only the first sets this flag.
    event.dateUnreadable = !event.date.isEmpty() && !event.dateRead.isValid();
}

// The age is overwritten even when the line is empty; the phrase is touched only if a PHRASE line
// is there, so the caller's earlier value otherwise remains.
void GedcomInterpretation::readAge(
    const GedcomNode &node, const Context &parent, QString &age, QString &phrase)
{
    age = keep(node.trimmedValue());
    const Context here {&parent, &node};
    for (const GedcomNode &sub : node.children) {
        if (sub.tagKey == Tag::PHRASE)
            phrase = keep(sub.trimmedValue());
        else
            notTaken(sub, here);
    }
}

// For callers that have the address at hand; it wraps it in a function that just returns it.
bool GedcomInterpretation::takeAddressPart(
    GedcomAddress &address, const GedcomNode &node, const Context &parent)
{
    return takeAddressPart([&address]() -> GedcomAddress & { return address; }, node, parent);
}

// Takes a function rather than an address so that the address is asked for only when there is
// something to store. readEvent() offers child lines of many kinds here, and its editDetails()
// must not run for one that turns out to be no address part. Returns whether the tag was an
// address part, even if its value was empty.
template<class AddressOf>
bool GedcomInterpretation::takeAddressPart(
    const AddressOf &addressOf, const GedcomNode &node, const Context &parent)
{
    const quint64 tag = node.tagKey;
    if (tag == Tag::ADDR) {
        GedcomAddress &address = addressOf();
        // The full address is kept untrimmed, unlike the single parts below, which are trimmed.
        address.text = keep(node.value);
        const Context here {&parent, &node};
        for (const GedcomNode &part : node.children) {
            const QString v = keep(part.trimmedValue());
            if (part.tagKey == Tag::ADR1)
                address.line1 = v;
            else if (part.tagKey == Tag::ADR2)
                address.line2 = v;
            else if (part.tagKey == Tag::ADR3)
                address.line3 = v;
            else if (part.tagKey == Tag::CITY)
                address.city = v;
            else if (part.tagKey == Tag::STAE)
                address.state = v;
            else if (part.tagKey == Tag::POST)
                address.postalCode = v;
            else if (part.tagKey == Tag::CTRY)
                address.country = v;
            else {
                notTaken(part, here);
                // The refused part has been reported already, and that issue stands for the lines
                // below it too. Going on to takeNoChildren() would deal with them a second time.
                continue;
            }
            takeNoChildren(part, here);
        }
        return true;
    }
    // A pointer to the member, so the list can be chosen before there is an address. If it is
    // still null after the tests, the tag belongs to something else.
    QStringList GedcomAddress::*list = nullptr;
    if (tag == Tag::PHON)
        list = &GedcomAddress::phones;
    else if (Tag::isEmail(tag))
        list = &GedcomAddress::emails;
    else if (tag == Tag::FAX)
        list = &GedcomAddress::faxes;
    else if (Tag::isWebPage(tag))
        list = &GedcomAddress::webPages;
    if (!list)
        return false;
    const QString v = keep(node.trimmedValue());
    if (!v.isEmpty())
        (addressOf().*list).append(v);
    takeNoChildren(node, parent);
    return true;
}

// Handles both forms of a note. A pointer gives the reference plus a copy of the record's text,
// type and language, so users of the link need not look up the record; a note written in place
// gives its own text and no reference.
std::optional<GedcomNoteLink> GedcomInterpretation::readNoteLink(
    const GedcomNode &node, const Context &parent)
{
    const Context here {&parent, &node};
    GedcomNoteLink link;
    link.line = node.line;
    if (node.isPointer() || node.isVoidPointer) {
        const RecordRef *note = pointedRecord(node, parent, {Tag::NOTE, Tag::SNOTE});
        if (!note)
            return std::nullopt; // the issue covers the lines below as well
        const GedcomNode *record = note->node;
        link.noteXref = keepXref(*note, node);
        link.text = keep(record->value);
        link.mimeType = keep(record->childValue(Tag::MIME).trimmed());
        link.language = keep(record->childValue(Tag::LANG).trimmed());
        for (const GedcomNode &child : node.children)
            notTaken(child, here);
        return link;
    }
    link.text = keep(node.value);
    for (const GedcomNode &child : node.children) {
        if (child.tagKey == Tag::MIME)
            link.mimeType = keep(child.trimmedValue());
        else if (child.tagKey == Tag::LANG)
            link.language = keep(child.trimmedValue());
        else
            notTaken(child, here); // notes of the model carry no citations or translations
    }
    // A note in place with nothing but white space is dropped. The pointer branch has returned
    // before this, so a link to an empty note record is kept.
    if (gedcomTrimmed(link.text).isEmpty())
        return std::nullopt;
    return link;
}

// Accepts whole numbers from 0 to 3 and sets the number and the quality derived from it together,
// so the two agree. Other values are reported and leave both as they were.
void GedcomInterpretation::readQuality(
    GedcomCitation &citation, const GedcomNode &node, const Context &parent)
{
    bool ok = false;
    const int quay = node.trimmedValue().toInt(&ok);
    if (ok && quay >= 0 && quay <= 3) {
        citation.quay = quay;
        citation.quality = GedcomCitation::qualityForQuay(quay);
    } else {
        invalidValue(node, parent);
    }
    takeNoChildren(node, parent);
}

// Joins texts with a line break between them and none at either end: "a", "" and "b" give "a\nb",
// as an empty line adds nothing. A citation may have several TEXT lines, directly or below DATA,
// and all are gathered this way.
void GedcomInterpretation::appendLine(QString &text, QStringView line)
{
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += line;
}

// Counts a level on the interpretation's own counter, held by reference, so nested readers add to
// the same number. It is raised before the comparison: a level equal to maximumNesting is still
// allowed, the next one is reported. The constructor cannot stop the caller, who has to ask
// tooDeep() and return.
GedcomInterpretation::NestingLevel::NestingLevel(
    GedcomInterpretation &interpretation, const GedcomNode &node, const Context &parent)
    : m_nesting(interpretation.m_nesting)
{
    if (++m_nesting > maximumNesting) {
        m_tooDeep = true;
        interpretation.report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::NestedTooDeeply, node, &parent,
            {QString::number(maximumNesting)});
    }
}

// The new element is filled in place through a reference into the list. Nothing called on the way
// may append to this same list, as growing it could move the element. If the reading fails, the
// element at the end is the unfinished one and is taken off again.
void GedcomInterpretation::appendCitation(
    QList<GedcomCitation> &citations, const GedcomNode &node, const Context &parent)
{
    // Read where it stays: a citation is large, and it was moved twice on its way in.
    if (!readCitation(citations.emplace_back(), node, parent))
        citations.removeLast();
}

// False means that there is no citation to keep: nested too deeply, a void pointer, a source that
// cannot be resolved, or an empty line with nothing below. The citation may be partly filled by
// then, so the caller has to discard it.
bool GedcomInterpretation::readCitation(
    GedcomCitation &citation, const GedcomNode &node, const Context &parent)
{
    // Needs a name and the scope of the whole method: the level has to last while the notes and
    // media below are read.
    const NestingLevel level(*this, node, parent);
    if (level.tooDeep())
        return false;
    citation.line = node.line;
    const Context here {&parent, &node};
    if (node.isVoidPointer) {
        takeNoChildren(node, parent);
        return false;
    }
    const bool inlineSource = !node.isPointer();
    if (!inlineSource) {
        const RecordRef *source = pointedRecord(node, parent, {Tag::SOUR});
        if (!source)
            return false;
        citation.sourceXref = keepXref(*source, node);
        citation.sourceIndex = source->sourceIndex;
    } else {
        // Without this, a bare SOUR line would add a source with neither title nor content to the
        // data.
        if (node.trimmedValue().isEmpty() && node.children.empty())
            return false;
        // A 5.5 source written in place: its text is the source's title; TEXT, notes and
        // quality belong to this citation.
        GedcomSource source;
        source.xref = generatedXref(QStringLiteral("S"), m_inlineSources);
        source.line = node.line;
        source.title = keep(node.trimmedValue());
        source.isInline = true;
        citation.sourceXref = source.xref;
        // The index is taken before the source is added: with 4 sources present, the new one gets
        // index 4, its position after push_back(). The reference is copied to the citation and the
        // map first, since the source is moved from in the next step.
        m_data.sourceIndex.insert(source.xref, int(m_data.sources.size()));
        m_data.sources.push_back(std::move(source));
    }
    for (const GedcomNode &child : node.children) {
        const quint64 tag = child.tagKey;
        const Context childContext {&here, &child};
        if (tag == Tag::PAGE) {
            citation.page = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else if (tag == Tag::QUAY) {
            readQuality(citation, child, here);
        } else if (tag == Tag::DATA) {
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::DATE) {
                    citation.dataDate = keep(sub.trimmedValue());
                    takeNoChildren(sub, childContext);
                } else if (sub.tagKey == Tag::TEXT) {
                    appendLine(citation.text, sub.value);
                    takeNoChildren(sub, childContext);
                } else if (Tag::isNote(sub.tagKey)) {
                    if (auto note = readNoteLink(sub, childContext))
                        citation.notes.append(std::move(*note));
                } else {
                    notTaken(sub, childContext);
                }
            }
        } else if (tag == Tag::TEXT) {
            appendLine(citation.text, child.value);
            takeNoChildren(child, here);
        } else if (tag == Tag::EVEN) {
            citation.eventType = keep(child.trimmedValue());
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::ROLE) {
                    citation.role = keep(sub.trimmedValue());
                    // As with types, the free wording in a PHRASE replaces the role's code.
                    if (const GedcomNode *phrase = sub.firstChild(Tag::PHRASE))
                        citation.role = keep(phrase->trimmedValue());
                } else if (sub.tagKey != Tag::PHRASE) {
                    notTaken(sub, childContext);
                }
            }
        } else if (Tag::isNote(tag)) {
            if (auto note = readNoteLink(child, here))
                citation.notes.append(std::move(*note));
        } else if (tag == Tag::OBJE) {
            if (auto link = readMediaLink(child, here))
                citation.media.append(std::move(*link));
        } else if (tag == Tag::Vendor::LINK || tag == Tag::WWW) {
            citation.webLink = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else {
            notTaken(child, here);
        }
    }
    // Lines that were refused below the citation have been reported one by one and do not cost the
    // citation itself.
    return true;
}

// The caller owns listed and has to pass the same set for all children of one family and an empty
// one for the next. A set left over from another family would count as filled and give wrong
// answers about duplicates.
void GedcomInterpretation::readChild(
    GedcomFamily &family, QSet<QString> &listed, const GedcomNode &node, const Context &parent)
{
    const RecordRef *person = checkLink(node, parent, {Tag::INDI});
    if (!person)
        return;
    GedcomChildLink link;
    link.personXref = keepXref(*person, node);
    link.personIndex = person->rank;
    // A family's few children are compared one by one; the set is made once they are many (a
    // family may have tens of thousands), where filling one for every family cost more.
    constexpr qsizetype kFewChildren = 16;
    bool seen = false;
    if (family.children.size() < kFewChildren) {
        for (const GedcomChildLink &earlier : family.children)
            seen = seen || earlier.personXref == link.personXref;
    } else {
        // Runs once per family, at the first child read when 16 are already stored: the set takes
        // those 16 and is then used for the lookup. From there on, each new child goes into both
        // the set and the list, so the two stay in step.
        if (listed.isEmpty()) {
            for (const GedcomChildLink &earlier : family.children)
                listed.insert(earlier.personXref);
        }
        seen = listed.contains(link.personXref);
        if (!seen)
            listed.insert(link.personXref);
    }
    // The first link wins; a repeated one is reported and its relation lines are not read.
    if (seen) {
        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::DuplicateLink, node, &parent, {link.personXref});
        return;
    }
    link.line = node.line;
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        if (Tag::isChildRelation(child.tagKey)) {
            // A negative type is an unknown word and is reported. Zero is valid but says nothing
            // definite, so the link's relation type stays as it is.
            const int type = Tag::childRelationTypeForPedigree(child.value);
            if (type < 0)
                invalidValue(child, here);
            else if (type > 0)
                link.relationType = type;
            takeNoChildren(child, here);
        } else {
            notTaken(child, here);
        }
    }
    family.children.append(std::move(link));
}
