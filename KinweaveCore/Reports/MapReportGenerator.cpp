#include "KinweaveCore/Reports/MapReportGenerator.h"

namespace {
bool &mapKitAvailable()
{
    static bool available = true;
    return available;
}
} // namespace

bool MapReportGenerator::appleMapKitIsAvailable()
{
    return mapKitAvailable();
}

void MapReportGenerator::setAppleMapKitAvailable(bool available)
{
    mapKitAvailable() = available;
}
