/*
 * Turns the top-level records of a GEDCOM document into the entries of m_data. The identifiers
 * must be indexed before the records are read, because links are looked up in that index and
 * made-up identifiers are checked against it. interpretRecord then hands a record to one reader by
 * its tag, and the reader settles the identifier, walks the child lines and passes what it cannot
 * place to notTaken. A chain of Context values on the stack carries the path of parent lines down
 * to the helpers. Counters for made-up identifiers, the header flag and the place form are kept in
 * the object and shared between records.
 */
#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

namespace Tag = GedcomTags;

namespace {

using Context = GedcomInterpretation::Context;

} // namespace

// Makes the identifier index in one walk and counts persons and families on the way, so that their
// lists can be sized before the first one is read.
void GedcomInterpretation::indexRecords()
{
    m_recordNodes.reserve(m_document->records.size());
    size_t persons = 0;
    size_t families = 0;
    for (const GedcomNode &record : m_document->records) {
        persons += record.tagKey == Tag::INDI;
        families += record.tagKey == Tag::FAM;
        // Nothing can point at a record without an identifier, so it is counted but not indexed.
        // recordXref makes an identifier for it when it is read.
        if (record.xref.isEmpty())
            continue;
        // emplace leaves an entry that is already there, so the first record with an identifier
        // owns it. The entry holds the record's address: m_document->records must not grow or move
        // while the index is in use.
        if (!m_recordNodes
                 .emplace(QStringView(record.xref), RecordRef {record.tagKey, record.tagText, &record})
                 .second) {
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::DuplicateXref, record, nullptr,
                {record.xref.toString(), record.tagString()});
            // Remembered by line, because the identifier alone would also match the first record,
            // which is kept.
            m_skippedRecords.insert(record.line);
        }
    }
    // The counts include records with a repeated identifier, so they are upper bounds: three INDI
    // records, one of them a duplicate, reserve room for three. interpretPerson and
    // interpretFamily hold references into these vectors while they fill an entry.
    m_data.persons.reserve(persons);
    m_data.families.reserve(families);
    m_data.personIndex.reserve(qsizetype(persons));
    m_data.familyIndex.reserve(qsizetype(families));
}

// Gives the identifier the record is stored under: its own, or a made one if it has none. A record
// is therefore never left out for lack of an identifier.
QString GedcomInterpretation::recordXref(const GedcomNode &record)
{
    if (!record.xref.isEmpty()) {
        // m_listedXref is set by interpretBuilt for the record being read and is null where the
        // list has no matching line. Returning that QString shares its text, where toString would
        // make another copy for each record.
        if (m_listedXref && gedcomSameText(*m_listedXref, record.xref))
            return *m_listedXref;
        return record.xref.toString();
    }
    // A Notice and not NotTaken: the record is still read, only under an identifier that is not in
    // the file.
    report(
        GedcomIssue::Kind::Notice, GedcomIssueKey::RecordWithoutXref, record, nullptr, {record.tagString()});
    return generatedXref(record.tagString(), m_generatedIds);
}

// Counts on until the index does not know the result. With prefix INDI, a counter at 0 and no
// suffix it tries #INDI1, and if the file uses that itself, #INDI2. The made identifier is not
// added to the index; the counter, changed for the caller, is what keeps two made ones apart.
QString GedcomInterpretation::generatedXref(const QString &prefix, int &counter) const
{
    QString xref;
    do {
        // The suffix separates interpretations that count on their own: a chunk reader with the
        // suffix ~3 makes #INDI1~3, which cannot meet the #INDI1 of the first chunk.
        xref = u'#' + prefix + QString::number(++counter) + m_idSuffix;
    } while (recordNodes().find(xref) != recordNodes().end());
    return xref;
}

