/*
 * Writes the content of a database as sorted text lines, so that two databases can be compared as
 * string lists. modelContent() walks the persons, families, sources, media and to-dos and puts
 * each line together from small helpers. Several helpers take a container base class, so one
 * function serves persons, families and events alike. Linked objects are mostly written out in
 * place, while persons and families are named by their unique identifiers, so these have to be
 * equal on both sides for the lines to match.
 */
#include "tests/KinweaveCore/Gedcom/GedcomModelContent.h"

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace {

// Takes its own copy of the list because sort() works in place. It is for lists whose order does
// not count as content.
QString sorted(QStringList parts)
{
    parts.sort();
    return u'[' + parts.join(QStringLiteral(" | ")) + u']';
}

QString notesOf(const NoteContainer *container)
{
    QStringList texts;
    // Privacy is part of the text, so the same note made private gives a different line.
    for (Note *note : container->notes())
        texts.append(note->text() + (note->isPrivate() ? QStringLiteral(" (private)") : QString()));
    return sorted(texts);
}

QString sourceOf(const Source *source)
{
    if (!source)
        return QStringLiteral("?");
    // Empty fields keep their place between the separators, so a title that arrives as the author
    // shows up as a difference. Notes and media of the source are not included; they stand in its
    // own S line.
    QString text = QStringList({source->title(), source->author(), source->publication(),
                                   source->abbreviation(), source->date(), source->place(), source->agency(),
                                   source->referenceNumber(), source->referenceType(), source->text()})
                       .join(u'~');
    if (const SourceRepository *repository = source->sourceRepository())
        text += QStringLiteral(" repo=") + repository->name();
    return text;
}

QString citationsOf(const SourceContainer *container)
{
    QStringList parts;
    for (SourceRelation *relation : container->sourceRelations()) {
        // Each call to arg() fills the lowest markers left, so the three ratings appear after q=
        // in the order they are passed: source, information, evidence.
        parts.append(QStringLiteral("(%1 page=%2 q=%3/%4/%5 notes=%6)")
                         .arg(sourceOf(relation->source()), relation->page())
                         .arg(relation->qualitySource())
                         .arg(relation->qualityInformation())
                         .arg(relation->qualityEvidence())
                         .arg(notesOf(relation)));
    }
    return sorted(parts);
}

QString mediumOf(const BaseMedia *medium)
{
    // The entity name keeps two kinds of media with the same title apart. Only a MediaURL adds a
    // further field, its address.
    QString text = medium->entityName() + u':' + medium->title();
    if (auto *url = dynamic_cast<const MediaURL *>(medium))
        text += u':' + url->url();
    return text + QStringLiteral(" uid=") + medium->uniqueID() + QStringLiteral(" notes=") + notesOf(medium)
        + QStringLiteral(" citations=") + citationsOf(medium);
}

QString mediaOf(const MediaContainer *container)
{
    QStringList parts;
    for (BaseMedia *medium : container->allMedia())
        parts.append(mediumOf(medium));
    // Joined directly and not through sorted(), because the order of the media counts: the same
    // two media swapped give a different line.
    return u'[' + parts.join(QStringLiteral(" | ")) + u']'; // in their order
}

// Holds what the object kinds have in common. The text starts with a blank so that callers can add
// it straight after their own fields.
QString recordOf(const BaseObject *object)
{
    QStringList labels;
    for (Label *label : object->assignedLabels())
        labels.append(label->title() + u'/' + label->colorString());
    QStringList toDos;
    for (ToDo *toDo : object->allAssignedToDos()) {
        toDos.append(QStringLiteral("%1/%2/%3/%4/%5/%6")
                         .arg(toDo->title(), toDo->dueDate(), toDo->note())
                         .arg(toDo->status())
                         .arg(toDo->priority())
                         .arg(toDo->type()));
    }
    return QStringLiteral(" uid=%1 private=%2 bookmarked=%3 labels=%4 todos=%5")
        .arg(object->uniqueID())
        .arg(object->isPrivate())
        .arg(object->isBookmarked())
        .arg(sorted(labels), sorted(toDos));
}

QString placeOf(const Place *place)
{
    // No place gives an empty text, which differs from a place with empty fields, since that still
    // has its separators.
    if (!place)
        return QString();
    QString text =
        QStringList({place->place(), place->county(), place->state(), place->country()}).join(u'~');
    // Four decimals are compared: 51.23456 is written as 51.2346, so smaller differences from
    // rounding do not count.
    if (const Coordinate *c = place->coordinate())
        text += QStringLiteral(" at %1,%2").arg(c->latitude(), 0, 'f', 4).arg(c->longitude(), 0, 'f', 4);
    return text + QStringLiteral(" notes=") + notesOf(place) + QStringLiteral(" citations=")
        + citationsOf(place);
}

// A type of the user's own is known by its name: each database makes its own identifier for it.
QString typeOf(const ConclusionType *type)
{
    if (!type)
        return QString();
    if (type->identifier().contains(QLatin1String("_User_")))
        return type->localizedTypeNameStringForDisplay();
    // Other types are written with both identifier and display name, so a change in either one
    // shows.
    return type->identifier() + u' ' + type->localizedTypeNameStringForDisplay();
}

QString eventOf(const Event *event)
{
    // Works on the common Event class and so serves the events of persons and of families. A
    // missing type or place is left to typeOf() and placeOf(), which accept null.
    const ConclusionType *type = event->conclusionType();
    return QStringLiteral("%1 date=%2 place=%3 desc=%4 addr=%5 agency=%6 cause=%7 private=%8")
               .arg(typeOf(type), event->date(), placeOf(event->assignedPlace()), event->userDescription(),
                   event->address(), event->agency(), event->cause())
               .arg(event->isPrivate())
        + QStringLiteral(" uid=") + event->uniqueID() + QStringLiteral(" notes=") + notesOf(event)
        + QStringLiteral(" citations=") + citationsOf(event) + QStringLiteral(" media=") + mediaOf(event);
}

QString personLabel(const Person *person)
{
    // A family without one of its partners gets "-" in that place.
    return person ? person->uniqueID() : QStringLiteral("-");
}

QString associatesOf(const AssociateContainer *container)
{
    QStringList parts;
    for (AssociateRelation *relation : container->associateRelations())
        parts.append(personLabel(relation->associatedPerson()) + u'/' + QString::number(relation->type()));
    return sorted(parts);
}

} // namespace

