#pragma once

#include "platform/Logging.h"

// The model, its objects and its fetches.
KW_LOGGING_CATEGORY(lcModel, "model")
