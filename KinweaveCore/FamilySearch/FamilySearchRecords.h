#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class FamilySearchCoordinator;
class ManagedObjectContext;
class Person;
class QNetworkAccessManager;
class QNetworkReply;
class Source;

// One record hint of a person: a record of the service that may concern the person.
struct FamilySearchRecordResult
{
    enum Status { Pending = 1, Accepted = 2, Rejected = 3 };

    QString id;
    QString title;
    double score = 0;
    int status = Pending;
    // The record's persistent address on the service's web site ("…/ark:/61903/1:1:…").
    QString arkLinkURLString;
    // The web site's page that attaches the record to the person as a source; empty without an ARK.
    QString sourceLinkerURLString;

    bool operator==(const FamilySearchRecordResult &other) const = default;
};

// Reads a person's record hints (the documented match resource of the "records" collection), or
// sends the new status of one of them.
class FamilySearchRecordHintsJob : public FamilySearchJob
{
    Q_OBJECT
public:
    FamilySearchRecordHintsJob(FamilySearchJobDelegate *delegate, const QString &personFamilySearchID);
    // A status update of record (its id) to status instead of a read.
    void setStatusUpdate(const QString &recordID, int status);

    bool isStatusUpdate() const { return !m_recordID.isEmpty(); }
    const QList<FamilySearchRecordResult> &results() const { return m_results; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

    // The service's status identifiers and ours.
    static QString statusIdentifier(int status);
    static int statusOfIdentifier(const QString &identifier);

private:
    QString m_personID;
    QString m_recordID;
    int m_status = 0;
    QList<FamilySearchRecordResult> m_results;
};

// The record hints of one linked person, for the sheet that lists them. state: 0 none, 1 loading,
// 2 the list is there, 3 a status was changed, 4 the service refused (error() says why; the list
// stays as it was). A record becomes a local source, or is attached to existing ones, as a web link
// to its page cited by the person, each as one undo step.
class FamilySearchShowRecordsController : public QObject, public FamilySearchJobDelegate
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    enum State { None = 0, Loading = 1, Loaded = 2, StatusUpdated = 3, Refused = 4 };

    FamilySearchShowRecordsController(FamilySearchCoordinator *coordinator,
        const QString &personFamilySearchID, Person *person, QObject *parent = nullptr);
    ~FamilySearchShowRecordsController() override;

    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    Person *person() const;
    QString personFamilySearchID() const { return m_personID; }
    int state() const { return m_state; }
    const Message &error() const { return m_error; }
    const QList<FamilySearchRecordResult> &recordResults() const { return m_results; }

    void start();
    void stop();

    // The record's page to show in the program: its ARK on the service's web site; invalid for an
    // address that is not one of the web site's.
    QUrl urlRedirectRequestForRecordARKURLString(
        const QString &arkLinkURLString, const QString &personFamilySearchID) const;
    // Whether a page leaves the program for the user's browser: everything but the record pages
    // (and images) of the service's web site.
    bool shouldRedirectURLToDefaultBrowser(const QUrl &url) const;
    // The address given to the user's browser for a page of the service: web addresses only, and
    // never with a token (the user signs in there).
    static QUrl urlRedirectURLForFamilySearchURL(const QUrl &url);

    // Sends the record's new status; the list follows once the service agreed.
    void updateStatusOfRecord(const FamilySearchRecordResult &record, int status);
    // A new local source from the record, cited by the person; false when none could be made.
    bool createNewSourceWithRecordResult(const FamilySearchRecordResult &record);
    // The record's page linked to source, and source cited by the person (each once).
    bool attachRecordResult(const FamilySearchRecordResult &record, Source *source);

signals:
    void stateChanged(int state);

protected:
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void run(FamilySearchRecordHintsJob *job, int workingState);
    void setState(int state);
    ManagedObjectContext *context() const;

    QPointer<FamilySearchCoordinator> m_coordinator;
    QString m_personID;
    Person *m_person;
    QPointer<ManagedObjectContext> m_context;
    int m_state = None;
    Message m_error;
    QList<FamilySearchRecordResult> m_results;
    QPointer<FamilySearchRecordHintsJob> m_job;
    QString m_updatingRecordID;
    int m_updatingStatus = 0;
};

// Downloads the picture of a record (the address the record page answered with an image) and keeps
// it as a picture of a new source of the person or of chosen sources. state: 0 none,
// 1 downloading, 2 downloaded (downloadedImage is the decoded picture), 3 failed (error() says
// why: unreachable, refused, too large or no picture). Nothing is attached unless it decoded.
class FamilySearchRecordsImageDownloadController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
public:
    enum State { None = 0, Downloading = 1, Downloaded = 2, Failed = 3 };
    // What a record picture may weigh.
    static constexpr qint64 MaximumImageBytes = 64 * 1024 * 1024;

    FamilySearchRecordsImageDownloadController(const QUrl &urlToDownload,
        FamilySearchCoordinator *coordinator, Person *sourceContainer,
        const FamilySearchRecordResult &recordResult, QObject *parent = nullptr);
    ~FamilySearchRecordsImageDownloadController() override;

    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    int state() const { return m_state; }
    const Message &error() const { return m_error; }
    const QImage &downloadedImage() const { return m_image; }
    QByteArray downloadedData() const { return m_state == Downloaded ? m_bytes : QByteArray(); }

    void start();
    void stop();

    // A new source titled after the record, cited by the person, holding the picture; none before
    // the picture decoded.
    Source *createNewSourceInSourceContainer();
    // The picture added to source; false before the picture decoded.
    bool attachToSource(Source *source);

signals:
    void stateChanged(int state);

private:
    void finished();
    void fail(const Message &error);
    void setState(int state);

    QUrl m_url;
    QPointer<FamilySearchCoordinator> m_coordinator;
    Person *m_person;
    QPointer<ManagedObjectContext> m_context;
    FamilySearchRecordResult m_record;
    int m_state = None;
    Message m_error;
    QByteArray m_bytes;
    QImage m_image;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};
