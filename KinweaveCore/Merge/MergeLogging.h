#pragma once

#include "platform/Logging.h"

// Merges of another database or a GEDCOM file into the open one.
KW_LOGGING_CATEGORY(lcMerge, "merge")
