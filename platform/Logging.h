#pragma once

#include <QLoggingCategory>

// Each area declares its logging category in a header of its own beside its code (ModelLogging.h,
// ControlsLogging.h …) with KW_LOGGING_CATEGORY, so that the names stay one family
// ("kinweave.<area>") and can be switched on together: QT_LOGGING_RULES="kinweave.*.debug=true".
#define KW_LOGGING_CATEGORY(name, area)                                                                      \
    inline const QLoggingCategory &name()                                                                    \
    {                                                                                                        \
        static const QLoggingCategory category("kinweave." area);                                            \
        return category;                                                                                     \
    }

// The platform layer's own.
KW_LOGGING_CATEGORY(lcPlatform, "platform")
