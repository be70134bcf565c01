/*
 * Asks for several persons of the tree in one request and keeps the parsed answer. The ids must be
 * set before request() is called, and the lookup finds persons only once readResponse has
 * succeeded.
 */
#include "KinweaveCore/FamilySearch/FamilySearchPersonsReadJob.h"

#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"

const PersonFamilySearchEntry *FamilySearchPersonsReadJob::personEntryForPersonID(const QString &id) const
{
    return m_document.personWithID(id);
}

FamilySearchJob::Request FamilySearchPersonsReadJob::request() const
{
    Request request;
    request.path = QStringLiteral("/platform/tree/persons");
    request.query.addQueryItem(QStringLiteral("pids"), m_personIDs.join(QLatin1Char(',')));
    request.accept = FamilySearchGedcomX::FamilySearchMediaType;
    request.cacheable = true;
    return request;
}

bool FamilySearchPersonsReadJob::readResponse(const QByteArray &body, Message *error)
{
    QString problem;
    FamilySearchGedcomXDocument document;
    // Parsing goes into a local document, so an unreadable answer leaves the one held before
    // untouched.
    if (!FamilySearchGedcomX::read(body, &document, &problem))
        return failWith(error, FamilySearchMessages::unreadableAnswer(problem));
    m_document = std::move(document);
    return true;
}