// Chooses the reader by tag. A second HEAD fails the m_seenHeader test and runs on to the
// reporting branches, so it cannot overwrite the header already read. The last two branches differ
// only in the message: one for tags that are vendor-made or not standard, one for standard tags
// that have no reader as a record.
void GedcomInterpretation::interpretRecord(const GedcomNode &record)
{
    const quint64 tag = record.tagKey;
    if (tag == Tag::INDI)
        interpretPerson(record);
    else if (tag == Tag::FAM)
        interpretFamily(record);
    else if (tag == Tag::SOUR)
        interpretSource(record);
    else if (tag == Tag::REPO)
        interpretRepository(record);
    else if (Tag::isNote(tag))
        interpretNoteRecord(record);
    else if (tag == Tag::OBJE)
        interpretMediaRecord(record);
    else if (tag == Tag::SUBM)
        interpretSubmitter(record);
    else if (tag == Tag::HEAD && !m_seenHeader)
        interpretHeader(record);
    else if (tag == Tag::TRLR)
        takeNoChildren(record, Context {nullptr, &record});
    else if (Tag::isVendor(record.tag) || !Tag::isStandard(record.tagKey))
        reportRecordNotTaken(record, GedcomIssueKey::UnknownRecord, GedcomIssueKey::UnknownRecordWithoutXref);
    else
        reportRecordNotTaken(
            record, GedcomIssueKey::RecordNotTaken, GedcomIssueKey::RecordWithoutXrefNotTaken);
}

// The two keys take different arguments: the first is filled with identifier and tag, the second
// with the tag alone. A new caller must pass them in this order.
void GedcomInterpretation::reportRecordNotTaken(
    const GedcomNode &record, const char *key, const char *keyWithoutXref)
{
    if (record.xref.isEmpty())
        report(GedcomIssue::Kind::NotTaken, keyWithoutXref, record, nullptr, {record.tagString()});
    else
        report(
            GedcomIssue::Kind::NotTaken, key, record, nullptr, {record.xref.toString(), record.tagString()});
}

// Fills m_data.header. Most simple values are assigned, not collected, so where a line such as
// DATE or LANG is repeated the last one stands.
void GedcomInterpretation::interpretHeader(const GedcomNode &record)
{
    m_seenHeader = true;
    GedcomHeader &header = m_data.header;
    const Context context {nullptr, &record};
    for (const GedcomNode &child : record.children) {
        const quint64 tag = child.tagKey;
        // Used as the parent when a line below this child is reported, while the child itself is
        // reported against context. Each Context points to the one above it on the stack, so none
        // may be kept after its loop step.
        const Context here {&context, &child};
        if (tag == Tag::SOUR) {
            header.sourceSystem = keep(child.trimmedValue());
            for (const GedcomNode &sub : child.children) {
                const Context subContext {&here, &sub};
                if (sub.tagKey == Tag::VERS) {
                    header.sourceVersion = keep(sub.trimmedValue());
                } else if (sub.tagKey == Tag::NAME) {
                    header.sourceName = keep(sub.trimmedValue());
                } else if (sub.tagKey == Tag::CORP) {
                    header.sourceCorporation = keep(sub.trimmedValue());
                    for (const GedcomNode &corp : sub.children) {
                        if (!takeAddressPart(header.sourceCorporationAddress, corp, subContext))
                            notTaken(corp, subContext);
                    }
                } else if (sub.tagKey == Tag::DATA) {
                    header.sourceDataName = keep(sub.trimmedValue());
                    for (const GedcomNode &data : sub.children) {
                        if (data.tagKey == Tag::DATE)
                            header.sourceDataDate = keep(data.trimmedValue());
                        else if (data.tagKey == Tag::COPR)
                            header.sourceDataCopyright = keep(data.value);
                        else
                            notTaken(data, subContext);
                    }
                } else {
                    notTaken(sub, here);
                }
            }
        } else if (tag == Tag::DEST) {
            header.destination = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (tag == Tag::DATE) {
            header.date = keep(child.trimmedValue());
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::TIME)
                    header.time = keep(sub.trimmedValue());
                else
                    notTaken(sub, here);
            }
        } else if (tag == Tag::SUBM) {
            // The identifier is stored only if checkPointer accepts the target as a SUBM record;
            // otherwise submitterXref keeps what it had.
            if (child.isPointer() && checkPointer(child, context, {Tag::SUBM}))
                header.submitterXref = child.pointer.toString();
            takeNoChildren(child, context);
        } else if (tag == Tag::FILE) {
            header.fileName = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (tag == Tag::COPR) {
            header.copyright = keep(child.value);
            takeNoChildren(child, context);
        } else if (tag == Tag::GEDC) {
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::VERS) {
                    header.gedcomVersion = keep(sub.trimmedValue());
                    takeNoChildren(sub, here);
                } else if (sub.tagKey == Tag::FORM) {
                    header.gedcomForm = keep(sub.trimmedValue());
                    const Context formContext {&here, &sub};
                    for (const GedcomNode &form : sub.children) {
                        // A VERS below FORM is passed over without a report and without being
                        // stored. The same holds for VERS below CHAR.
                        if (form.tagKey != Tag::VERS)
                            notTaken(form, formContext);
                    }
                } else {
                    notTaken(sub, here);
                }
            }
        } else if (tag == Tag::CHAR) {
            header.charset = keep(child.trimmedValue());
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey != Tag::VERS)
                    notTaken(sub, here);
            }
        } else if (tag == Tag::LANG) {
            header.language = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (tag == Tag::PLAC) {
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::FORM) {
                    header.placeForm = splitForm(sub.value.toString());
                    takeNoChildren(sub, here);
                } else {
                    notTaken(sub, here);
                }
            }
        } else if (tag == Tag::NOTE) {
            header.note = keep(child.value);
            takeNoChildren(child, context);
        } else if (tag == Tag::SCHMA) {
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::TAG) {
                    const QString value = keep(sub.trimmedValue());
                    // Splits at the first space: for "_X  abc" space is 2, the key is "_X" and the
                    // rest is trimmed to "abc". A value without a space gives -1 and is reported
                    // as invalid.
                    const qsizetype space = value.indexOf(u' ');
                    if (space > 0)
                        header.schema.insert(value.left(space), value.mid(space + 1).trimmed());
                    else
                        invalidValue(sub, here);
                } else {
                    notTaken(sub, here);
                }
            }
        } else {
            notTaken(child, context);
        }
    }
    // Copied after the walk, so it does not matter where in the header the PLAC line stands.
    m_placeForm = header.placeForm;
}

