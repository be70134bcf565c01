#pragma once

#include "KinweaveCore/Gedcom/GedcomTags.h"

#include <QString>
#include <QStringView>

#include <vector>

// The three kinds of conclusion types: person events, family events and person facts.
enum class GedcomConclusionKind { PersonEvent, FamilyEvent, PersonFact };

// A standard event or fact type: its stable identifier (the conclusion type's `identifier` in the
// model), the GEDCOM tag it is read from and written as, and whether it is an LDS ordinance.
struct GedcomEventType
{
    const char *identifier;
    GedcomTag tag;
    GedcomConclusionKind kind;
    bool isLDS;
    const char *englishName; // a default display name, for the model's type list
};

// The table of standard types. Identifiers follow "_PersonEvent_X", "_FamilyEvent_X" and
// "_PersonFact_X"; an EVEN or FACT line names its own type in its TYPE line instead (the generic
// "_PersonEvent_Event", "_FamilyEvent_Event" and "_PersonFact_Fact" when it has none).
class GedcomEventTypes
{
public:
    static const std::vector<GedcomEventType> &standardTypes();
    // The type read from tag on a record of the kind: for persons the events are searched first,
    // then the facts. Null when the tag is no standard event or fact there.
    static const GedcomEventType *typeForTag(QStringView tag, bool onFamily);
    // The same by gedcomTagKey() of the tag.
    static const GedcomEventType *typeForTagKey(quint64 tagKey, bool onFamily);
    static const GedcomEventType *typeForIdentifier(QStringView identifier);
    // The type's identifier as text. For a type of the table it is one text made once and never
    // freed: its copies share it without a count, so that the threads reading a large file make
    // no text per event, and the importer knows the type by where its text is.
    static QString identifierText(const GedcomEventType &type);

    static constexpr char genericPersonEvent[] = "_PersonEvent_Event";
    static constexpr char genericFamilyEvent[] = "_FamilyEvent_Event";
    static constexpr char genericPersonFact[] = "_PersonFact_Fact";
};
