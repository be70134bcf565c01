#pragma once

#include "platform/Logging.h"

// The OpenGL engine, the globe and its tiles.
KW_LOGGING_CATEGORY(lcGlobe, "globe")
