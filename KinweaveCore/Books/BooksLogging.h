#pragma once

#include "platform/Logging.h"

// Books: their items, stored options and editing.
KW_LOGGING_CATEGORY(lcBooks, "books")
