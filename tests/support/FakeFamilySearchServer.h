#pragma once

#include "tests/support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

// A loopback stand-in of the FamilySearch service for tests, speaking the documented JSON: the OAuth
// 2 password grant at /cis-web/oauth2/v3/token, the current user, persons (from the fixtures in
// tests/data/familysearch/), the ordinance access check, the tree's match query and a person's
// possible duplicates (Atom feeds with scores), what hangs on a person (record hints, discussion
// references, sources, changes, ordinances), merged persons (a move to the survivor) and new
// persons (201 naming the new identifier). It listens on 127.0.0.1 only, plain or with TLS, and
// records every request it was sent (the transport is LoopbackHttpServer's).
//
// One account is known (name, password, application key); a test may queue answers of its own for a
// method and path (a 429 before the real answer, a 401 in the middle of a job), which go first, or
// hold answers until it has looked at what shows meanwhile.
class FakeFamilySearchServer : public LoopbackHttpServer
{
    Q_OBJECT
public:
    explicit FakeFamilySearchServer(QObject *parent = nullptr);
    ~FakeFamilySearchServer() override;

    // Points the program's settings at this server (both addresses), with the application key the
    // server accepts and FamilySearch turned on: what each test does before it signs in.
    void pointSettingsHere() const;

    // The one account and the application key the service accepts.
    void setAccount(const QString &userName, const QString &password, const QString &applicationKey);
    QByteArray token() const { return m_token; }
    void setOrdinanceAccess(bool allowed) { m_ordinanceAccess = allowed; }

    // The persons of the tree: when the service last changed one (its "attribution"), one merged
    // into another (read with a move to the survivor), and the matches a query for a given name
    // finds (persons of the fixtures, with their scores).
    void setPersonModified(const QString &id, qint64 modified) { m_modified.insert(id, modified); }
    void setMergedPerson(const QString &id, const QString &survivorID) { m_merged.insert(id, survivorID); }
    void setMatches(const QString &givenName, const QList<std::pair<QString, double>> &matches)
    {
        m_matches.insert(givenName, matches);
    }
    // The tree's person search: the persons (with scores) a query naming that given name finds,
    // answered a page at a time (count, start) with their number under "results".
    void setSearchResults(const QString &givenName, const QList<std::pair<QString, double>> &results)
    {
        m_searchResults.insert(givenName, results);
    }
    // The answer (a JSON body) below a person: "matches" (possible duplicates), "matches?records"
    // (record hints), "discussion-references", "sources", "changes", "ordinances". None is No Content.
    void setPersonResource(const QString &id, const QString &resource, const QByteArray &body)
    {
        m_resources.insert(id + QLatin1Char('/') + resource, body);
    }
    // The identifier the next person added to the tree gets.
    void setNextCreatedPersonID(const QString &id) { m_nextCreatedID = id; }

    // Persons beyond the fixtures (GEDCOM X person objects, with an "id"); they come first.
    void addPerson(const QJsonObject &person) { m_addedPersons.append(person); }
    // Relationships of added persons: a child with its parents (either may be empty) and a couple.
    // A read of persons answers those that name one of the persons read.
    void addChildAndParents(const QString &child, const QString &parent1, const QString &parent2);
    void addCouple(const QString &person1, const QString &person2);
    // A person of the service's tree in its JSON form, for addPerson.
    static QJsonObject personObject(const QString &id, const QString &given, const QString &surname,
        bool female, const QString &birthDate = QString());
    // The service's merge analysis of survivor and duplicate (a JSON body with "mergeAnalyses"); a
    // merge of persons without one is refused.
    void setMergeAnalysis(const QString &survivorID, const QString &duplicateID, const QByteArray &body)
    {
        m_mergeAnalyses.insert(survivorID + QLatin1Char('/') + duplicateID, body);
    }
    // The standard places the place search finds for a name (as given in the query's quotes), best
    // first: identifier, name and full name. Other names find none.
    struct Place
    {
        QString id;
        QString name;
        QString fullName;
    };
    void setPlaces(const QString &name, const QList<Place> &places) { m_places.insert(name, places); }
    // New relationships (couples, children with their parents) are answered 201 with this
    // identifier; deletions of relationships and not-a-match declarations 204.
    void setNextCreatedRelationshipID(const QString &id) { m_nextRelationshipID = id; }
    // Updates of a person (POST of conclusions), deletions of conclusions and merges are answered
    // 204, unless a test queues an answer of its own (a 409 conflict).

    // Temple ordinances (documented resources below /platform/ordinances): a person's ordinances as
    // the service's JSON objects ({"type", "status", "participants", …}), read with ?pid=; a
    // reservation (POST …/persons/{pid}/reservations) marks the ordinances it names as reserved for
    // the user or the temple, a deletion (DELETE) frees the user's; the card (GET …/card) is a small
    // PDF; the policy is HTML; the user's reservations list every reserved ordinance.
    void setOrdinances(const QString &personID, const QJsonArray &ordinances);
    QJsonArray ordinances(const QString &personID) const { return m_ordinances.value(personID); }
    void setPolicyHtml(const QByteArray &html) { m_policyHtml = html; }
    static QByteArray cardPDF();

    // Record pages of the web site (the same address): GET /ark:/61903/1:1:{id} is a small HTML page
    // of the record with a link to its picture (/ark:/61903/3:1:{id}, a JPEG), one to a person's page
    // of the tree (/tree/person/details/{id}) and one that asks for a new window (/help/records); a
    // record hint's status (POST …/persons/{pid}/matches) is answered 204. The record hints' feed
    // entry of a record with that ARK, for setPersonResource(…, "matches?records", …).
    static QJsonObject recordHintEntry(
        const QString &recordID, const QString &title, const QString &status, const QString &arkAddress);
    static QByteArray recordPicture();

