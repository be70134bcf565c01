#pragma once

#include "platform/Logging.h"

// The database files.
KW_LOGGING_CATEGORY(lcStore, "store")
