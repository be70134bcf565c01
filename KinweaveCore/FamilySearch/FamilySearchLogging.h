#pragma once

#include "platform/Logging.h"

// The FamilySearch client: requests by method and path only (never a query, a body or a header, where
// names, passwords and tokens travel), and the reasons of refusals.
KW_LOGGING_CATEGORY(lcFamilySearch, "familysearch")
