#include "KinweaveCore/Model/Entities/Scope.h"

KW_MANAGED_OBJECT_CLASS(Scope)

void Scope::registerDerivedKeys() { }
