#pragma once

#include <QColor>
#include <QString>

// The program's shared colours. The colours of men, women, persons of unknown gender and children
// are user settings, stored in the form of BRDrawing_ColorsHelper::stringFromPlattformColor
// under the keys below; a setting that is missing or not a colour reads as the standard colour.
// Colours are read from the settings once and kept until resetColorCache (or a change of one of
// the keys through UserDefaults, which also resets the cache).
class CommonColorsHelper
{
public:
    CommonColorsHelper() = delete;

    static constexpr char manColorKey[] = "manColor";
    static constexpr char womanColorKey[] = "womanColor";
    static constexpr char unknownGenderColorKey[] = "unknownGenderColor";
    static constexpr char childColorKey[] = "childColor";

    // Writes the standard colour of each of the four settings: with overwrite only where a setting
    // has no value yet (launch), otherwise over every value (the preferences' reset). Resets the
    // cache.
    static void setStandardColorsOverwritingExistingColors(bool overwrite);
    static void resetColorCache();

    static QColor manColor();
    static QColor womanColor();
    static QColor unknownGenderColor();
    static QColor childColor();

    // The standard colour of one of the four keys; invalid for any other key.
    static QColor standardColorForKey(const QString &key);

    // A colour per generation level; neighbouring levels differ clearly and the colours repeat
    // every eight levels, for negative levels as well.
    static QColor colorForHierarchicalLevel(int level);

    static QColor addTouchBarButtonBezelColor();
    static QColor deleteTouchBarButtonBezelColor();
};
