#pragma once

#include "platform/Logging.h"

// The database files.
KW_LOGGING_CATEGORY(lcStore, "store")

// How the open's load read the tables' pages: for tests and profiling, off unless switched on.
inline const QLoggingCategory &lcStorePages()
{
    static const QLoggingCategory category("kinweave.store.pages", QtInfoMsg);
    return category;
}
