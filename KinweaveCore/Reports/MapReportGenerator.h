#pragma once

// The map report. So far only the question whether maps can be shown at all, which decides whether
// the map functions are offered.
class MapReportGenerator
{
public:
    // Yes: the program shows maps with its own map view. A session without it (a build that leaves
    // it out, or a test of the registry without maps) switches the answer off.
    static bool appleMapKitIsAvailable();
    static void setAppleMapKitAvailable(bool available);
};
