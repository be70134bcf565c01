#pragma once

#include "platform/Logging.h"

// Images and drawing.
KW_LOGGING_CATEGORY(lcDrawing, "drawing")
