#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// Texts the user sees, looked up by key in named tables.
//
// Each table is one compiled Qt Linguist file ":/texts/<Table>.qm" whose context is the table name,
// whose source texts are the keys and whose translations are the English texts. A table is loaded the
// first time it is asked for; a missing table or key answers the key itself, so a missing text shows
// where it is missing.
class Localization
{
public:
    static QString text(const QString &table, const QString &key);
    // True when the table has a text for key.
    static bool hasText(const QString &table, const QString &key);

    // Fills a format with arguments:
    //   %@ %d %i %u %ld %lu %lld %llu %f %.2f %s  each takes the next argument in order
    //   %2$@ %1$d …                               take the numbered argument (1-based)
    //   %1 … %99                                  take the numbered argument (1-based)
    //   %%                                        a single %
    // Numbers are written as the specifier asks (%d truncates, %.Nf rounds to N places); %@ and %s
    // write the argument as text. A missing argument writes nothing.
    static QString format(const QString &pattern, const QVariantList &arguments);

    // Forgets every loaded table (tests that add texts at run time).
    static void reset();
};

inline QString L(const char *table, const char *key)
{
    return Localization::text(QString::fromUtf8(table), QString::fromUtf8(key));
}
inline QString L(const QString &table, const QString &key)
{
    return Localization::text(table, key);
}

namespace LocalizationDetail {
inline QVariant argument(const char *text)
{
    return QString::fromUtf8(text);
}
inline QVariant argument(const QString &text)
{
    return text;
}
inline QVariant argument(const QVariant &value)
{
    return value;
}
template<class T>
QVariant argument(const T &value)
{
    return QVariant::fromValue(value);
}
} // namespace LocalizationDetail

// The text of key in table, filled with the arguments (see Localization::format).
template<class... Args>
QString LF(const QString &table, const QString &key, const Args &...args)
{
    return Localization::format(Localization::text(table, key), {LocalizationDetail::argument(args)...});
}
template<class... Args>
QString LF(const char *table, const char *key, const Args &...args)
{
    return LF(QString::fromUtf8(table), QString::fromUtf8(key), args...);
}
