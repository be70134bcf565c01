/*
 * Converts colours to and from text and between component forms, and blends them. Reading starts
 * in plattformColorFromString, which looks at how the text begins and passes it to the
 * hexadecimal, CSS or component reader; each of them answers an invalid QColor for text it can't
 * read in full. Numbers outside their range are clamped rather than refused. Writing converts to
 * RGB first and gives an empty string for an invalid colour. The methods keep no state apart from
 * compiled patterns.
 */
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
qreal clampUnit(qreal value)
{
    return std::clamp(value, qreal(0), qreal(1));
}

QString componentString(qreal value)
{
    return QString::number(value, 'g', 6);
}

bool parseNumber(const QString &text, qreal *value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// "1 0.5 0 1" (also comma separated; one value is a grey, two a grey with alpha).
QColor colorFromComponentString(const QString &string)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    // Empty parts are skipped, so "1, 0.5, 0" and "1 0.5  0" give the same three values.
    const QStringList parts = string.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 4)
        return QColor();
    QList<qreal> values;
    for (const QString &part : parts) {
        qreal v = 0;
        if (!parseNumber(part, &v))
            return QColor();
        // Out-of-range numbers are pulled in: "1 2 0" reads as 1, 1, 0.
        values.append(clampUnit(v));
    }
    switch (values.size()) {
    case 1:
        return QColor::fromRgbF(values[0], values[0], values[0], 1);
    case 2:
        return QColor::fromRgbF(values[0], values[0], values[0], values[1]);
    case 3:
        return QColor::fromRgbF(values[0], values[1], values[2], 1);
    // Four values; other counts were refused above.
    default:
        return QColor::fromRgbF(values[0], values[1], values[2], values[3]);
    }
}
} // namespace

QString BRDrawing_ColorsHelper::stringFromPlattformColor(const QColor &color)
{
    if (!color.isValid())
        return QString();
    const QColor rgb = color.toRgb();
    return componentString(rgb.redF()) + QLatin1Char(' ') + componentString(rgb.greenF()) + QLatin1Char(' ')
        + componentString(rgb.blueF()) + QLatin1Char(' ') + componentString(rgb.alphaF());
}

QColor BRDrawing_ColorsHelper::plattformColorFromString(const QString &string)
{
    const QString text = string.trimmed();
    if (text.isEmpty())
        return QColor();
    // The hexadecimal form needs its "#" here. Without one the text goes on to the component
    // reader, although plattformColorFromHexString itself would take it.
    if (text.startsWith(QLatin1Char('#')))
        return plattformColorFromHexString(text);
    if (text.startsWith(QLatin1String("rgb"), Qt::CaseInsensitive))
        return plattformColorFromCSSRGBAString(text);
    return colorFromComponentString(text);
}

QColor BRDrawing_ColorsHelper::plattformColorFromCGColorRef(const QColor &color)
{
    return color.isValid() ? color.toRgb() : QColor();
}

QColor BRDrawing_ColorsHelper::createCGColorRefFromPlattformColor(const QColor &color)
{
    return color.isValid() ? color.toRgb() : QColor();
}

QColor BRDrawing_ColorsHelper::plattformColorBrightness(qreal brightness, qreal alpha)
{
    const qreal b = clampUnit(brightness);
    return QColor::fromRgbF(b, b, b, clampUnit(alpha));
}

void BRDrawing_ColorsHelper::getRGBAComponents(qreal (&components)[4], const QColor &color)
{
    // An invalid colour gives four zeros, so the caller's array is filled in either case.
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::transparent);
    components[0] = rgb.redF();
    components[1] = rgb.greenF();
    components[2] = rgb.blueF();
    components[3] = rgb.alphaF();
}

QColor BRDrawing_ColorsHelper::plattformColorWithByteRed(
    int byteRed, int byteGreen, int byteBlue, qreal alpha)
{
    // QColor built from a component outside 0 to 255 would be invalid, hence the clamping.
    QColor color(std::clamp(byteRed, 0, 255), std::clamp(byteGreen, 0, 255), std::clamp(byteBlue, 0, 255));
    color.setAlphaF(clampUnit(alpha));
    return color;
}

QColor BRDrawing_ColorsHelper::plattformColorWithRed(qreal red, qreal green, qreal blue, qreal alpha)
{
    // Clamping alpha matters most: fromRgbF answers an invalid colour for an alpha outside 0 to 1.
    return QColor::fromRgbF(clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha));
}

