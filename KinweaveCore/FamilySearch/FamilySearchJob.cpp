/*
 * Records how a job ended, then tells its owner: through the callable if one is set, else through
 * the delegate, and not at all once cancel() has cleared both.
 */
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

FamilySearchJob::FamilySearchJob(FamilySearchJobDelegate *delegate)
    : m_delegate(delegate)
{
}

FamilySearchJob::~FamilySearchJob() = default;

void FamilySearchJob::cancel()
{
    m_cancelled = true;
    m_delegate = nullptr;
    m_didComplete = nullptr;
    m_didFail = nullptr;
}

void FamilySearchJob::reportCompleted()
{
    m_finished = true;
    // A cancelled job is still marked finished, and a failed one keeps its error; only the report
    // is dropped.
    if (m_cancelled)
        return;
    if (m_didComplete)
        m_didComplete(this);
    else if (m_delegate)
        m_delegate->familySearchJobCompleted(this);
}

void FamilySearchJob::reportFailed(const Message &error)
{
    m_finished = true;
    m_error = error;
    if (m_cancelled)
        return;
    if (m_didFail)
        m_didFail(this, error);
    else if (m_delegate)
        m_delegate->familySearchJobFailed(this, error);
}

void FamilySearchJob::reportCachedResponse()
{
    if (!m_cancelled && m_delegate)
        m_delegate->familySearchJobDidFoundCacheResponse(this);
}
