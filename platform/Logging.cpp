/*
 * Defines logging categories under the shared "kinweave." prefix; each macro line expands to a
 * function returning one static category object, whose quoted name is what logging filter rules
 * match against.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "kinweave.platform")
Q_LOGGING_CATEGORY(lcModel, "kinweave.model")
Q_LOGGING_CATEGORY(lcPredicate, "kinweave.predicate")
Q_LOGGING_CATEGORY(lcStore, "kinweave.store")
Q_LOGGING_CATEGORY(lcPackages, "kinweave.packages")
Q_LOGGING_CATEGORY(lcGedcom, "kinweave.gedcom")
Q_LOGGING_CATEGORY(lcDates, "kinweave.dates")
Q_LOGGING_CATEGORY(lcRegistry, "kinweave.registry")
Q_LOGGING_CATEGORY(lcStats, "kinweave.stats")
Q_LOGGING_CATEGORY(lcApplication, "kinweave.application")
Q_LOGGING_CATEGORY(lcPanes, "kinweave.panes")
Q_LOGGING_CATEGORY(lcControls, "kinweave.controls")
