/*
 * Makes the program's fonts in pixel sizes and reads and writes their text form. The default fonts
 * start from the application font and get size, weight and upright style in sizedFont; the
 * monospaced one first picks a family by measuring glyphs. Named fonts are split into family and
 * style by pattern. Fonts read from text are checked before use, since their sizes and other
 * values may be anything.
 */
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "KinweaveCore/Support/UntrustedStream.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
QFont sizedFont(QFont font, qreal size, QFont::Weight weight)
{
    // QFont takes whole pixel sizes above 0, so 12.4 becomes 12 and anything below 1 becomes 1.
    // Slant is reset here as well, so a caller that wants italics must set them afterwards.
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(weight);
    font.setItalic(false);
    return font;
}

QFont baseFont()
{
    // Without a GUI application there is no application font to ask for.
    return qGuiApp ? QGuiApplication::font() : QFont();
}

// Measured rather than asked: font configurations call some monospaced families proportional (a
// few wide symbols are enough), and what matters to text laid out in columns is that these glyphs,
// narrow and wide alike, all advance the same.
bool hasEqualAdvances(const QString &family)
{
    QFont font(family);
    font.setPixelSize(32);
    // When a family is missing, Qt silently puts another in its place. The measurement would then
    // describe that substitute, so a family that doesn't resolve to itself is refused.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0)
        return false;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('i'));
    if (!(advance > 0))
        return false;
    // Wide and narrow glyphs are compared with the "i" measured above; one that differs rules the
    // family out.
    for (const char glyph : {'W', 'm', '0', '.'}) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(glyph)), advance))
            return false;
    }
    return true;
}

// The platform's fixed font when it measures as one, else the first listed family that does, else
// the platform's fixed font all the same.
QString chooseMonospacedFamily()
{
    QFont hinted = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    hinted.setStyleHint(QFont::Monospace);
    const QString hintedFamily = QFontInfo(hinted).family();
    if (hasEqualAdvances(hintedFamily))
        return hintedFamily;
    // The first match in the database's order wins. Private families, which are meant for the
    // system's own use, are passed over.
    for (const QString &family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (!QFontDatabase::isPrivateFamily(family) && hasEqualAdvances(family))
            return family;
    }
    return hintedFamily;
}
} // namespace

QFont BRDrawing_FontsHelper::defaultPlattformFontOfSize(qreal size)
{
    return sizedFont(baseFont(), size, QFont::Normal);
}

QFont BRDrawing_FontsHelper::defaultLightPlattformFontOfSize(qreal size)
{
    return sizedFont(baseFont(), size, QFont::Light);
}

QFont BRDrawing_FontsHelper::defaultUltraLightPlattformFontOfSize(qreal size)
{
    return sizedFont(baseFont(), size, QFont::ExtraLight);
}

QFont BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(qreal size)
{
    return sizedFont(baseFont(), size, QFont::DemiBold);
}

QFont BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(qreal size)
{
    return sizedFont(baseFont(), size, QFont::Bold);
}

QFont BRDrawing_FontsHelper::defaultMonospacedPlattformFontOfSize(qreal size)
{
    QFont font;
    // The family is chosen inside this branch, so a call made before the application exists
    // doesn't fix the plain "monospace" name for later calls.
    if (qGuiApp) {
        // Chosen once: the fonts installed do not change while the program runs.
        static const QString family = chooseMonospacedFamily();
        font.setFamily(family);
    } else {
        font.setFamily(QStringLiteral("monospace"));
    }
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return sizedFont(font, size, QFont::Normal);
}

