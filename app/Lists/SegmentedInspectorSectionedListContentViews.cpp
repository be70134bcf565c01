/*
 * Supplies the segment titles and context menus of the entity list tabs. Every title goes through
 * one helper that chooses between two localization keys, depending on whether the tab was built
 * with scope selection. Each menu method starts from a new, parentless QMenu and fills it with the
 * base class's shared pieces, so the tabs differ in which pieces they add, in what order and with
 * which text keys. The tab for an entity chosen at run time is made through a factory that first
 * checks the name against a fixed list, and it later picks its title by comparing that same name.
 */
#include "app/Lists/SegmentedInspectorSectionedListContentViews.h"

#include "app/Lists/SectionedListView.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QMenu>
#include <QPointer>

namespace {

// Takes two localization keys, not display text, and looks up just one of them in the
// CoreSectionedList table. A person tab with scope selection uses
// "_SectionedList_PersonList_Scopes"; without it, "_SectionedList_PersonList_All_Persons".
QString titleFor(bool scoped, const char *all, const char *scopes)
{
    return L("CoreSectionedList", scoped ? scopes : all);
}

// Flag names handed to addToggleItem as strings, so a misspelling would still compile.
const QString bookmarked = QStringLiteral("isBookmarked");
const QString privately = QStringLiteral("isPrivate");

} // namespace

QString SegmentedInspectorSectionedPersonListContentView::title() const
{
    return titleFor(
        withScopeSelection(), "_SectionedList_PersonList_All_Persons", "_SectionedList_PersonList_Scopes");
}

// The toggles, labels and delete item take the whole selection, while the start person item needs
// exactly one person and sits between the two toggles.
QMenu *SegmentedInspectorSectionedPersonListContentView::menuForSelectedObjects(const QVariantList &objects)
{
    auto *menu = new QMenu;
    addToggleItem(menu, objects, bookmarked, "_SectionedList_PersonList_AddBookmarkMenuItem",
        "_SectionedList_PersonList_RemoveBookmarkMenuItem");
    // The size test comes first because QList::first() must not be called on an empty list. With
    // no object or several, person stays null and the start person item is left out; it is also
    // left out for the person who already is the start person.
    auto *person = objects.size() == 1 ? kvcObjectAs<Person>(objects.first()) : nullptr;
    if (person && !person->isStartPerson()) {
        QAction *item =
            menu->addAction(L("CoreSectionedList", "_SectionedList_PersonList_SetStartPersonMenuItem"));
        // An object name lets the action be found without relying on its translated text.
        item->setObjectName(QStringLiteral("startPerson"));
        // Captured as a QPointer because the action fires later: if the context has been destroyed
        // by then, the pointer reads null and the click does nothing. Passing this as the receiver
        // also drops the connection when the tab goes away.
        QPointer<ManagedObjectContext> context = managedObjectContext();
        connect(item, &QAction::triggered, this, [context, person] {
            if (context && person->isAlive())
                context->setStartPerson(person);
        });
    }
    addToggleItem(menu, objects, privately, "_SectionedList_PersonList_SetIsPrivateInformation",
        "_SectionedList_PersonList_SetIsNotPrivateInformation");
    menu->addSeparator();
    addLabelsItem(menu, objects);
    menu->addSeparator();
    addDeleteItem(menu, objects, "_SectionedList_PersonList_DeletePerson");
    return menu;
}

QString SegmentedInspectorSectionedFamilyListContentView::title() const
{
    return titleFor(
        withScopeSelection(), "_SectionedList_FamilyList_All_Families", "_SectionedList_FamilyList_Scopes");
}

// Same toggles as for persons but no start person item; labels and delete share one group, with no
// separator between them.
QMenu *SegmentedInspectorSectionedFamilyListContentView::menuForSelectedObjects(const QVariantList &objects)
{
    auto *menu = new QMenu;
    addToggleItem(menu, objects, bookmarked, "_SectionedList_SectionedFamilyList_AddBookmarkMenuItem",
        "_SectionedList_SectionedFamilyList_RemoveBookmarkMenuItem");
    addToggleItem(menu, objects, privately, "_SectionedList_SectionedFamilyList_SetIsPrivateInformation",
        "_SectionedList_SectionedFamilyList_SetIsNotPrivateInformation");
    menu->addSeparator();
    addLabelsItem(menu, objects);
    addDeleteItem(menu, objects, "_SectionedList_SectionedFamilyList_DeleteFamily");
    return menu;
}

QString SegmentedInspectorSectionedSourceListContentView::title() const
{
    return titleFor(
        withScopeSelection(), "_SectionedList_SourceList_All_Sources", "_SectionedList_SourceList_Scopes");
}

// Builds the person menu's layout without the start person item: both toggles, then labels, then
// delete, each group set off by a separator.
QMenu *SegmentedInspectorSectionedSourceListContentView::menuForSelectedObjects(const QVariantList &objects)
{
    auto *menu = new QMenu;
    addToggleItem(menu, objects, bookmarked, "_SectionedList_SourceList_AddBookmarkMenuItem",
        "_SectionedList_SourceList_RemoveBookmarkMenuItem");
    // Every selected source, like the bookmark item beside it.
    addToggleItem(menu, objects, privately, "_SectionedList_SourceList_SetIsPrivateInformation",
        "_SectionedList_SourceList_SetIsNotPrivateInformation");
    menu->addSeparator();
    addLabelsItem(menu, objects);
    menu->addSeparator();
    addDeleteItem(menu, objects, "_SectionedList_SourceList_DeleteSource");
    return menu;
}

