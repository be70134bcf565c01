/*
 * Turns an option's QVariant into a std::optional, so that a caller can tell an absent value from
 * a stored 0, false or empty text. A null controller counts as having no options.
 */
#pragma once

#include "KinweaveCore/Controllers/BaseOptionsController.h"

#include <optional>

// Reading a generator's options: a value that is missing or of the wrong kind leaves the generator's
// own.
namespace DiagramGeneratorOptions {
inline std::optional<int> intOption(BaseOptionsController *controller, const char *key)
{
    if (!controller)
        return std::nullopt;
    const QVariant value = controller->valueForKey(QString::fromLatin1(key));
    bool ok = false;
    // Text that holds a number converts too: "12" gives 12, while "abc" clears ok and gives no
    // value.
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(number) : std::nullopt;
}

inline std::optional<bool> boolOption(BaseOptionsController *controller, const char *key)
{
    if (!controller)
        return std::nullopt;
    const QVariant value = controller->valueForKey(QString::fromLatin1(key));
    // A stored false still gives a filled optional, so it can override a default of true.
    return value.isValid() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

inline std::optional<QString> stringOption(BaseOptionsController *controller, const char *key)
{
    if (!controller)
        return std::nullopt;
    const QVariant value = controller->valueForKey(QString::fromLatin1(key));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}
} // namespace DiagramGeneratorOptions
