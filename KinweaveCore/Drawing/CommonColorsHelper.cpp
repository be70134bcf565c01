/*
 * Serves four colours that the user can change, plus a fixed palette for generation levels and two
 * fixed button colours. A read of a user colour goes through one cache shared by the whole
 * program: on a miss the setting is fetched and parsed, and the standard colour steps in where
 * that yields no valid one. The first such read also connects a listener to UserDefaults, which
 * drops the cached colour of a key when its setting changes, so the next read fetches it afresh.
 */
#include "KinweaveCore/Drawing/CommonColorsHelper.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QObject>

#include <array>

namespace {
struct ColorCache
{
    // Fallback colours are kept here too, so a missing setting is looked up once and not at each
    // read.
    QHash<QString, QColor> colors;
    // Stays true when the colours are cleared: a second connection would only repeat the work of
    // the first.
    bool observing = false;
};

ColorCache &colorCache()
{
    static ColorCache cache;
    return cache;
}

const std::array<const char *, 4> &colorKeys()
{
    static const std::array<const char *, 4> keys = {CommonColorsHelper::manColorKey,
        CommonColorsHelper::womanColorKey, CommonColorsHelper::unknownGenderColorKey,
        CommonColorsHelper::childColorKey};
    return keys;
}

// Filters the change signal, which reports other settings as well as the colours.
bool isColorKey(const QString &key)
{
    for (const char *k : colorKeys()) {
        if (key == QLatin1String(k))
            return true;
    }
    return false;
}

void observeSettings()
{
    ColorCache &cache = colorCache();
    if (cache.observing)
        return;
    cache.observing = true;
    // A colour written anywhere (the preferences' colour wells included) is seen at once.
    QObject::connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged,
        UserDefaults::standardUserDefaults(), [](const QString &key) {
            if (isColorKey(key))
                colorCache().colors.remove(key);
        });
}

QColor storedColor(const QString &key)
{
    const QVariant value = UserDefaults::standardUserDefaults()->objectForKey(key);
    if (!value.isValid())
        return QColor();
    // A setting can hold a colour object as well as text; only the text form needs parsing.
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    return BRDrawing_ColorsHelper::plattformColorFromString(value.toString());
}

QColor cachedColor(const char *key)
{
    observeSettings();
    const QString name = QLatin1String(key);
    ColorCache &cache = colorCache();
    const auto found = cache.colors.constFind(name);
    if (found != cache.colors.constEnd())
        return *found;
    QColor color = storedColor(name);
    // Catches both a missing setting and text that did not parse to a colour.
    if (!color.isValid())
        color = CommonColorsHelper::standardColorForKey(name);
    cache.colors.insert(name, color);
    return color;
}
} // namespace

QColor CommonColorsHelper::standardColorForKey(const QString &key)
{
    if (key == QLatin1String(manColorKey))
        return BRDrawing_ColorsHelper::plattformColorWithByteRed(107, 155, 210, 1);
    if (key == QLatin1String(womanColorKey))
        return BRDrawing_ColorsHelper::plattformColorWithByteRed(224, 122, 154, 1);
    if (key == QLatin1String(unknownGenderColorKey))
        return BRDrawing_ColorsHelper::plattformColorWithByteRed(160, 160, 168, 1);
    if (key == QLatin1String(childColorKey))
        return BRDrawing_ColorsHelper::plattformColorWithByteRed(242, 193, 78, 1);
    return QColor();
}

void CommonColorsHelper::setStandardColorsOverwritingExistingColors(bool overwrite)
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    for (const char *key : colorKeys()) {
        const QString name = QLatin1String(key);
        // With overwrite false a key that already has a value keeps it; with true all four are
        // written.
        if (!overwrite && defaults->hasKey(name))
            continue;
        // Stored as text, the form that storedColor parses back on the next read.
        defaults->setObjectForKey(
            BRDrawing_ColorsHelper::stringFromPlattformColor(standardColorForKey(name)), name);
    }
    resetColorCache();
}

void CommonColorsHelper::resetColorCache()
{
    colorCache().colors.clear();
}

QColor CommonColorsHelper::manColor()
{
    return cachedColor(manColorKey);
}

QColor CommonColorsHelper::womanColor()
{
    return cachedColor(womanColorKey);
}

QColor CommonColorsHelper::unknownGenderColor()
{
    return cachedColor(unknownGenderColorKey);
}

QColor CommonColorsHelper::childColor()
{
    return cachedColor(childColorKey);
}

QColor CommonColorsHelper::colorForHierarchicalLevel(int level)
{
    // Hues far apart for neighbouring levels, all of a middle lightness so white titles read.
    static const std::array<QColor, 8> palette = {
        QColor(214, 69, 65), // red
        QColor(230, 126, 34), // orange
        QColor(196, 160, 0), // ochre
        QColor(76, 163, 76), // green
        QColor(22, 160, 160), // teal
        QColor(52, 120, 210), // blue
        QColor(125, 85, 200), // violet
        QColor(200, 70, 150), // magenta
    };
    const int count = int(palette.size());
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. Level -1 gives -1, then 7, the last entry; level 9 gives 1, then 9, then 1 again.
    const int index = ((level % count) + count) % count;
    return palette[size_t(index)];
}

QColor CommonColorsHelper::addTouchBarButtonBezelColor()
{
    return QColor(46, 150, 72);
}

QColor CommonColorsHelper::deleteTouchBarButtonBezelColor()
{
    return QColor(208, 52, 44);
}
