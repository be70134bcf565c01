/*
 * Builds the requests of the person jobs and turns the service's answers into entries, match
 * lists, maps and links on local persons. Setters run first, because request reads what they
 * stored; in the read and create jobs readHeaders must then come before readResponse, which relies
 * on the fields it set. The pin job builds on the read job and writes to the local person after
 * the base reading succeeds. The two jobs that write to a person hold it as a plain pointer
 * guarded by its context, since it may vanish while the request is out.
 */
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// The identifier is percent-encoded, so a character such as a slash cannot open a new path
// segment: "AB/1" with "/matches" gives "/platform/tree/persons/AB%2F1/matches". The part in below
// is appended as it stands and must bring its own leading slash.
QString personPath(const QString &id, const QString &below = QString())
{
    return QStringLiteral("/platform/tree/persons/") + QString::fromLatin1(QUrl::toPercentEncoding(id))
        + below;
}

// The identifier at the end of an address (a move's or a new resource's Location).
QString lastSegment(const QByteArray &location)
{
    // Taking the path drops a query or fragment, and the loop drops trailing slashes, so
    // "/platform/tree/persons/AB-1/?x=y" yields "AB-1" rather than an empty segment.
    QString path = QUrl(QString::fromUtf8(location)).path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is returned; an
    // empty location therefore gives an empty identifier, which callers test for.
    return QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
}

// The match query's terms take the value in quotes when it has a blank.
QString term(const char *name, const QString &value)
{
    // simplified trims the ends and folds runs of blanks into one. The name "surname" with " van
    // Berg " becomes surname:"van Berg", while "Berg" becomes surname:Berg. A blank value gives an
    // empty term, which setLocalPersonToMatch removes later.
    const QString simplified = value.simplified();
    if (simplified.isEmpty())
        return QString();
    const QString quoted = simplified.contains(QLatin1Char(' '))
        ? QLatin1Char('"') + QString(simplified).remove(QLatin1Char('"')) + QLatin1Char('"')
        : simplified;
    return QLatin1String(name) + QLatin1Char(':') + quoted;
}

// The status in "matchInfo" is preferred, and the one on the entry itself is the fallback.
// Comparing the end of the text lets a prefixed value count too, so "x/Accepted" gives 2. A
// missing or unknown status gives 1, so such a hint is listed as pending.
int recordHintStatus(const QJsonObject &entry)
{
    QString status =
        entry.value(QLatin1String("matchInfo")).toObject().value(QLatin1String("status")).toString();
    if (status.isEmpty())
        status = entry.value(QLatin1String("status")).toString();
    if (status.endsWith(QLatin1String("Accepted")))
        return 2;
    if (status.endsWith(QLatin1String("Rejected")))
        return 3;
    return 1;
}

} // namespace

// MARK: Reading one person

FamilySearchJob::Request FamilySearchPersonReadJob::request() const
{
    Request request;
    request.path = personPath(m_familySearchID);
    request.accept = FamilySearchGedcomX::GedcomXMediaType;
    return request;
}

bool FamilySearchPersonReadJob::acceptsStatus(int status) const
{
    // A move and a deletion carry an answer that this class reads itself, so they are accepted
    // here beside the statuses the base class takes; readHeaders then tells the two apart.
    return status == 301 || status == 410 || FamilySearchJob::acceptsStatus(status);
}

void FamilySearchPersonReadJob::readHeaders(int status, const QHash<QByteArray, QByteArray> &headers)
{
    // Both fields are assigned for each answer, so nothing of an earlier one remains. A 301
    // without a usable location leaves m_movedTo empty, and readResponse then treats the body as
    // an ordinary answer.
    m_movedTo = status == 301 ? lastSegment(headers.value("location")) : QString();
    m_deleted = status == 410;
}

