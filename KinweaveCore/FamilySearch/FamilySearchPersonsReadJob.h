#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QStringList>

// Reads persons of the service's tree by their ids, with what the answer holds of their couples
// and parents.
class FamilySearchPersonsReadJob : public FamilySearchJob
{
    Q_OBJECT
public:
    using FamilySearchJob::FamilySearchJob;

    void setPersonIDs(const QStringList &ids) { m_personIDs = ids; }
    QStringList personIDs() const { return m_personIDs; }

    // After completion (or a cached answer): the person of that id, or none.
    const PersonFamilySearchEntry *personEntryForPersonID(const QString &id) const;
    const FamilySearchGedcomXDocument &document() const { return m_document; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

private:
    QStringList m_personIDs;
    FamilySearchGedcomXDocument m_document;
};
