#pragma once

#include "KinweaveCore/Lists/SectionedListSection.h"

#include <QList>

class ManagedObject;
class SectionedListController;

// The base of what mirrors a sectioned list into a table. The controller drives it: every change
// arrives between beginUpdates and endUpdates as insertions, removals and moves of sections and
// objects, each sent when the controller's own state already shows it; reloadData when everything
// changed. Index paths of insertions and moves are places in the new state, those of removals
// places in the state before (which, for the removed item, is the same place).
class SectionedListBaseConnector
{
public:
    virtual ~SectionedListBaseConnector();

    SectionedListController *sectionedListController() const { return m_controller; }
    int numberOfSections() const;
    SectionedListSection *sectionAtIndex(int index) const;
    QList<ManagedObject *> objectsInSectionAtIndex(int index) const;
    QList<ManagedObject *> objectsWhenNotUsingSections() const;

    virtual void beginUpdates() { }
    virtual void endUpdates() { }
    virtual void willInsertSection(SectionedListSection *) { }
    virtual void didInsertSection(SectionedListSection *, int) { }
    virtual void willRemoveSection(SectionedListSection *) { }
    virtual void didRemoveSection(SectionedListSection *, int) { }
    virtual void willInsertObject(ManagedObject *) { }
    virtual void didInsertObject(ManagedObject *, const SectionedListIndexPath &) { }
    virtual void willRemoveObject(ManagedObject *) { }
    virtual void didRemoveObject(ManagedObject *, const SectionedListIndexPath &) { }
    virtual void willMoveObject(ManagedObject *, const SectionedListIndexPath &) { }
    virtual void didMoveObject(
        ManagedObject *, const SectionedListIndexPath &, const SectionedListIndexPath &)
    {
    }
    virtual void reloadData() { }
    virtual void reloadObject(ManagedObject *, const SectionedListIndexPath &) { }
    virtual void updateSelection() { }
    // Leaves the controller; it no longer drives this connector.
    virtual void teardown();

private:
    friend class SectionedListController;
    SectionedListController *m_controller = nullptr;
};
