#include "KinweaveCore.h"
