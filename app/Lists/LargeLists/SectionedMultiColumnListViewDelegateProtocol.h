#pragma once

#include <QVariantList>

class KeyValueCoding;
class ManagedObject;
class QMenu;
class SectionedMultiColumnListView;

// What a multi-column list tells its owner (a missing answer is the default here).
class SectionedMultiColumnListViewDelegateProtocol
{
public:
    virtual ~SectionedMultiColumnListViewDelegateProtocol() = default;
    // The controller's selection changed.
    virtual void sectionedMultiColumnListViewDidSelectObjects(
        SectionedMultiColumnListView *, const QVariantList &)
    {
    }
    // A row was double-clicked or Return pressed on it; a section row gives the section.
    virtual void sectionedMultiColumnListViewDidDoubleClickObject(
        SectionedMultiColumnListView *, KeyValueCoding *)
    {
    }
    // The delete key with deletion allowed, with the controller's selection.
    virtual void sectionedMultiColumnListViewDeleteObjects(
        SectionedMultiColumnListView *, const QVariantList &)
    {
    }
    virtual bool sectionedMultiColumnListViewIsAllowedToDeleteObject(
        SectionedMultiColumnListView *, ManagedObject *)
    {
        return false;
    }
    // The context menu (kept by the delegate), or none.
    virtual QMenu *sectionedMultiColumnListViewMenuForSelectedObjects(
        SectionedMultiColumnListView *, const QVariantList &)
    {
        return nullptr;
    }
};
