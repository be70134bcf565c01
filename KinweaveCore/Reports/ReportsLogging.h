#pragma once

#include "platform/Logging.h"

// Report generation, layout and drawing.
KW_LOGGING_CATEGORY(lcReports, "reports")