// Walks the children twice: first to count events and facts, then to read them. In the second walk
// the order of the tests matters, since a line goes to the first branch that takes it: takeCommon
// is asked before the event types, and notTaken gets only what is left over.
void GedcomInterpretation::interpretPerson(const GedcomNode &record)
{
    // Built in place: the vector was reserved for every INDI record, so it does not move.
    GedcomPerson &person = m_personSlots ? m_personSlots[m_personsMade++] : m_data.persons.emplace_back();
    person.xref = recordXref(record);
    person.line = record.line;
    const Context context {nullptr, &record};
    // The events and facts are read where they stay: their lists are made at their size first
    // (at most one event for each line of an event's tag), not grown nor moved into.
    {
        qsizetype events = 0;
        qsizetype facts = 0;
        for (const GedcomNode &child : record.children) {
            // The argument false asks for the types of persons; interpretFamily passes true for
            // those of families.
            if (const GedcomEventType *type = GedcomEventTypes::typeForTagKey(child.tagKey, false))
                ++(type->kind == GedcomConclusionKind::PersonFact ? facts : events);
        }
        if (events > 0)
            person.events.reserve(events);
        if (facts > 0)
            person.facts.reserve(facts);
    }
    bool hasName = false;
    // Held back until the children are read, then filed in m_primaryPhotos under the person's
    // identifier. When a chunk is joined, joinPersons uses that entry to mark the medium as
    // primary. Of several accepted lines the last counts.
    QString photoXref;
    for (const GedcomNode &child : record.children) {
        const quint64 tag = child.tagKey;
        if (tag == Tag::NAME) {
            // One NAME line can give more than one name. If the first line gives N1 with an extra
            // E1 and the second gives N2, person.name is N1 and additionalNames is E1, N2, in file
            // order.
            QList<GedcomName> extra;
            GedcomName name = readName(child, context, extra);
            // A flag and not a test for an empty name: the first NAME line takes the main place
            // even when it has no text.
            if (!hasName) {
                hasName = true;
                person.name = std::move(name);
            } else {
                name.additionalNameType = GedcomName::additionalNameTypeForText(name.typeText);
                person.additionalNames.append(std::move(name));
            }
            person.additionalNames.append(extra);
        } else if (tag == Tag::SEX) {
            readGender(person, child, context);
        } else if (takeCommon(person, child, context)) {
        } else if (const GedcomEventType *type = GedcomEventTypes::typeForTagKey(tag, false)) {
            // Asked before an entry is added, so that a denied event leaves no empty entry in the
            // list. The room reserved for it simply stays unused.
            if (saysEventDidNotHappen(child, *type, context))
                continue;
            // The kind picks the list by the same rule as the counting walk above. The two must
            // stay alike, or the reserved sizes no longer fit.
            auto &list = type->kind == GedcomConclusionKind::PersonFact ? person.facts : person.events;
            readEvent(list.emplace_back(), child, *type, context);
        } else if (tag == Tag::FAMC || tag == Tag::FAMS) {
            readPersonFamilyLink(person, child, context);
        } else if (tag == Tag::ASSO) {
            if (auto associate = readAssociate(child, context))
                person.associates.append(std::move(*associate));
        } else if (tag == Tag::ALIA && !child.isPointer() && !child.trimmedValue().isEmpty()) {
            // Some programs write another name here instead of a pointer to another record.
            GedcomName alias = nameFromText(keep(child.value));
            // Only an ALIA with text arrives here. One that is a pointer or is empty goes on to
            // the later branches.
            alias.line = child.line;
            alias.typeText = Tag::ALIA.toString();
            alias.additionalNameType = 6;
            person.additionalNames.append(alias);
            takeNoChildren(child, context);
        } else if (tag == Tag::AFN) {
            takeFirst(person.ancestralFileNumber, child, context);
        } else if (Tag::isFamilySearchId(tag)) {
            takeFirst(person.familySearchId, child, context);
        } else if (tag == Tag::Vendor::PHOTO && child.isPointer()) {
            if (checkPointer(child, context, {Tag::OBJE}))
                photoXref = child.pointer.toString();
            takeNoChildren(child, context);
        } else {
            notTaken(child, context);
        }
    }
    // A fallback that needs the whole record read first: an identifier from a line of its own
    // wins, and only without one is the first external identifier whose type contains the word, in
    // any letter case, taken instead.
    if (person.familySearchId.isEmpty()) {
        for (const GedcomReferenceNumber &id : person.externalIds) {
            if (id.type.contains(QLatin1String("familysearch"), Qt::CaseInsensitive)) {
                person.familySearchId = id.number;
                break;
            }
        }
    }
    if (!photoXref.isEmpty())
        m_primaryPhotos.insert(person.xref, photoXref);
    // With m_main set, the position in this list counts only the persons of one chunk and would be
    // wrong for the whole file. runStream makes the index itself from the joined links.
    if (!m_main)
        m_data.personIndex.insert(person.xref, int(m_data.persons.size()) - 1);
}

