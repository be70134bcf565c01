/*
 * Names the logging category under which MaintenanceRewrite reports a failed commit.
 */
#pragma once

#include "platform/Logging.h"

KW_LOGGING_CATEGORY(lcMaintenance, "maintenance")
