#pragma once

#include "platform/Logging.h"

// Usage statistics and announcements.
KW_LOGGING_CATEGORY(lcStats, "stats")