QColor BRDrawing_ColorsHelper::plattformColorFromHexString(const QString &string)
{
    QString text = string.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text.remove(0, 2);
    QList<int> digits;
    // One character that is no hexadecimal digit spoils the whole text; spaces inside it count as
    // such too.
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return QColor();
        digits.append(d);
    }
    // Alpha stays opaque unless the text has a fourth digit or a fourth pair.
    int r = 0, g = 0, b = 0, a = 255;
    switch (digits.size()) {
    case 3:
    case 4:
        // Times 17 doubles the digit, so the short form reaches the full range: "f80" becomes ff,
        // 88, 00, that is 255, 136, 0.
        r = digits[0] * 17;
        g = digits[1] * 17;
        b = digits[2] * 17;
        if (digits.size() == 4)
            a = digits[3] * 17;
        break;
    case 6:
    case 8:
        r = digits[0] * 16 + digits[1];
        g = digits[2] * 16 + digits[3];
        b = digits[4] * 16 + digits[5];
        if (digits.size() == 8)
            a = digits[6] * 16 + digits[7];
        break;
    default:
        return QColor();
    }
    return QColor(r, g, b, a);
}

QString BRDrawing_ColorsHelper::hexStringFromPlattformColor(const QColor &color)
{
    if (!color.isValid())
        return QString();
    return color.toRgb().name(QColor::HexRgb);
}

QColor BRDrawing_ColorsHelper::plattformColorFromCSSRGBAString(const QString &string)
{
    const QString text = string.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        return plattformColorFromHexString(text);
    // The pattern treats rgb and rgba alike; the number of arguments decides whether there is an
    // alpha.
    static const QRegularExpression function(
        QStringLiteral("^rgba?\\s*\\((.*)\\)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = function.match(text);
    if (!match.hasMatch())
        return QColor();
    QString arguments = match.captured(1);
    // With the slash gone, "rgb(255 0 0 / 50%)" splits into four plain parts, and the last gives
    // alpha 0.5.
    arguments.replace(QLatin1Char('/'), QLatin1Char(' '));
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList parts = arguments.split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return QColor();
    qreal values[4] = {0, 0, 0, 1};
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        const bool percent = part.endsWith(QLatin1Char('%'));
        if (percent)
            part.chop(1);
        qreal v = 0;
        if (!parseNumber(part, &v))
            return QColor();
        // Plain colour components count up to 255 and plain alpha up to 1, while percentages are
        // divided by 100 in both: 128 gives about 0.502, "50%" gives 0.5.
        if (i < 3)
            values[i] = clampUnit(percent ? v / 100 : v / 255);
        else
            values[i] = clampUnit(percent ? v / 100 : v);
    }
    return QColor::fromRgbF(values[0], values[1], values[2], values[3]);
}

QString BRDrawing_ColorsHelper::CSSRGBAStringFromPlattformColor(const QColor &color)
{
    if (!color.isValid())
        return QString();
    const QColor rgb = color.toRgb();
    // Three decimals with the tail cut off: "0.500" becomes "0.5" and "1.000" becomes "1". The
    // test for the point ends the loop once it is gone, so "0.000" stops at "0" and isn't cut to
    // nothing.
    QString alpha = QString::number(rgb.alphaF(), 'f', 3);
    while (alpha.contains(QLatin1Char('.'))
        && (alpha.endsWith(QLatin1Char('0')) || alpha.endsWith(QLatin1Char('.'))))
        alpha.chop(1);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue()).arg(alpha);
}

QColor BRDrawing_ColorsHelper::blendedColorWithFraction(
    const QColor &color, qreal fraction, const QColor &ofColor)
{
    if (!color.isValid())
        return QColor();
    // With nothing to blend towards, color comes back as it is, without the conversion to RGB.
    if (!ofColor.isValid())
        return color;
    const qreal f = clampUnit(fraction);
    const QColor a = color.toRgb();
    const QColor b = ofColor.toRgb();
    // Going from 0.2 to 1 with fraction 0.25 gives 0.4. The colour components are mixed as they
    // are, not weighted by alpha.
    auto mix = [f](qreal x, qreal y) {
        return x + (y - x) * f;
    };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
        mix(a.alphaF(), b.alphaF()));
}
