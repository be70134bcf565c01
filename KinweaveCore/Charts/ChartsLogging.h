#pragma once

#include "platform/Logging.h"

// Charts, their archive and their renderers.
KW_LOGGING_CATEGORY(lcCharts, "charts")
