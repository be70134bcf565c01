#include "KinweaveCore/History/HistoryDatabase.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"

namespace {
HistoryDatabase *g_shared = nullptr;
} // namespace

HistoryDatabase::HistoryDatabase()
    : m_context(new ManagedObjectContext(this))
{
    // The history events are reference data: nothing in them is the user's to undo.
    m_context->setUndoManager(nullptr);
}

HistoryDatabase::~HistoryDatabase() = default;

void HistoryDatabase::initializeHistoryDatabase()
{
    if (!g_shared)
        g_shared = new HistoryDatabase;
}

void HistoryDatabase::closeHistoryDatabase()
{
    delete g_shared;
    g_shared = nullptr;
}

HistoryDatabase *HistoryDatabase::sharedHistoryDatabase()
{
    return g_shared;
}