bool FamilySearchPersonReadJob::readResponse(const QByteArray &body, Message *error)
{
    // Emptied first, so that a failure or a move leaves personEntry at null instead of showing the
    // person of an earlier reading.
    m_entry.reset();
    if (m_deleted) {
        // Read to give the service's own words; a deleted person is still a failure.
        QString reason = FamilySearchGedcomX::reasonFromErrorBody(body);
        if (reason.isEmpty())
            reason = QStringLiteral("HTTP 410");
        return failWith(error, FamilySearchMessages::requestRefused(reason));
    }
    // A move succeeds without an entry, so callers must test movedToFamilySearchID before they use
    // personEntry.
    if (!m_movedTo.isEmpty())
        return true;
    QString problem;
    FamilySearchGedcomXDocument document;
    if (!FamilySearchGedcomX::read(body, &document, &problem))
        return failWith(error, FamilySearchMessages::unreadableAnswer(problem));
    // The person asked for is preferred, as the answer may hold relatives too. When none has that
    // identifier, the first person stands in, so the entry's identifier can differ from the one
    // requested.
    const PersonFamilySearchEntry *person = document.personWithID(m_familySearchID);
    if (!person && !document.persons.isEmpty())
        person = &document.persons.first();
    if (!person)
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("no person")));
    // Copied while the pointer still refers to the local document, whose contents are moved into
    // the member next.
    m_entry = *person;
    m_document = std::move(document);
    return true;
}

// MARK: Pinning

void FamilySearchPinPersonJob::setLocalPerson(Person *person)
{
    m_localPerson = person;
    // The context is remembered beside the person because the QPointer turns null when the context
    // is destroyed, which a plain pointer to the person cannot tell.
    m_context = person ? person->managedObjectContext() : nullptr;
}

Person *FamilySearchPinPersonJob::localPerson() const
{
    // The order of the tests matters: isAlive reads the person itself, so it is called after the
    // context is known to exist.
    return m_context && m_localPerson && m_localPerson->isAlive() ? m_localPerson : nullptr;
}

bool FamilySearchPinPersonJob::readResponse(const QByteArray &body, Message *error)
{
    // The base reading sorts out deletion, move and unreadable answers first; on failure the
    // method returns before the local person is touched.
    if (!FamilySearchPersonReadJob::readResponse(body, error))
        return false;
    // Looked up after the answer has arrived, since the person may have been deleted while the
    // request was out.
    Person *person = localPerson();
    if (!person)
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("the person is gone")));
    if (!movedToFamilySearchID().isEmpty()) {
        // The merge's survivor is the person to link to.
        person->setFamilySearchID(movedToFamilySearchID());
        // The survivor itself was not read, so its version is unknown. An empty mark says so, and
        // the status controller does not report a person with an empty mark as updated.
        person->setFamilySearchVersionMarkedCurrent(QString());
        return true;
    }
    // The identifier comes from the entry read, not from the one requested, so the link and the
    // version below belong to the same person.
    person->setFamilySearchID(personEntry()->familySearchID);
    // Stored as decimal text, the same form the status controller compares with later: 1700 is
    // kept as "1700".
    person->setFamilySearchVersionMarkedCurrent(QString::number(personEntry()->modified));
    return true;
}

// MARK: Matches

void FamilySearchPersonMatchJob::setLocalPersonToMatch(const Person *person)
{
    // Cleared first, so a null person leaves an empty query. The query is built here and not in
    // request, so edits made to the person afterwards do not reach it.
    m_query.clear();
    if (!person)
        return;
    const PersonFamilySearchEntry entry = FamilySearchLocalPersons::entryForLocalPerson(person);
    QStringList terms;
    if (const FamilySearchName *name = entry.preferredName()) {
        terms << term("givenName", name->given) << term("surname", name->surname);
    }
    // An unknown gender adds no term, rather than a value the service would have to match.
    if (entry.gender != PersonFamilySearchEntry::Unknown)
        terms << term("gender",
            entry.gender == PersonFamilySearchEntry::Male ? QStringLiteral("male")
                                                          : QStringLiteral("female"));
    // Both helpers skip a fact the person lacks. Dates are sent as their original text, not in a
    // normalized form.
    const auto dateTerm = [&](const char *name, const char *type) {
        if (const FamilySearchFact *fact = entry.factOfType(QLatin1String(type)))
            terms << term(name, fact->date.original);
    };
    const auto placeTerm = [&](const char *name, const char *type) {
        if (const FamilySearchFact *fact = entry.factOfType(QLatin1String(type)))
            terms << term(name, fact->place);
    };
    dateTerm("birthDate", FamilySearchTypes::Birth);
    placeTerm("birthPlace", FamilySearchTypes::Birth);
    dateTerm("deathDate", FamilySearchTypes::Death);
    placeTerm("deathPlace", FamilySearchTypes::Death);
    // An empty string equals a null one in Qt, so this drops each term that had no value; joined
    // as they are, they would leave stray blanks in the query.
    terms.removeAll(QString());
    m_query = terms.join(QLatin1Char(' '));
}

