#pragma once

#include <QString>

// Builds display and sorting names from the name parts, in one of the name formats of the settings.
class NameFormatter
{
public:
    enum Format {
        FirstMiddleLast = 0, // Prefix First Middle Last Suffix
        LastCommaFirst = 1, // Last, Prefix First Middle Suffix
        FirstMiddleLASTUpper = 2, // Prefix First Middle LAST Suffix
        LastFirstMiddle = 3, // Last First Middle
    };

    struct Parts
    {
        QString prefix, first, middle, last, suffix;
    };
    static QString format(const Parts &parts, int format, bool includePrefix = true);
    // In the formats of the settings.
    static QString displayName(const Parts &parts);
    static QString sortingName(const Parts &parts);

    // The formats of the display name and of the sorting name, from the settings. They are read on
    // first use and again after a setting changed, on the main thread.
    static int displayFormat();
    static int sortingFormat();
    static bool sortingIncludesPrefix();

    // Threads: other threads may ask for the formats and build names (displayName, sortingName)
    // while the main thread waits for them, provided the main thread called prepareForConcurrentUse
    // before starting them: it reads the settings now, so the workers only read what it read.
    static void prepareForConcurrentUse();
};
