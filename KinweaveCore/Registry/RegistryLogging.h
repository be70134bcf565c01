#pragma once

#include "platform/Logging.h"

// The registry of panes and functions.
KW_LOGGING_CATEGORY(lcRegistry, "registry")
