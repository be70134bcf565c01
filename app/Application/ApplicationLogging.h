#pragma once

#include "platform/Logging.h"

// Documents, menus, preferences and start-up.
KW_LOGGING_CATEGORY(lcApplication, "application")
