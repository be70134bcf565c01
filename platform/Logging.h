#pragma once

#include <QLoggingCategory>

// One logging category per area, all declared here so that the names stay one family
// ("kinweave.<area>") and can be switched on together: QT_LOGGING_RULES="kinweave.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcModel)
Q_DECLARE_LOGGING_CATEGORY(lcPredicate)
Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcPackages)
Q_DECLARE_LOGGING_CATEGORY(lcGedcom)
Q_DECLARE_LOGGING_CATEGORY(lcDates)
Q_DECLARE_LOGGING_CATEGORY(lcRegistry)
Q_DECLARE_LOGGING_CATEGORY(lcStats)
Q_DECLARE_LOGGING_CATEGORY(lcDrawing)
Q_DECLARE_LOGGING_CATEGORY(lcCharts)
Q_DECLARE_LOGGING_CATEGORY(lcApplication)
Q_DECLARE_LOGGING_CATEGORY(lcPanes)
Q_DECLARE_LOGGING_CATEGORY(lcControls)
