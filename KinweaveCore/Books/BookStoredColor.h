#pragma once

#include <QColor>
#include <QString>

// Books keep their colours as text ("#AARRGGBB"); no colour is an empty text.
namespace BookStoredColor {
inline QColor fromStored(const QString &text)
{
    return text.isEmpty() ? QColor() : QColor::fromString(text);
}

inline QString toStored(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QString();
}
} // namespace BookStoredColor
