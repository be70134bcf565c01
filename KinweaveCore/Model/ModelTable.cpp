// The table of every entity of the program's databases: attributes with their types and defaults,
// relationships with their inverse and delete rule. The store's schema and key-value access both come
// from here; adding a key is one line.
#include "KinweaveCore/Model/EntityDescription.h"

using T = AttributeType;
using R = DeleteRule;

void ManagedObjectModel::defineTable()
{
    // Records -------------------------------------------------------------------------------------
    entityBuilder("BaseObject", "", true)
        .attr("creationDate", T::Date)
        .attr("changeDate", T::Date)
        .attr("isPrivate", T::Boolean, false)
        .attr("isBookmarked", T::Boolean, false)
        .attr("excludedPlausibilityAnalyzerClassNames", T::Data)
        .attr("researchAssistantMarks", T::Data)
        .toMany("labelRelations", "LabelRelation", "baseObject", R::Cascade)
        .toMany("toDoRelations", "ToDoRelation", "baseObject", R::Cascade)
        .toMany("bookReportGeneratorEntries", "BookBaseObjectReportGenerator", "baseObject", R::Nullify);

    // Starts a chain in which each level adds one kind of attachment: notes, then media, sources
    // and associates. An entity picks its abilities by the level it derives from; Person and
    // Family take the last and so get all four.
    entityBuilder("NoteContainer", "BaseObject", true).toMany("notes", "Note", "noteContainer", R::Cascade);

    // The cascade ends at the MediaRelation link. The BaseMedia behind it stays, since the link's
    // own baseMedia side only nullifies.
    entityBuilder("MediaContainer", "NoteContainer", true)
        .toMany("mediaRelations", "MediaRelation", "mediaContainer", R::Cascade);

    entityBuilder("SourceContainer", "MediaContainer", true)
        .toMany("sourceRelations", "SourceRelation", "sourceContainer", R::Cascade);

    // Only Person and Family derive from this level, so those are the two kinds of record that can
    // own associateRelations.
    entityBuilder("AssociateContainer", "SourceContainer", true)
        .toMany("associateRelations", "AssociateRelation", "associatedContainer", R::Cascade);

    // Cascade marks what belongs to the person: events, facts, additional names and the link
    // objects. Families and book sections are nullified, so they outlive the person with an empty
    // man, woman or person. Each cache entry lists the keys its value depends on. The date caches
    // name events.conclusionType next to events.date because turning an event into another type
    // can change which event supplies the birth or death date, even if no date was edited. Each
    // cached date exists twice, as text and as a T::Date.
    entityBuilder("Person", "AssociateContainer", false)
        .attr("firstName", T::String)
        .attr("lastName", T::String)
        .attr("nameMiddle", T::String)
        .attr("namePrefix", T::String)
        .attr("nameSuffix", T::String)
        .attr("marriedName", T::String)
        .attr("gender", T::Integer32, 2)
        .attr("kekule", T::Integer64)
        .attr("isStartPerson", T::Boolean, false)
        .attr("referenceNumberID", T::String)
        .attr("gedcomID", T::String)
        .attr("familySearchID", T::String)
        .attr("ancestralFileNumberID", T::String)
        .attr("knownBadFamilySearchMatchIDs", T::Data)
        .attr("familySearchVersionMarkedCurrent", T::String)
        .cache(
            "cached_fullName", T::String, {"firstName", "lastName", "nameMiddle", "namePrefix", "nameSuffix"})
        .cache("cached_fullNameForSorting", T::String,
            {"firstName", "lastName", "nameMiddle", "namePrefix", "nameSuffix"})
        .cache("cached_birthDate", T::String, {"events.date", "events.conclusionType"})
        .cache("cached_birthDateAsDate", T::Date, {"events.date", "events.conclusionType"})
        .cache("cached_christeningDate", T::String, {"events.date", "events.conclusionType"})
        .cache("cached_christeningDateAsDate", T::Date, {"events.date", "events.conclusionType"})
        .cache("cached_deathDate", T::String, {"events.date", "events.conclusionType"})
        .cache("cached_deathDateAsDate", T::Date, {"events.date", "events.conclusionType"})
        .toMany("events", "PersonEvent", "person", R::Cascade)
        .toMany("facts", "PersonFact", "person", R::Cascade)
        .toMany("additionalNames", "AdditionalName", "person", R::Cascade)
        .toMany("childRelations", "ChildRelation", "child", R::Cascade)
        .toMany("familiesAsMan", "Family", "man", R::Nullify)
        .toMany("familiesAsWoman", "Family", "woman", R::Nullify)
        .toMany("targetAssociateRelations", "AssociateRelation", "associatedPerson", R::Cascade)
        .toMany("bookPersonSections", "BookPersonSection", "person", R::Nullify);

    // Deleting a family removes its events and child links but no person: with a man, a woman and
    // two children, two ChildRelation objects go and four Person objects stay. The marriage caches
    // depend on the type of the events as well as on their dates, like the date caches of Person.
    entityBuilder("Family", "AssociateContainer", false)
        .toOne("man", "Person", "familiesAsMan", R::Nullify)
        .toOne("woman", "Person", "familiesAsWoman", R::Nullify)
        .toMany("childRelations", "ChildRelation", "family", R::Cascade)
        .toMany("events", "FamilyEvent", "family", R::Cascade)
        .toMany("bookFamilySections", "BookFamilySection", "family", R::Nullify)
        .cache("cached_marriageDate", T::String, {"events.date", "events.conclusionType"})
        .cache("cached_marriageDateAsDate", T::Date, {"events.date", "events.conclusionType"});

    // The date is kept as text, so it can hold wording that does not parse to a day;
    // modelDateFromText gives the comparable form. templeCodeIndex starts at -1 because 0 would
    // already be a usable index. Type and place are shared between events, hence Nullify on both.
    entityBuilder("Event", "SourceContainer", true)
        .attr("date", T::String)
        .attr("userDescription", T::String)
        .attr("address", T::String)
        .attr("agency", T::String)
        .attr("cause", T::String)
        .attr("templeCodeIndex", T::Integer32, -1)
        .attr("ldsStatus", T::Integer32, 0)
        .toOne("conclusionType", "ConclusionType", "events", R::Nullify)
        .toOne("assignedPlace", "Place", "events", R::Nullify);

    // The owning side is Person.events, which cascades; deleting one event only takes it out of
    // its person.
    entityBuilder("PersonEvent", "Event", false).toOne("person", "Person", "events", R::Nullify);

    entityBuilder("FamilyEvent", "Event", false).toOne("family", "Family", "events", R::Nullify);

    // Facts derive from SourceContainer directly, not from Event, so they have a value but no date
    // or place. Their conclusionType still uses the inverse name events, which puts facts and
    // events into the same set of a ConclusionType.
    entityBuilder("PersonFact", "SourceContainer", false)
        .attr("value", T::String)
        .toOne("person", "Person", "facts", R::Nullify)
        .toOne("conclusionType", "ConclusionType", "events", R::Nullify);

    // The coordinate belongs to one place and is deleted with it, while events at the place stay
    // and lose their assignedPlace.
    entityBuilder("Place", "SourceContainer", false)
        .attr("place", T::String)
        .attr("county", T::String)
        .attr("state", T::String)
        .attr("country", T::String)
        .toOne("coordinate", "Coordinate", "place", R::Cascade)
        .toMany("events", "Event", "assignedPlace", R::Nullify);

    // Deleting a medium also deletes the links to it in every container, so no MediaRelation is
    // left pointing at a removed medium. Deleting a container removes the same links from the
    // other end and keeps the medium.
    entityBuilder("BaseMedia", "SourceContainer", true)
        .attr("title", T::String)
        .attr("fileIdentifier", T::String)
        .toMany("mediaContainerRelations", "MediaRelation", "baseMedia", R::Cascade);
    // Has its own pictureFileIdentifier besides the inherited fileIdentifier; the two are separate
    // keys.
    entityBuilder("MediaPicture", "BaseMedia", false)
        .attr("pictureData", T::Data)
        .attr("pictureFileIdentifier", T::String);
    // Adds no keys, but remains an entity of its own so that the kind of medium follows from the
    // entity.
    entityBuilder("MediaPDF", "BaseMedia", false);
    entityBuilder("MediaURL", "BaseMedia", false).attr("url", T::String);
    entityBuilder("MediaVideo", "BaseMedia", false);
    entityBuilder("MediaAudio", "BaseMedia", false);

    // Derives from MediaContainer, one level below SourceContainer, so a source has notes and
    // media but cites no other source. Its sourceRelations is a different relationship from the
    // one in SourceContainer: here the inverse is source, there it is sourceContainer. Moving
    // Source under SourceContainer would make the two keys collide.
    entityBuilder("Source", "MediaContainer", false)
        .attr("title", T::String)
        .attr("author", T::String)
        .attr("publication", T::String)
        .attr("abbreviation", T::String)
        .attr("date", T::String)
        .attr("place", T::String)
        .attr("agency", T::String)
        .attr("referenceNumber", T::String)
        .attr("referenceType", T::String)
        .attr("text", T::String)
        .toOne("sourceRepository", "SourceRepository", "sources", R::Nullify)
        .toMany("sourceRelations", "SourceRelation", "source", R::Cascade);

    // Links one source to one citing record and is deleted with either of them. Page and the three
    // quality values sit on the link, so the same source can be rated differently for each record.
    // Being a NoteContainer, a citation can carry notes too.
    entityBuilder("SourceRelation", "NoteContainer", false)
        .attr("page", T::String)
        .attr("qualitySource", T::Integer32, 0)
        .attr("qualityInformation", T::Integer32, 0)
        .attr("qualityEvidence", T::Integer32, 0)
        .toOne("source", "Source", "sourceRelations", R::Nullify)
        .toOne("sourceContainer", "SourceContainer", "sourceRelations", R::Nullify);

    // Derives from BaseObject rather than NoteContainer: a note can have labels and to-dos, but no
    // notes of its own.
    entityBuilder("Note", "BaseObject", false)
        .attr("text", T::String)
        .toOne("noteContainer", "NoteContainer", "notes", R::Nullify);

    entityBuilder("ToDo", "BaseObject", false)
        .attr("title", T::String)
        .attr("dueDate", T::String)
        .attr("note", T::String)
        .attr("status", T::Integer32, 0)
        .attr("priority", T::Integer32, 1)
        .attr("type", T::Integer32, 0)
        .toMany("toDoRelations", "ToDoRelation", "toDo", R::Cascade);

    // Deleting a repository keeps its sources; their sourceRepository becomes empty.
    entityBuilder("SourceRepository", "BaseObject", false)
        .attr("name", T::String)
        .toMany("sources", "Source", "sourceRepository", R::Nullify);

    // Support entities ------------------------------------------------------------------------------
    entityBuilder("AdditionalName", "", false)
        .attr("type", T::Integer32, 0)
        .attr("firstName", T::String)
        .attr("lastName", T::String)
        .attr("nameMiddle", T::String)
        .attr("namePrefix", T::String)
        .attr("nameSuffix", T::String)
        .toOne("person", "Person", "additionalNames", R::Nullify);

    // Joins a child to a family. Since the type sits here and not on Person, a person can be
    // biological (0, the default) in one family and adopted (1) in another.
    entityBuilder("ChildRelation", "", false)
        .attr("type", T::Integer32, 0)
        .toOne("child", "Person", "childRelations", R::Nullify)
        .toOne("family", "Family", "childRelations", R::Nullify);

    // The two ends are not alike: associatedContainer is the person or family that owns the entry,
    // associatedPerson is the person it refers to. Both inverses cascade, so deleting either end
    // removes the link.
    entityBuilder("AssociateRelation", "", false)
        .attr("type", T::Integer32, 0)
        .attr("date", T::String)
        .toOne("associatedContainer", "AssociateContainer", "associateRelations", R::Nullify)
        .toOne("associatedPerson", "Person", "targetAssociateRelations", R::Nullify);

    // Latitude 0.0 and longitude 0.0 form a real position, so zeros cannot signal a missing one;
    // an empty Place.coordinate can.
    entityBuilder("Coordinate", "", false)
        .attr("latitude", T::Double, 0.0)
        .attr("longitude", T::Double, 0.0)
        .toOne("place", "Place", "coordinate", R::Nullify);

    entityBuilder("Label", "", false)
        .attr("title", T::String)
        .attr("colorString", T::String)
        .toMany("labelRelations", "LabelRelation", "label", R::Cascade);

    // Join object that lets a label mark many records and a record carry many labels. Both owners
    // cascade to it, and its own Nullify sides keep the label and the record when only the mark is
    // removed.
    entityBuilder("LabelRelation", "", false)
        .toOne("label", "Label", "labelRelations", R::Nullify)
        .toOne("baseObject", "BaseObject", "labelRelations", R::Nullify);

    entityBuilder("ToDoRelation", "", false)
        .toOne("toDo", "ToDo", "toDoRelations", R::Nullify)
        .toOne("baseObject", "BaseObject", "toDoRelations", R::Nullify);

    // Join object between a medium and the record that shows it. The order is stored per link, so
    // the same medium can take a different position in each record. The picture assignment is
    // owned by the link and deleted with it.
    entityBuilder("MediaRelation", "", false)
        .attr("order", T::Integer32, 0)
        .toOne("baseMedia", "BaseMedia", "mediaContainerRelations", R::Nullify)
        .toOne("mediaContainer", "MediaContainer", "mediaRelations", R::Nullify)
        .toOne("mediaRelationAssignment", "MediaRelationAssignmentPicture", "mediaRelation", R::Cascade);

    // Deleting the rectangle leaves its MediaRelation in place; the cascade runs only from the
    // relation to the rectangle.
    entityBuilder("MediaRelationAssignmentPicture", "", false)
        .attr("rectX", T::Double, 0.0)
        .attr("rectY", T::Double, 0.0)
        .attr("rectWidth", T::Double, 0.0)
        .attr("rectHeight", T::Double, 0.0)
        .toOne("mediaRelation", "MediaRelation", "mediaRelationAssignment", R::Nullify);

    // The events relationship targets ManagedObject because its members are both Event and
    // PersonFact objects. Deleting a type leaves those objects behind with an empty
    // conclusionType, so readers must allow for that.
    entityBuilder("ConclusionType", "", true)
        .attr("identifier", T::String)
        .attr("typeName", T::String)
        .attr("gedcomTag", T::String)
        .attr("isEnabled", T::Boolean, true)
        .attr("showAsPlaceholder", T::Boolean, false)
        .attr("isUserCreated", T::Boolean, false)
        .attr("iconPNGData", T::Data)
        .attr("naturalSortingOrder", T::Double, 0.0)
        .toMany("events", "ManagedObject", "conclusionType", R::Nullify);
    // The three subentities add no keys; they separate the types for person events, family events
    // and person facts.
    entityBuilder("ConclusionPersonEventType", "ConclusionType", false);
    entityBuilder("ConclusionFamilyEventType", "ConclusionType", false);
    entityBuilder("ConclusionPersonFactType", "ConclusionType", false);

    entityBuilder("Scope", "", false)
        .attr("scopeEntity", T::String)
        .attr("scopeName", T::String)
        .attr("scopeFilters", T::Data);

    // Has no parent, so it declares its own creationDate instead of inheriting the one of
    // BaseObject. The chart itself is a single data value, opaque to the schema.
    entityBuilder("SavedChart", "", false)
        .attr("title", T::String)
        .attr("diagramObjectsContainerData", T::Data)
        .attr("thumbnailData", T::Data)
        .attr("creationDate", T::Date);

    entityBuilder("SavedReport", "", false)
        .attr("title", T::String)
        .attr("reportControllerData", T::Data)
        .attr("thumbnailData", T::Data)
        .attr("creationDate", T::Date);

    // Books -----------------------------------------------------------------------------------------
    entityBuilder("Book", "", false)
        .attr("title", T::String)
        .attr("author", T::String)
        .attr("date", T::Date)
        .attr("templateClassName", T::String)
        .attr("chapterNumeralType", T::Integer32, 0)
        .attr("pageBackgroundRendererStyle", T::Integer32, 0)
        .attr("pageBackgroundPageNumberPosition", T::Integer32, 0)
        .attr("pageBackgroundPageNumberAlignment", T::Integer32, 1)
        .attr("chaptersOnSeparatePage", T::Boolean, false)
        .attr("onlyColorizeChapterPages", T::Boolean, false)
        .attr("useTextualStyleAsDefault", T::Boolean, false)
        .attr("includeCitationsAsDefault", T::Boolean, false)
        .attr("languageShouldReformatDates", T::Boolean, false)
        .attr("style", T::String)
        .attr("localizationIdentifier", T::String)
        .attr("styleFontScaling", T::Double, 1.0)
        .attr("pageBackgroundChapterTitleColor", T::String)
        .attr("pageBackgroundChapterNumberColor", T::String)
        .attr("pageBackgroundSectionTitleColor", T::String)
        .attr("pageBackgroundSectionNumberColor", T::String)
        .attr("pageBackgroundPageNumberColor", T::String)
        .toMany("orderedChildren", "BookBaseItem", "parentBook", R::Cascade, true);

    // An item can hang directly in a book through parentBook or inside another item through
    // parentItem; the two inverses share the name orderedChildren but belong to different
    // entities. The cascade repeats at each level: deleting a chapter deletes its sections and
    // whatever is nested in them. These two orderedChildren entries are the only ones to pass a
    // final true.
    entityBuilder("BookBaseItem", "", true)
        .attr("name", T::String)
        .attr("reportGeneratorClassName", T::String)
        .attr("generatorOptionsData", T::Data)
        .attr("editedReportElementsData", T::Data)
        .attr("propertiesData", T::Data)
        .attr("alwaysWantsNewPageForItems", T::Boolean, false)
        .toOne("parentBook", "Book", "orderedChildren", R::Nullify)
        .toOne("parentItem", "BookBaseItem", "orderedChildren", R::Nullify)
        .toMany("orderedChildren", "BookBaseItem", "parentItem", R::Cascade, true);
    entityBuilder("BookChapter", "BookBaseItem", false)
        .attr("chapterPageColor", T::String)
        .attr("chapterHighlightColor", T::String)
        .attr("chapterKind", T::Integer32, 0);
    entityBuilder("BookBaseObjectSection", "BookBaseItem", true);
    // Deleting the person keeps the section in its book with an empty person, so code that builds
    // the book must expect null.
    entityBuilder("BookPersonSection", "BookBaseObjectSection", false)
        .toOne("person", "Person", "bookPersonSections", R::Nullify);
    entityBuilder("BookFamilySection", "BookBaseObjectSection", false)
        .toOne("family", "Family", "bookFamilySections", R::Nullify);
    // Adds no keys: the generator's class name and options already come from BookBaseItem.
    entityBuilder("BookBaseReportGeneratorSection", "BookBaseItem", true);
    entityBuilder("BookPersonBasedReportGeneratorSection", "BookBaseReportGeneratorSection", false);
    entityBuilder("BookFamilyBasedReportGeneratorSection", "BookBaseReportGeneratorSection", false);
    entityBuilder("BookBaseObjectsBasedReportGeneratorSection", "BookBaseReportGeneratorSection", false);
    entityBuilder("BookGenericReportGeneratorSection", "BookBaseReportGeneratorSection", false)
        .attr("type", T::String);
    entityBuilder("BookDiagramReportGeneratorSection", "BookBaseReportGeneratorSection", false);
    // Its baseObject may be any record derived from BaseObject, and it too survives the record's
    // deletion with an empty link.
    entityBuilder("BookBaseObjectReportGenerator", "BookBaseItem", false)
        .toOne("baseObject", "BaseObject", "bookReportGeneratorEntries", R::Nullify);
    // This entity and the next derive from a parent that is itself defined with false, unlike the
    // other bases in the table.
    entityBuilder("BookReportGeneratorPerson", "BookBaseObjectReportGenerator", false);
    entityBuilder("BookReportGeneratorFamily", "BookBaseObjectReportGenerator", false);

    // Change log ------------------------------------------------------------------------------------
    entityBuilder("ChangeLogEntry", "", false)
        .attr("objectName", T::String)
        .attr("objectClassName", T::String)
        .attr("objectUniqueID", T::String)
        .attr("changeDateForSorting", T::Date)
        .toMany("subEntries", "ChangeLogSubEntry", "entry", R::Cascade);
    // Entries have their own sorting date at both levels. The parent identifies the changed object
    // by name, class and ID text instead of a relationship, so deleting that object leaves the log
    // untouched.
    entityBuilder("ChangeLogSubEntry", "", false)
        .attr("changeDescription", T::String)
        .attr("changeDateForSorting", T::Date)
        .toOne("entry", "ChangeLogEntry", "subEntries", R::Nullify);

    // History store (a separate database of world events) -----------------------------------------
    entityBuilder("HistoryCategory", "", false)
        .attr("name", T::String)
        .toMany("historyEvents", "HistoryEvent", "historyCategory", R::Cascade);
    // Dates here are T::Date values, unlike the text dates of the family records. Events are
    // deleted with their category.
    entityBuilder("HistoryEvent", "", false)
        .attr("title", T::String)
        .attr("startDate", T::Date)
        .attr("endDate", T::Date)
        .attr("dateForSorting", T::Date)
        .attr("link", T::String)
        .toOne("historyCategory", "HistoryCategory", "historyEvents", R::Nullify);
}
