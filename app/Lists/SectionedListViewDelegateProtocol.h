#pragma once

#include <QVariantList>

class KeyValueCoding;
class ManagedObject;
class QMenu;
class SectionedListView;

// What a sectioned list view tells and asks its delegate (a missing answer is the default here).
class SectionedListViewDelegateProtocol
{
public:
    virtual ~SectionedListViewDelegateProtocol() = default;
    // The controller's selection changed.
    virtual void sectionedListViewDidSelectObjects(SectionedListView *, const QVariantList &) { }
    // A row was double-clicked or Return was pressed on the selected row: its item (a section too).
    virtual void sectionedListViewDidDoubleClickObject(SectionedListView *, KeyValueCoding *) { }
    // The user asked to delete the selected objects.
    virtual void sectionedListViewDeleteObjects(SectionedListView *, const QVariantList &) { }
    virtual bool sectionedListViewIsAllowedToDeleteObject(SectionedListView *, ManagedObject *)
    {
        return false;
    }
    // The contextual menu for the objects (kept by the delegate), or none.
    virtual QMenu *sectionedListViewMenuForSelectedObjects(SectionedListView *, const QVariantList &)
    {
        return nullptr;
    }
};
