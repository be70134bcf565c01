#pragma once

#include "platform/Logging.h"

// Cloud synchronisation: the document server's client, the coordinator and the database handlers.
KW_LOGGING_CATEGORY(lcCloudKit, "cloud")