// A negative result means the text is not a known value: it is reported and person.gender stays as
// it was, so an invalid second SEX line does not undo a valid first one.
void GedcomInterpretation::readGender(GedcomPerson &person, const GedcomNode &node, const Context &context)
{
    const int gender = Tag::genderForSex(node.value);
    if (gender >= 0)
        person.gender = gender;
    else
        invalidValue(node, context);
    takeNoChildren(node, context);
}

// Links to partners are looked up in the identifier index, which gives the identifier to store and
// the person's rank together. As with persons, the entry is filled in place, either in a prepared
// slot or at the end of the reserved list.
void GedcomInterpretation::interpretFamily(const GedcomNode &record)
{
    GedcomFamily &family = m_familySlots ? m_familySlots[m_familiesMade++] : m_data.families.emplace_back();
    family.xref = recordXref(record);
    family.line = record.line;
    const Context context {nullptr, &record};
    // The children's list is made at its size (at most one child for each CHIL line), not grown
    // child by child.
    qsizetype children = 0;
    for (const GedcomNode &child : record.children)
        children += child.tagKey == Tag::CHIL;
    if (children > 0)
        family.children.reserve(children);
    // Lives for one family and is handed to each readChild call, so what one CHIL line leaves in
    // it is seen by the next.
    QSet<QString> childXrefs;
    for (const GedcomNode &child : record.children) {
        const quint64 tag = child.tagKey;
        if ((tag == Tag::HUSB || tag == Tag::WIFE) && (child.isPointer() || child.isVoidPointer)) {
            // HUSB and WIFE share this path and differ only in the fields they fill. A line with
            // plain text instead of a pointer does not get here.
            QString &partner = tag == Tag::HUSB ? family.husbandXref : family.wifeXref;
            if (const RecordRef *person = pointedRecord(child, context, {Tag::INDI})) {
                // The first partner of each kind stays. A second HUSB line that names a person is
                // reported with its pointer and does not replace the first.
                if (partner.isEmpty()) {
                    // Where indexStream made the index, rank is the person's place among the INDI
                    // records, from 0 and without skipped duplicates: the third person has rank 2.
                    // Identifier and index must be set together, as they name the same person.
                    partner = keepXref(*person, child);
                    (tag == Tag::HUSB ? family.husbandIndex : family.wifeIndex) = person->rank;
                    takeNoChildren(child, context);
                } else {
                    report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::ExtraPartner, child, &context,
                        {child.pointer.toString()});
                }
            }
        } else if (tag == Tag::CHIL) {
            readChild(family, childXrefs, child, context);
        } else if (takeCommon(family, child, context)) {
        } else if (tag == Tag::FACT) {
            // Looked up once and then dereferenced without a test, so the table of family event
            // types must keep an entry for EVEN.
            static const GedcomEventType *generic = GedcomEventTypes::typeForTagKey(Tag::EVEN, true);
            GedcomEvent &event = family.events.emplace_back();
            readEvent(event, child, *generic, context);
            // Set after readEvent, which was given the generic EVEN type, so that the event
            // carries the tag of its own line.
            event.tag = child.tagString();
        } else if (const GedcomEventType *type = GedcomEventTypes::typeForTagKey(tag, true)) {
            if (!saysEventDidNotHappen(child, *type, context))
                readEvent(family.events.emplace_back(), child, *type, context);
        } else if (tag == Tag::ASSO) {
            if (auto associate = readAssociate(child, context))
                family.associates.append(std::move(*associate));
        } else {
            notTaken(child, context);
        }
    }
    if (!m_main)
        m_data.familyIndex.insert(family.xref, int(m_data.families.size()) - 1);
}

