#pragma once

#include "platform/Logging.h"

// The controls, popovers and alerts.
KW_LOGGING_CATEGORY(lcControls, "controls")
