#pragma once

#include "platform/Logging.h"

// Database packages, backups and conversions.
KW_LOGGING_CATEGORY(lcPackages, "packages")