QFont BRDrawing_FontsHelper::plattformFontWithName(const QString &name, qreal size)
{
    // "HelveticaNeue-Light" and "Helvetica Bold" both name a family and a style.
    static const QRegularExpression styleSuffix(
        QStringLiteral("^(.*?)[- ](UltraLight|Thin|ExtraLight|Light|Regular|Roman|Medium|SemiBold|"
                       "DemiBold|Bold|Heavy|Black|Italic|Oblique|BoldItalic|BoldOblique|"
                       "LightItalic)$"),
        QRegularExpression::CaseInsensitiveOption);
    QString family = name.trimmed();
    QString style;
    // "HelveticaNeue-Light" gives the family "HelveticaNeue" and the style "light". A name without
    // a known style at its end stays whole and gets the normal weight.
    const QRegularExpressionMatch match = styleSuffix.match(family);
    if (match.hasMatch()) {
        family = match.captured(1).trimmed();
        style = match.captured(2).toLower();
    }
    // Joined names such as "HelveticaNeue" become "Helvetica Neue".
    if (!family.contains(QLatin1Char(' '))) {
        static const QRegularExpression camelCase(QStringLiteral("([a-z])([A-Z])"));
        family.replace(camelCase, QStringLiteral("\\1 \\2"));
    }
    // The longer words are tested before those they contain: "ultralight" also contains "light"
    // and "semibold" also contains "bold", so the other order would give the wrong weight.
    // "Regular" and "Roman" match none of them and stay normal.
    QFont::Weight weight = QFont::Normal;
    if (style.contains(QLatin1String("ultralight")) || style.contains(QLatin1String("extralight")))
        weight = QFont::ExtraLight;
    else if (style.contains(QLatin1String("thin")))
        weight = QFont::Thin;
    else if (style.contains(QLatin1String("light")))
        weight = QFont::Light;
    else if (style.contains(QLatin1String("medium")))
        weight = QFont::Medium;
    else if (style.contains(QLatin1String("semibold")) || style.contains(QLatin1String("demibold")))
        weight = QFont::DemiBold;
    else if (style.contains(QLatin1String("bold")))
        weight = QFont::Bold;
    else if (style.contains(QLatin1String("heavy")) || style.contains(QLatin1String("black")))
        weight = QFont::Black;

    QFont font = baseFont();
    // The default family comes second in the list, as the fallback when the named one is missing.
    // An empty name keeps the default family.
    if (!family.isEmpty())
        font.setFamilies({family, font.family()});
    font = sizedFont(font, size, weight);
    // Must follow sizedFont, which clears the slant.
    font.setItalic(style.contains(QLatin1String("italic")) || style.contains(QLatin1String("oblique")));
    return font;
}

qreal BRDrawing_FontsHelper::sizeOfPlattformFont(const QFont &font)
{
    // pixelSize is -1 for a font sized in points, which then goes through the conversion below: 12
    // points become 16 units.
    if (font.pixelSize() > 0)
        return std::min<qreal>(font.pixelSize(), UntrustedStream::maximumFontSize);
    // A size from a stored archive may be anything; rounding one past int's range is undefined.
    const qreal size = font.pointSizeF() * 96.0 / 72.0;
    return UntrustedStream::isWithin(size, 0, UntrustedStream::maximumFontSize) ? size
                                                                                : standardSystemFontSize;
}

QFont BRDrawing_FontsHelper::fontWithSizeInDrawingUnits(const QFont &font, qreal scale)
{
    QFont sized = font;
    // A 12-point font at scale 1.5 gets 24 pixels.
    sized.setPixelSize(std::max(1, qRound(sizeOfPlattformFont(font) * scale)));
    return sized;
}

QFont BRDrawing_FontsHelper::plattformFontFromString(const QString &string, bool *ok)
{
    QFont font;
    // Text that parses must also pass the check for drawable values; otherwise the half-read font
    // is dropped and the default returned.
    const bool parsed = !string.trimmed().isEmpty() && font.fromString(string.trimmed())
        && UntrustedStream::isDrawableFont(font);
    if (ok)
        *ok = parsed;
    return parsed ? font : defaultPlattformFontOfSize(standardSystemFontSize);
}

QString BRDrawing_FontsHelper::stringFromPlattformFont(const QFont &font)
{
    return font.toString();
}
