#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <functional>

class FamilySearchJob;

// Who started a job hears how it ended, on the main thread; every operation may be left out.
class FamilySearchJobDelegate
{
public:
    virtual ~FamilySearchJobDelegate() = default;
    virtual void familySearchJobCompleted(FamilySearchJob *) { }
    virtual void familySearchJobFailed(FamilySearchJob *, const Message &) { }
    // An answer kept from an earlier, identical request, before the fresh one arrives.
    virtual void familySearchJobDidFoundCacheResponse(FamilySearchJob *) { }
};

// One request to the service, queued on a document's coordinator (addJobToQueAndStartWhenReady),
// which runs the queue in order. A job reports to its delegate, or to the callables set in place of
// the delegate's operations. cancel() ends every report: the owner cancels a job it gives up, and
// the job deletes itself once the coordinator is done with it.
class FamilySearchJob : public QObject
{
    Q_OBJECT
public:
    using CompleteSelector = std::function<void(FamilySearchJob *)>;
    using FailSelector = std::function<void(FamilySearchJob *, const Message &)>;

    explicit FamilySearchJob(FamilySearchJobDelegate *delegate);
    ~FamilySearchJob() override;

    FamilySearchJobDelegate *delegate() const { return m_delegate; }
    void setDidCompleteSelector(CompleteSelector selector) { m_didComplete = std::move(selector); }
    void setDidFailSelector(FailSelector selector) { m_didFail = std::move(selector); }

    void cancel();
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }
    // Why the job failed; empty while it has not.
    const Message &error() const { return m_error; }

    // What the coordinator sends for the job.
    struct Request
    {
        QByteArray method = "GET";
        QString path; // below the service's API address
        QUrlQuery query;
        QByteArray accept;
        QByteArray contentType;
        QByteArray body;
        // The reason of a change where the service reads it from a header ("X-Reason"): sent on one
        // line, so that no text of the user's can add headers of its own.
        QString reason;
        // A write the service may refuse for this user (the coordinator then stops offering them).
        bool isWrite = false;
        // A read whose answer may be kept and offered early to the next identical request.
        bool cacheable = false;
    };
    virtual Request request() const = 0;
    // Whether an answer of that status is read (success; a job may also take a move, 301).
    virtual bool acceptsStatus(int status) const { return status >= 200 && status < 300; }
    // The answer's headers (names in lower case), before its body is read.
    virtual void readHeaders(int status, const QHash<QByteArray, QByteArray> &headers)
    {
        Q_UNUSED(status);
        Q_UNUSED(headers);
    }
    // Reads the service's answer (status 2xx); false with the reason when the answer is unusable.
    virtual bool readResponse(const QByteArray &body, Message *error) = 0;
    // A job of several requests answers true after an answer it read while it has another to send:
    // the coordinator sends that one next, before the rest of the queue, and reports only at the end.
    virtual bool wantsAnotherRequest() const { return false; }

    // Used by the coordinator.
    void reportCompleted();
    void reportFailed(const Message &error);
    void reportCachedResponse();

private:
    FamilySearchJobDelegate *m_delegate;
    CompleteSelector m_didComplete;
    FailSelector m_didFail;
    Message m_error;
    bool m_cancelled = false;
    bool m_finished = false;
};
