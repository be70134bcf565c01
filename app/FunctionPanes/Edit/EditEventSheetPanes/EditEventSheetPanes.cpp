/*
 * Defines the editors of person events, family events and person facts, each as a list of named
 * content blocks for the edit sheet. The two event editors also supply the function that takes an
 * event away from its person or family. Such a function carries identifiers instead of pointers
 * and looks both objects up again when it runs, so it does not depend on the pane that made it.
 */
#include "app/FunctionPanes/Edit/EditEventSheetPanes/EditEventSheetPanes.h"

#include "app/MainWindow/FunctionPaneClass.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QPointer>

KW_REGISTER_FUNCTION_PANE(EditPersonEventSheetPane)
KW_REGISTER_FUNCTION_PANE(EditFamilyEventSheetPane)
KW_REGISTER_FUNCTION_PANE(EditPersonFactSheetPane)

namespace {
// Blocks whose classes are not registered yet are left out by the sheet.
inline constexpr char LabelsContentView[] = "SharedEditSheetContentSubView_LabelsContentView";
// As unregistered names are left out, a misspelt one shows only as a missing block.
inline constexpr char PlaceContentView[] = "SharedEditSheetContentSubView_PlaceContentView";
inline constexpr char MediaContentView[] = "SharedEditSheetContentSubView_MediaContentView";
inline constexpr char NotesContentView[] = "SharedEditSheetContentSubView_NotesContentView";
inline constexpr char SourcesContentView[] = "SharedEditSheetContentSubView_SourcesContentView";
// This name lacks the ContentView ending of its neighbours.
inline constexpr char DatesContentView[] = "SharedEditSheetContentSubView_ChangeAndCreationDate";
inline constexpr char ToDosContentView[] = "SharedEditSheetContentSubView_ToDosContentView";

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The owner is read now and both are held by identity, so a removal that runs after the pane has
// gone still finds them, and does nothing once either has been deleted meanwhile.
template<class Owner, class Object>
std::function<void()> removal(Owner *owner, Object *object, void (Owner::*remove)(Object *))
{
    // An empty function tells the caller that there is nothing to remove the object from. A failed
    // cast in removalOfObject() ends here too, as a null object.
    if (!owner || !object)
        return {};
    ManagedObjectContext *context = object->managedObjectContext();
    // Without a context both identifiers stay empty, and the returned function stops at its first
    // test because the guarded pointer is null.
    const QString ownerID = context ? context->idForObject(owner) : QString();
    const QString objectID = context ? context->idForObject(object) : QString();
    // The context may be destroyed before the function runs; the guarded pointer then turns null.
    QPointer<ManagedObjectContext> guarded(context);
    return [guarded, ownerID, objectID, remove] {
        if (!guarded)
            return;
        // The cast covers both an identifier that finds nothing and one that finds an object of
        // another class: either way the result is null and nothing is removed.
        auto *owner = dynamic_cast<Owner *>(guarded->objectForID(ownerID));
        auto *object = dynamic_cast<Object *>(guarded->objectForID(objectID));
        // Finding an object is not enough, as it may still be known to the context after its
        // deletion, so both are also asked whether they are alive.
        if (owner && object && owner->isAlive() && object->isAlive())
            (owner->*remove)(object);
    };
}
} // namespace

// Person events

EditPersonEventSheetPane::EditPersonEventSheetPane(const FunctionPaneDescription &description)
    : EventEditSheetPaneOf(description)
{
}

PersonEvent *EditPersonEventSheetPane::personEvent() const
{
    // Read anew on each call, and null when the object is gone or is not a person event.
    return dynamic_cast<PersonEvent *>(editedObject());
}

QStringList EditPersonEventSheetPane::contentSubViewClassNames() const
{
    return {QStringLiteral("EditPersonEventSheetPane_TitleContentView"),
        QStringLiteral("EditPersonEventSheetPane_EventPropertiesContentView"), key(LabelsContentView),
        key(PlaceContentView), key(MediaContentView), key(NotesContentView), key(SourcesContentView),
        key(DatesContentView), key(ToDosContentView)};
}

std::function<void()> EditPersonEventSheetPane::removalOfObject(ManagedObject *object) const
{
    auto *event = dynamic_cast<PersonEvent *>(object);
    // The owner is asked for only when the cast succeeded; otherwise two null pointers go in and
    // an empty function comes back.
    return removal(event ? event->person() : nullptr, event, &Person::removePersonEvent);
}

// Family events

EditFamilyEventSheetPane::EditFamilyEventSheetPane(const FunctionPaneDescription &description)
    : EventEditSheetPaneOf(description)
{
}

FamilyEvent *EditFamilyEventSheetPane::familyEvent() const
{
    return dynamic_cast<FamilyEvent *>(editedObject());
}

QStringList EditFamilyEventSheetPane::contentSubViewClassNames() const
{
    // The first two blocks belong to this editor alone, while the shared ones after them are named
    // by the constants above.
    return {QStringLiteral("EditFamilyEventSheetPane_TitleContentView"),
        QStringLiteral("EditFamilyEventSheetPane_EventPropertiesContentView"), key(LabelsContentView),
        key(PlaceContentView), key(MediaContentView), key(NotesContentView), key(SourcesContentView),
        key(ToDosContentView), key(DatesContentView)};
}

std::function<void()> EditFamilyEventSheetPane::removalOfObject(ManagedObject *object) const
{
    auto *event = dynamic_cast<FamilyEvent *>(object);
    // The member pointer makes the family itself do the removal, the counterpart of
    // Person::removePersonEvent for person events.
    return removal(event ? event->family() : nullptr, event, &Family::removeFamilyEvent);
}

// Person facts

EditPersonFactSheetPane::EditPersonFactSheetPane(const FunctionPaneDescription &description)
    : EventEditSheetPaneOf(description)
{
}

PersonFact *EditPersonFactSheetPane::personFact() const
{
    // Null for an object of another class, so callers have to test the result.
    return dynamic_cast<PersonFact *>(editedObject());
}

QStringList EditPersonFactSheetPane::contentSubViewClassNames() const
{
    // Unlike the two event lists, this one has no place block.
    return {QStringLiteral("EditPersonFactSheetPane_TitleContentView"),
        QStringLiteral("EditPersonFactSheetPane_FactPropertiesContentView"), key(LabelsContentView),
        key(MediaContentView), key(NotesContentView), key(SourcesContentView), key(ToDosContentView),
        key(DatesContentView)};
}