FamilySearchJob::Request FamilySearchPersonMatchJob::request() const
{
    Request request;
    request.accept = FamilySearchGedcomX::AtomMediaType;
    // An identifier takes precedence over the query: with one set, the job asks for that person's
    // possible duplicates and m_query is not sent.
    if (!m_familySearchID.isEmpty()) {
        request.path = personPath(m_familySearchID, QStringLiteral("/matches"));
    } else {
        request.path = QStringLiteral("/platform/tree/matches");
        request.query.addQueryItem(QStringLiteral("q"), m_query);
    }
    return request;
}

bool FamilySearchPersonMatchJob::readResponse(const QByteArray &body, Message *error)
{
    QString problem;
    QList<FamilySearchMatchResult> results;
    if (!FamilySearchGedcomX::readMatchResults(body, &results, &problem))
        return failWith(error, FamilySearchMessages::unreadableAnswer(problem));
    // Besides the rejected persons, the person asked about is removed, as it is no duplicate of
    // itself. For a local person m_familySearchID is empty, so here the same test drops results
    // that carry no identifier.
    results.removeIf([this](const FamilySearchMatchResult &result) {
        return m_ignored.contains(result.personEntry.familySearchID)
            || result.personEntry.familySearchID == m_familySearchID;
    });
    // Highest score first; the stable sort keeps the service's order among equals, so scores 3, 5,
    // 5 become 5, 5, 3 with the two fives in their former order.
    std::stable_sort(results.begin(), results.end(),
        [](const FamilySearchMatchResult &a, const FamilySearchMatchResult &b) { return a.score > b.score; });
    m_results = std::move(results);
    return true;
}

// MARK: What hangs on a person

FamilySearchPersonInformationReadJob::FamilySearchPersonInformationReadJob(
    FamilySearchJobDelegate *delegate, Kind kind, const QString &familySearchID)
    : FamilySearchJob(delegate)
    , m_kind(kind)
    , m_familySearchID(familySearchID)
{
}

FamilySearchJob::Request FamilySearchPersonInformationReadJob::request() const
{
    Request request;
    switch (m_kind) {
    case RecordHints:
        request.path = personPath(m_familySearchID, QStringLiteral("/matches"));
        // This item is what sets record hints apart from possible duplicates, which
        // FamilySearchPersonMatchJob asks for at the same path without it.
        request.query.addQueryItem(QStringLiteral("collection"), QStringLiteral("records"));
        request.accept = FamilySearchGedcomX::AtomMediaType;
        break;
    case Discussions:
        request.path = personPath(m_familySearchID, QStringLiteral("/discussion-references"));
        request.accept = FamilySearchGedcomX::FamilySearchMediaType;
        break;
    case Sources:
        request.path = personPath(m_familySearchID, QStringLiteral("/sources"));
        request.accept = FamilySearchGedcomX::GedcomXMediaType;
        break;
    case Changes:
        request.path = personPath(m_familySearchID, QStringLiteral("/changes"));
        request.accept = FamilySearchGedcomX::AtomMediaType;
        break;
    case Ordinances:
        request.path = personPath(m_familySearchID, QStringLiteral("/ordinances"));
        request.accept = FamilySearchGedcomX::FamilySearchMediaType;
        break;
    }
    return request;
}