    // A fixture file of tests/data/familysearch.
    static QByteArray fixture(const QString &name);

    // The user's source box and persons' source references (documented resources below
    // /platform/sources, /platform/tree/persons/{pid}/sources and …/source-references): collections
    // (the default one has no title) holding source descriptions (GEDCOM X objects with "titles",
    // "citations", "notes", "about"), created (201 with a Location), renamed, moved and deleted as
    // asked; a collection that still holds descriptions is not deleted (409). A new description's
    // contributor is the signed-in user. References are created and changed by a POST of the person
    // with "sources", deleted one by one.
    void addSourceCollection(const QString &id, const QString &title);
    void addSourceDescription(const QString &collectionID, const QJsonObject &description);
    static QJsonObject sourceDescriptionObject(const QString &id, const QString &title,
        const QString &about = QString(), const QString &contributor = QString());
    // A reference of the person to a description, with tag types ("http://gedcomx.org/Birth").
    void addPersonSourceReference(const QString &personID, const QString &referenceID,
        const QString &descriptionID, const QStringList &tags = {});
    QJsonArray personSourceReferences(const QString &personID) const
    {
        return m_sourceReferences.value(personID);
    }
    QList<QJsonObject> sourceDescriptionsIn(const QString &collectionID) const;
    std::optional<QJsonObject> sourceDescription(const QString &id) const;

    // A person's change history (documented Atom feed below …/persons/{pid}/changes), newest first,
    // answered a page at a time (count, from) with a "next" link while more follow; a restore (POST
    // /platform/tree/changes/{id}/restore) of a change with a restore link is answered 204 and
    // recorded. Contributors (GET /platform/users/agents/{id}) as their JSON objects.
    void setChanges(const QString &personID, const QList<QJsonObject> &entries)
    {
        m_changes.insert(personID, entries);
    }
    static QJsonObject changeEntry(const QString &id, const QString &title, qint64 updated,
        const QString &contributorName, const QString &agentID, const QString &objectType,
        const QString &objectID, const QString &reason, bool restorable,
        const QString &factValue = QString());
    QStringList restoredChanges() const { return m_restoredChanges; }
    void addAgent(const QJsonObject &agent)
    {
        m_agents.insert(agent.value(QLatin1String("id")).toString(), agent);
    }
    static QJsonObject agentObject(const QString &id, const QString &name, const QString &account = QString(),
        const QString &email = QString(), const QString &phone = QString(),
        const QString &address = QString());

    // Discussions of persons (documented resources below /platform/discussions and the person's
    // discussion-references): read, commented, created (201 with a Location) and deleted as asked.
    void addDiscussion(const QString &personID, const QString &id, const QString &title,
        const QString &details, const QString &contributorID, qint64 modified);
    void addDiscussionComment(const QString &discussionID, const QString &id, const QString &text,
        const QString &contributorID, qint64 created);
    QStringList discussionIDsOf(const QString &personID) const
    {
        return m_discussionReferences.value(personID);
    }
    QJsonArray commentsOf(const QString &discussionID) const
    {
        return m_discussionComments.value(discussionID);
    }

protected:
    Response defaultAnswer(const Request &request) override;

private:
    QByteArray personsDocument(const QStringList &ids) const;
    std::optional<Response> ordinanceAnswer(const Request &request);
    std::optional<Response> recordPageAnswer(const Request &request) const;
    std::optional<Response> sourcesAnswer(const Request &request);
    std::optional<Response> collaborationAnswer(const Request &request);
    QByteArray matchesFeed(const QList<std::pair<QString, double>> &matches) const;

    QString m_userName = QStringLiteral("ann.kinweave");
    QString m_password = QStringLiteral("p&ss+w=rd");
    QString m_applicationKey = QStringLiteral("TEST-KEY-1234");
    QByteArray m_token = "fake-token-5a7e1c";
    bool m_ordinanceAccess = false;
    QHash<QString, qint64> m_modified;
    QHash<QString, QString> m_merged;
    QHash<QString, QList<std::pair<QString, double>>> m_matches;
    QHash<QString, QList<std::pair<QString, double>>> m_searchResults;
    QHash<QString, QByteArray> m_resources;
    QString m_nextCreatedID = QStringLiteral("KWNW-NEW");
    QList<QJsonObject> m_addedPersons;
    QList<QJsonObject> m_addedChildAndParents;
    QList<QJsonObject> m_addedCouples;
    QHash<QString, QJsonArray> m_ordinances;
    QByteArray m_policyHtml = "<h5>Who You Can Do Ordinances For</h5><p>Your own family. <a "
                              "href=\"https://www.example.org/policy\">More</a></p>";
    QHash<QString, QByteArray> m_mergeAnalyses;
    QHash<QString, QList<Place>> m_places;
    QString m_nextRelationshipID = QStringLiteral("KWRL-NEW");
    QList<QJsonObject> m_sourceCollections;
    QList<QJsonObject> m_sourceDescriptions; // each with "collection", the collection it lies in
    QHash<QString, QJsonArray> m_sourceReferences;
    int m_nextSourceNumber = 1;
    QHash<QString, QList<QJsonObject>> m_changes;
    QStringList m_restoredChanges;
    QHash<QString, QJsonObject> m_agents;
    QHash<QString, QStringList> m_discussionReferences;
    QHash<QString, QJsonObject> m_discussions;
    QHash<QString, QJsonArray> m_discussionComments;
    int m_nextDiscussionNumber = 1;
};
