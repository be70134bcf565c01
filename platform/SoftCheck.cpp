/*
 * Logs each failed check and counts it in an atomic, so several threads may report failures at
 * once.
 */
#include "platform/SoftCheck.h"

#include "platform/Logging.h"

#include <atomic>

namespace {
std::atomic<int> g_failures {0};
}

void kwSoftCheckFailed(const char *condition, const char *file, int line)
{
    ++g_failures;
    qCCritical(lcPlatform, "Check failed: \"%s\" in %s:%d", condition, file, line);
}

int kwSoftCheckFailureCount()
{
    return g_failures.load();
}