QString SegmentedInspectorSectionedPlaceListContentView::title() const
{
    return titleFor(
        withScopeSelection(), "_SectionedList_PlaceList_All_Places", "_SectionedList_PlaceList_Scopes");
}

// Places get no bookmark or privacy toggle here, so the menu opens directly with the labels.
QMenu *SegmentedInspectorSectionedPlaceListContentView::menuForSelectedObjects(const QVariantList &objects)
{
    auto *menu = new QMenu;
    addLabelsItem(menu, objects);
    menu->addSeparator();
    addDeleteItem(menu, objects, "_SectionedList_PlaceList_DeletePlace");
    return menu;
}

QString SegmentedInspectorSectionedToDoListContentView::title() const
{
    return titleFor(
        withScopeSelection(), "_SectionedList_ToDoList_All_ToDos", "_SectionedList_ToDoList_Scopes");
}

QMenu *SegmentedInspectorSectionedToDoListContentView::menuForSelectedObjects(const QVariantList &objects)
{
    // Delete is the only item of this menu, so without permission to delete there would be nothing
    // to show and the result is null instead of an empty menu. The list view is tested first
    // because it is held by a QPointer and can be null. Both tests run before the menu is
    // allocated, so the early return leaves nothing behind.
    if (!sectionedListView() || !sectionedListView()->allowsDeletion())
        return nullptr;
    auto *menu = new QMenu;
    addDeleteItem(menu, objects, "_SectionedList_ToDoList_DeleteToDo");
    return menu;
}

// The base constructor runs before m_entityName is set, so nothing called from there can obtain
// the name through entityName().
SegmentedInspectorSectionedBaseObjectListContentView::SegmentedInspectorSectionedBaseObjectListContentView(
    const QRect &frame, SegmentedInspectorView *inspector, bool withScopeSelection,
    bool showEditScopesMenuEntry, bool showFamilySearchInformation, const QString &entityName,
    ManagedObjectContext *context)
    : SegmentedInspectorSectionedBaseListContentView(
        frame, inspector, withScopeSelection, showEditScopesMenuEntry, showFamilySearchInformation, context)
    , m_entityName(entityName)
{
}

SegmentedInspectorSectionedBaseObjectListContentView *
SegmentedInspectorSectionedBaseObjectListContentView::create(const QRect &frame,
    SegmentedInspectorView *inspector, bool withScopeSelection, bool showEditScopesMenuEntry,
    bool showFamilySearchInformation, const QString &entityName, ManagedObjectContext *context)
{
    // The name is checked before anything is allocated; callers must be ready for a null result.
    if (!isEntityNameSupported(entityName))
        return nullptr;
    return new SegmentedInspectorSectionedBaseObjectListContentView(frame, inspector, withScopeSelection,
        showEditScopesMenuEntry, showFamilySearchInformation, entityName, context);
}

bool SegmentedInspectorSectionedBaseObjectListContentView::isEntityNameSupported(const QString &entityName)
{
    // Built once, on the first call. The match is exact and case-sensitive, so "Person" is
    // accepted and "person" is not. A name added here without a branch in title() gets the general
    // base object title.
    static const QStringList supported {QStringLiteral("BaseObject"), QStringLiteral("MediaContainer"),
        QStringLiteral("SourceContainer"), QStringLiteral("Person"), QStringLiteral("Family"),
        QStringLiteral("Source"), QStringLiteral("Place"), QStringLiteral("ToDo"),
        QStringLiteral("BaseMedia")};
    return supported.contains(entityName);
}

QString SegmentedInspectorSectionedBaseObjectListContentView::title() const
{
    const bool scoped = withScopeSelection();
    if (m_entityName == QLatin1String("Person"))
        return titleFor(scoped, "_SectionedList_PersonList_All_Persons", "_SectionedList_PersonList_Scopes");
    if (m_entityName == QLatin1String("Family"))
        return titleFor(scoped, "_SectionedList_FamilyList_All_Families", "_SectionedList_FamilyList_Scopes");
    if (m_entityName == QLatin1String("Source"))
        return titleFor(scoped, "_SectionedList_SourceList_All_Sources", "_SectionedList_SourceList_Scopes");
    if (m_entityName == QLatin1String("Place"))
        return titleFor(scoped, "_SectionedList_PlaceList_All_Places", "_SectionedList_PlaceList_Scopes");
    if (m_entityName == QLatin1String("ToDo"))
        return titleFor(scoped, "_SectionedList_ToDoList_All_ToDos", "_SectionedList_ToDoList_Scopes");
    if (m_entityName == QLatin1String("BaseMedia"))
        return titleFor(scoped, "_SectionedList_MediaList_All_BaseMedia", "_SectionedList_MediaList_Scopes");
    // Reached by the supported names without a branch above: BaseObject, MediaContainer and
    // SourceContainer.
    return titleFor(
        scoped, "_SectionedList_BaseObjectList_All_BaseObjects", "_SectionedList_BaseObjectList_Scopes");
}
