#include "KinweaveCore/KinweaveCore.h"