bool FamilySearchPersonInformationReadJob::readResponse(const QByteArray &body, Message *error)
{
    m_results.clear();
    if (body.trimmed().isEmpty())
        return true; // no content: nothing hangs on the person
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(body, &parseError);
    // Malformed text fails here, and so does valid JSON whose top level is an array.
    if (!parsed.isObject())
        return failWith(error, FamilySearchMessages::unreadableAnswer(parseError.errorString()));
    const QJsonObject root = parsed.object();
    // Discussions, sources and ordinances sit under the first person, hints and changes under the
    // root's "entries". An absent array or person reads as an empty object, so the loops below
    // find nothing and the job succeeds with no results.
    const QJsonObject person = root.value(QLatin1String("persons")).toArray().first().toObject();
    // Starts from the extra values and then sets "id" and "title", which win over equal keys among
    // them. A value absent from the answer becomes an empty string, so both keys are present in
    // each map made here.
    const auto add = [this](const QJsonObject &object, const QVariantMap &more = {}) {
        QVariantMap result = more;
        result.insert(QStringLiteral("id"), object.value(QLatin1String("id")).toString());
        result.insert(QStringLiteral("title"), object.value(QLatin1String("title")).toString());
        m_results.append(result);
    };
    switch (m_kind) {
    case RecordHints:
        for (const QJsonValue &entry : root.value(QLatin1String("entries")).toArray())
            add(entry.toObject(), {{QStringLiteral("status"), recordHintStatus(entry.toObject())}});
        break;
    case Changes:
        for (const QJsonValue &entry : root.value(QLatin1String("entries")).toArray())
            add(entry.toObject());
        break;
    case Discussions:
        for (const QJsonValue &reference : person.value(QLatin1String("discussion-references")).toArray()) {
            const QJsonObject object = reference.toObject();
            // The identifier is taken from "resourceId" when given, otherwise from the end of the
            // "resource" address. These maps hold "id" alone, without a title.
            QString id = object.value(QLatin1String("resourceId")).toString();
            if (id.isEmpty())
                id = lastSegment(object.value(QLatin1String("resource")).toString().toUtf8());
            m_results.append(QVariantMap {{QStringLiteral("id"), id}});
        }
        break;
    case Sources:
        for (const QJsonValue &reference : person.value(QLatin1String("sources")).toArray())
            add(reference.toObject());
        break;
    case Ordinances:
        for (const QJsonValue &ordinance : person.value(QLatin1String("ordinances")).toArray()) {
            const QJsonObject object = ordinance.toObject();
            add(object,
                {{QStringLiteral("type"), object.value(QLatin1String("type")).toString()},
                    {QStringLiteral("status"), object.value(QLatin1String("status")).toString()}});
        }
        break;
    }
    return true;
}

// MARK: Adding a person to the tree

void FamilySearchCreatePersonJob::setLocalPerson(Person *person)
{
    m_localPerson = person;
    m_context = person ? person->managedObjectContext() : nullptr;
    // The body is written now, from the person as it stands, so later edits are not sent. A null
    // person leaves it empty.
    m_body.clear();
    if (person) {
        FamilySearchGedcomXDocument document;
        PersonFamilySearchEntry entry = FamilySearchLocalPersons::entryForLocalPerson(person);
        // The service names the new person itself, so an identifier the local person may carry is
        // not sent along.
        entry.familySearchID.clear();
        document.persons.append(entry);
        m_body = FamilySearchGedcomX::write(document);
    }
}

FamilySearchJob::Request FamilySearchCreatePersonJob::request() const
{
    Request request;
    request.method = "POST";
    request.path = QStringLiteral("/platform/tree/persons");
    request.accept = FamilySearchGedcomX::GedcomXMediaType;
    request.contentType = FamilySearchGedcomX::GedcomXMediaType;
    request.body = m_body;
    request.isWrite = true;
    return request;
}

void FamilySearchCreatePersonJob::readHeaders(int, const QHash<QByteArray, QByteArray> &headers)
{
    // The identifier header is preferred, and the end of the location is the fallback. If both are
    // missing, m_createdID stays empty and readResponse reports a failure.
    m_createdID = QString::fromUtf8(headers.value("x-entity-id"));
    if (m_createdID.isEmpty())
        m_createdID = lastSegment(headers.value("location"));
}

bool FamilySearchCreatePersonJob::readResponse(const QByteArray &, Message *error)
{
    if (m_createdID.isEmpty())
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("no new person named")));
    // The service has answered by now, so createdFamilySearchID still names the new person even
    // when the local one is gone and cannot be linked.
    if (!m_context || !m_localPerson || !m_localPerson->isAlive())
        return failWith(error, FamilySearchMessages::unreadableAnswer(QStringLiteral("the person is gone")));
    m_localPerson->setFamilySearchID(m_createdID);
    // The answer's body is not read, so no version is known; the empty mark keeps the next check
    // from reporting a change.
    m_localPerson->setFamilySearchVersionMarkedCurrent(QString());
    return true;
}
