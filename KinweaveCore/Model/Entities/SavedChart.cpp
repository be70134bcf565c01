/*
 * Binds SavedChart to the object model; it registers no derived keys.
 */
#include "KinweaveCore/Model/Entities/SavedChart.h"

KW_MANAGED_OBJECT_CLASS(SavedChart)

void SavedChart::registerDerivedKeys() { }