// Builds the source apart and moves it into the list at the end. Events, dates and places are
// gathered in lists first, because a DATA line can hold several EVEN lines, each with its own
// dates and places.
void GedcomInterpretation::interpretSource(const GedcomNode &record)
{
    GedcomSource source;
    source.xref = recordXref(record);
    source.line = record.line;
    const Context context {nullptr, &record};
    QStringList events;
    QStringList dates;
    QStringList places;
    for (const GedcomNode &child : record.children) {
        const quint64 tag = child.tagKey;
        const Context here {&context, &child};
        if (tag == Tag::TITL) {
            source.title = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (tag == Tag::AUTH) {
            source.author = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (tag == Tag::PUBL) {
            source.publication = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (tag == Tag::ABBR) {
            source.abbreviation = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (tag == Tag::TEXT) {
            // TEXT lines add up, one below the other, while a repeated TITL, AUTH, PUBL or ABBR
            // replaces the value before it.
            appendLine(source.text, child.value);
            takeNoChildren(child, context);
        } else if (tag == Tag::DATA) {
            for (const GedcomNode &sub : child.children) {
                const Context subContext {&here, &sub};
                if (sub.tagKey == Tag::EVEN) {
                    if (!sub.trimmedValue().isEmpty())
                        events.append(keep(sub.trimmedValue()));
                    for (const GedcomNode &detail : sub.children) {
                        if (detail.tagKey == Tag::DATE)
                            dates.append(keep(detail.trimmedValue()));
                        else if (detail.tagKey == Tag::PLAC)
                            places.append(keep(detail.trimmedValue()));
                        else
                            notTaken(detail, subContext);
                        // An unknown detail was already given to notTaken above, so only a DATE or
                        // PLAC that was taken has its children checked here.
                        if (detail.tagKey == Tag::DATE || detail.tagKey == Tag::PLAC)
                            takeNoChildren(detail, subContext);
                    }
                } else if (sub.tagKey == Tag::AGNC) {
                    source.agency = keep(sub.trimmedValue());
                    takeNoChildren(sub, here);
                } else if (Tag::isNote(sub.tagKey)) {
                    if (auto note = readNoteLink(sub, here))
                        source.notes.append(std::move(*note));
                } else {
                    notTaken(sub, here);
                }
            }
        } else if (tag == Tag::REPO) {
            readSourceRepository(source, child, context);
        } else if (tag == Tag::SOUR) {
            // Tested before takeCommon, so that a SOUR line never reaches it.
            notTaken(child, context); // a source cites nothing in the model
        } else if (!takeCommon(source, child, context)) {
            notTaken(child, context);
        }
    }
    // Empty entries and repeats go before the joining: "1850", "", "1850", "1900" becomes "1850;
    // 1900". Event lists skip only empty values, when they are gathered, so a repeated one is
    // kept.
    dates.removeAll(QString());
    places.removeAll(QString());
    dates.removeDuplicates();
    places.removeDuplicates();
    source.recordedEvents = events.join(QStringLiteral("; "));
    source.date = dates.join(QStringLiteral("; "));
    source.place = places.join(QStringLiteral("; "));
    // The index entry comes before the move for two reasons: size() is still the position the
    // source will get, 4 when four are stored, and source.xref still holds its text. The other
    // record readers that keep an index follow the same order.
    m_data.sourceIndex.insert(source.xref, int(m_data.sources.size()));
    m_data.sources.push_back(std::move(source));
}

// Takes a REPO line in two forms, a pointer to a record or a name written in place. The call
// number and notes below it are read in both cases, even when the pointer leads to no repository.
// In that case repositoryXref stays empty and a later REPO line can still fill it.
void GedcomInterpretation::readSourceRepository(
    GedcomSource &source, const GedcomNode &node, const Context &parent)
{
    if (!source.repositoryXref.isEmpty()) {
        notTaken(node, parent); // the model keeps one repository per source
        return;
    }
    if (node.isPointer() || node.isVoidPointer) {
        if (const RecordRef *repository = pointedRecord(node, parent, {Tag::REPO}))
            source.repositoryXref = keepXref(*repository, node);
    } else if (!node.trimmedValue().isEmpty()) {
        // A name written in place becomes a repository of its own, numbered by a separate counter,
        // so the first is #R1 plus the suffix, if that is free. Two sources with the same name
        // text get two repositories.
        GedcomRepository repository;
        repository.xref = generatedXref(QStringLiteral("R"), m_inlineRepositories);
        repository.line = node.line;
        repository.name = keep(node.trimmedValue());
        source.repositoryXref = repository.xref;
        m_data.repositoryIndex.insert(repository.xref, int(m_data.repositories.size()));
        m_data.repositories.push_back(std::move(repository));
    }
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        const Context childContext {&here, &child};
        if (child.tagKey == Tag::CALN) {
            source.callNumber = keep(child.trimmedValue());
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::MEDI) {
                    source.callNumberMedium = keep(sub.trimmedValue());
                    // A PHRASE below MEDI replaces the medium's own value, so the free wording is
                    // kept where both are present.
                    if (const GedcomNode *phrase = sub.firstChild(Tag::PHRASE))
                        source.callNumberMedium = keep(phrase->trimmedValue());
                } else {
                    notTaken(sub, childContext);
                }
            }
        } else if (Tag::isNote(child.tagKey)) {
            // A note on where the source is kept: the model has no place for it but the source.
            if (auto note = readNoteLink(child, here))
                source.notes.append(std::move(*note));
        } else {
            notTaken(child, here);
        }
    }
}

void GedcomInterpretation::interpretRepository(const GedcomNode &record)
{
    GedcomRepository repository;
    repository.xref = recordXref(record);
    repository.line = record.line;
    const Context context {nullptr, &record};
    for (const GedcomNode &child : record.children) {
        if (child.tagKey == Tag::NAME) {
            repository.name = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (takeAddressPart(repository.address, child, context)) {
        } else if (child.tagKey == Tag::SOUR || child.tagKey == Tag::OBJE) {
            // Refused before takeCommon is asked, so a repository gets neither citations nor media
            // from these lines.
            notTaken(child, context);
        } else if (!takeCommon(repository, child, context)) {
            notTaken(child, context);
        }
    }
    m_data.repositoryIndex.insert(repository.xref, int(m_data.repositories.size()));
    m_data.repositories.push_back(std::move(repository));
}

// The text is the value of the record line itself; the children only add details. runStream calls
// this for the note records after the other records except persons and families are merged.
void GedcomInterpretation::interpretNoteRecord(const GedcomNode &record)
{
    GedcomNote note;
    note.xref = recordXref(record);
    note.line = record.line;
    // Not trimmed, unlike the type and language below, so spaces at the ends of the text are kept.
    note.text = keep(record.value);
    note.isShared = record.tagKey == Tag::SNOTE;
    const Context context {nullptr, &record};
    for (const GedcomNode &child : record.children) {
        if (child.tagKey == Tag::MIME) {
            note.mimeType = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (child.tagKey == Tag::LANG) {
            note.language = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (!takeCommon(note, child, context, false)) {
            notTaken(child, context); // notes of the model carry no citations
        }
    }
    m_data.noteIndex.insert(note.xref, int(m_data.notes.size()));
    m_data.notes.push_back(std::move(note));
}

void GedcomInterpretation::interpretMediaRecord(const GedcomNode &record)
{
    GedcomMedia medium;
    medium.xref = recordXref(record);
    medium.line = record.line;
    const Context context {nullptr, &record};
    // Filled by takeMediaPart and used by finishMedium only after the last child, so the lines
    // that describe the file may come in any order.
    QString format;
    for (const GedcomNode &child : record.children) {
        // The call in the condition does the reading, which is why the branch is empty. A line it
        // takes is not offered to the tests below.
        if (takeMediaPart(medium, format, child, context)) {
        } else if (child.tagKey == Tag::OBJE) {
            notTaken(child, context); // a continued embedded object
        } else if (!takeCommon(medium, child, context)) {
            notTaken(child, context);
        }
    }
    finishMedium(medium, format);
    m_data.mediaIndex.insert(medium.xref, int(m_data.media.size()));
    m_data.media.push_back(std::move(medium));
}

// Submitters are stored in a list without an index by identifier. The header names its submitter
// through submitterXref.
void GedcomInterpretation::interpretSubmitter(const GedcomNode &record)
{
    GedcomSubmitter submitter;
    submitter.xref = recordXref(record);
    submitter.line = record.line;
    const Context context {nullptr, &record};
    for (const GedcomNode &child : record.children) {
        if (child.tagKey == Tag::NAME) {
            submitter.name = keep(child.trimmedValue());
            takeNoChildren(child, context);
        } else if (child.tagKey == Tag::LANG) {
            // Several LANG lines are all kept, in file order, where a repeated NAME replaces the
            // one before.
            submitter.languages.append(keep(child.trimmedValue()));
            takeNoChildren(child, context);
        } else if (takeAddressPart(submitter.address, child, context)) {
        } else if (child.tagKey == Tag::SOUR) {
            notTaken(child, context);
        } else if (!takeCommon(submitter, child, context)) {
            notTaken(child, context);
        }
    }
    m_data.submitters.push_back(std::move(submitter));
}