QStringList modelContent(const ManagedObjectContext &context)
{
    QStringList lines;
    for (Person *p : context.allPersonsInContext()) {
        const QString me = QStringLiteral("P ") + p->uniqueID();
        // The calls to arg() belong to the literal right before them and not to the whole sum, so
        // the identifiers and record text added with + are never searched for markers.
        lines.append(me
            + QStringLiteral(" name=%1|%2|%3|%4|%5 married=%6 gender=%7 gedcomID=%8 refn=%9")
                  .arg(p->namePrefix(), p->firstName(), p->nameMiddle(), p->lastName(), p->nameSuffix(),
                      p->marriedName())
                  .arg(p->gender())
                  .arg(p->gedcomID(), p->referenceNumberID())
            + QStringLiteral(" afn=") + p->ancestralFileNumberID() + QStringLiteral(" fs=")
            + p->familySearchID() + recordOf(p));
        for (AdditionalName *n : p->additionalNames()) {
            lines.append(me
                + QStringLiteral(" also %1 %2|%3|%4|%5")
                      .arg(n->type())
                      .arg(n->namePrefix(), n->firstName(), n->lastName(), n->nameSuffix()));
        }
        for (PersonEvent *e : p->events())
            lines.append(me + QStringLiteral(" event ") + eventOf(e));
        // Facts are compared by type, value, privacy and what is attached to them. Their unique
        // identifiers are left out, unlike those of events.
        for (PersonFact *f : p->facts()) {
            const ConclusionType *type = f->conclusionType();
            lines.append(me
                + QStringLiteral(" fact %1 value=%2 private=%3 notes=%4 citations=%5 media=%6")
                      .arg(typeOf(type), f->value())
                      .arg(f->isPrivate())
                      .arg(notesOf(f), citationsOf(f), mediaOf(f)));
        }
        for (ChildRelation *r : p->childRelations()) {
            const Family *f = r->family();
            // A relation without a family still gives a line, with the identifier left empty.
            lines.append(me + QStringLiteral(" child of ") + (f ? f->uniqueID() : QString()) + u' '
                + QString::number(r->type()));
        }
        lines.append(me + QStringLiteral(" associates=") + associatesOf(p));
        lines.append(me + QStringLiteral(" notes=") + notesOf(p));
        lines.append(me + QStringLiteral(" citations=") + citationsOf(p));
        lines.append(me + QStringLiteral(" media=") + mediaOf(p));
    }
    for (Family *f : context.allFamiliesInContext()) {
        const QString me = QStringLiteral("F ") + f->uniqueID();
        // Children are not listed with the family; the "child of" lines of the persons carry that
        // link together with its type.
        lines.append(me + QStringLiteral(" man=") + personLabel(f->man()) + QStringLiteral(" woman=")
            + personLabel(f->woman()) + recordOf(f));
        for (FamilyEvent *e : f->events())
            lines.append(me + QStringLiteral(" event ") + eventOf(e));
        lines.append(me + QStringLiteral(" associates=") + associatesOf(f) + QStringLiteral(" notes=")
            + notesOf(f) + QStringLiteral(" citations=") + citationsOf(f) + QStringLiteral(" media=")
            + mediaOf(f));
    }
    // Lists the sources whether or not they are cited, so one that nothing refers to is compared
    // as well.
    for (Source *s : context.objectsOfEntityAs<Source>(QStringLiteral("Source"))) {
        lines.append(QStringLiteral("S ") + sourceOf(s) + QStringLiteral(" notes=") + notesOf(s)
            + QStringLiteral(" media=") + mediaOf(s) + recordOf(s));
    }
    for (ManagedObject *o : context.objectsOfEntity(QStringLiteral("BaseMedia"))) {
        // The context hands out plain ManagedObject pointers, so each is cast, and an object that
        // is not a BaseMedia is skipped.
        if (auto *medium = dynamic_cast<BaseMedia *>(o))
            lines.append(QStringLiteral("M ") + mediumOf(medium) + recordOf(medium));
    }
    // Only the title and the common record are written here; due date, note, status, priority and
    // type appear with the object the to-do is assigned to.
    for (ToDo *toDo : context.allToDosInContext())
        lines.append(QStringLiteral("T ") + toDo->title() + recordOf(toDo));
    // The final sort makes the order in which the context returns its objects irrelevant. The
    // first letter of each line keeps the kinds together.
    lines.sort();
    return lines;
}
