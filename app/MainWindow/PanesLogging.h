#pragma once

#include "platform/Logging.h"

// Windows, panes, sheets and editors.
KW_LOGGING_CATEGORY(lcPanes, "panes")
