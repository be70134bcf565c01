/*
 * Passes a mirroring table's questions on to the controller attached to it, and answers zero, null
 * or an empty list while there is none.
 */
#include "KinweaveCore/Lists/SectionedListBaseConnector.h"

#include "KinweaveCore/Lists/SectionedListController.h"

SectionedListBaseConnector::~SectionedListBaseConnector()
{
    // Called by its qualified name, since an override is out of reach once the derived part is
    // destroyed.
    SectionedListBaseConnector::teardown();
}

int SectionedListBaseConnector::numberOfSections() const
{
    return m_controller ? m_controller->numberOfSections() : 0;
}

SectionedListSection *SectionedListBaseConnector::sectionAtIndex(int index) const
{
    return m_controller ? m_controller->sectionAtIndex(index) : nullptr;
}

QList<ManagedObject *> SectionedListBaseConnector::objectsInSectionAtIndex(int index) const
{
    SectionedListSection *section = sectionAtIndex(index);
    return section ? section->objects() : QList<ManagedObject *>();
}

QList<ManagedObject *> SectionedListBaseConnector::objectsWhenNotUsingSections() const
{
    return m_controller ? m_controller->objectsWhenNotUsingSections() : QList<ManagedObject *>();
}

void SectionedListBaseConnector::teardown()
{
    // Detaches only if the controller still has this connector, so a replaced one cannot unhook
    // its successor.
    if (m_controller && m_controller->listConnector() == this)
        m_controller->setListConnector(nullptr);
    m_controller = nullptr;
}
