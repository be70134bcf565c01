#pragma once

#include <QString>
#include <QVariantList>

class ManagedObject;
class SectionedListController;

// The questions a sectioned list controller asks its list (a missing answer is the default here).
class SectionedListControllerDelegateProtocol
{
public:
    virtual ~SectionedListControllerDelegateProtocol() = default;
    virtual bool sectionedListControllerShouldAllowEmptySelection(SectionedListController *) { return true; }
    virtual bool sectionedListControllerShouldAllowMultiSelection(SectionedListController *) { return false; }
    virtual bool sectionedListControllerShouldAllowSectionSelection(SectionedListController *)
    {
        return false;
    }
    virtual bool sectionedListControllerAllowsDeletion(SectionedListController *) { return false; }
    virtual bool sectionedListControllerIsAllowedToDeleteObject(SectionedListController *, ManagedObject *)
    {
        return false;
    }
    virtual void sectionedListControllerChangeEmptyListInformativeStringTo(
        SectionedListController *, const QString &)
    {
    }
};

// What a sectioned list controller reports about its selection.
class SectionedListControllerSelectionDelegateProtocol
{
public:
    virtual ~SectionedListControllerSelectionDelegateProtocol() = default;
    virtual void sectionedListControllerDidSelectObjects(SectionedListController *, const QVariantList &) { }
};
