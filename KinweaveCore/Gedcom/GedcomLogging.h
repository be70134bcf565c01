#pragma once

#include "platform/Logging.h"

// GEDCOM files read and written.
KW_LOGGING_CATEGORY(lcGedcom, "gedcom")
