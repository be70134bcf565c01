#include "resources/Resources.h"

// The resources register themselves when the library loads; calling this keeps the linker from
// dropping the library from programs that reference nothing else in it.
void kwInitResources() { }
