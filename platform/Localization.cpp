/*
 * Looks up interface texts in translation tables held in the program's resources, and fills
 * placeholders in patterns. Each table is loaded at its first use and then kept, found or not,
 * until a reset. Lookups and resets share one mutex-guarded cache, whereas formatting uses no
 * shared changing state. A text without a translation falls back to its key, so callers get
 * something to show.
 */
#include "platform/Localization.h"

#include "platform/Logging.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTranslator>

#include <cmath>
#include <memory>

namespace {

struct Tables
{
    QMutex mutex;
    // A null translator marks a table that does not exist, so it is not looked for on every text.
    QHash<QString, std::shared_ptr<QTranslator>> loaded;
};

Tables &tables()
{
    static Tables instance;
    return instance;
}

// The lock is held during loading too, so two threads asking for the same table load it once.
// Callers get a shared pointer, which keeps their translator alive if reset() empties the cache
// meanwhile.
std::shared_ptr<QTranslator> tableNamed(const QString &table)
{
    Tables &all = tables();
    QMutexLocker lock(&all.mutex);
    const auto found = all.loaded.constFind(table);
    if (found != all.loaded.cend())
        return found.value();
    std::shared_ptr<QTranslator> translator;
    // Table names are the program's own, but never let one reach outside the texts folder.
    const bool safeName = !table.isEmpty() && !table.contains(QLatin1Char('/'))
        && !table.contains(QLatin1Char('\\')) && !table.startsWith(QLatin1Char('.'));
    const QString path = QStringLiteral(":/texts/") + table + QStringLiteral(".qm");
    if (safeName && QFile::exists(path)) {
        translator = std::make_shared<QTranslator>();
        if (!translator->load(path)) {
            qCWarning(lcPlatform).noquote() << "Localization: table" << table << "could not be read";
            translator.reset();
        }
    } else {
        qCDebug(lcPlatform).noquote() << "Localization: no table" << table;
    }
    // Failures are stored as null as well, which limits the log message to one per table until the
    // next reset.
    all.loaded.insert(table, translator);
    return translator;
}

QString lookUp(const QString &table, const QString &key)
{
    const std::shared_ptr<QTranslator> translator = tableNamed(table);
    if (!translator)
        return QString();
    // The table name doubles as the translation context, so the entries in a table's file must be
    // stored under that same name.
    return translator->translate(table.toUtf8().constData(), key.toUtf8().constData());
}

// Only 'f' and 'g' use the precision; a negative one means none was given and becomes 6, as in C.
// For 'd', 2.9 gives "2" and -2.9 gives "-2".
QString formatNumber(const QVariant &value, QChar conversion, int precision)
{
    switch (conversion.unicode()) {
    case 'd':
    case 'i':
        // Truncates like a C conversion; QVariant would round a floating-point value.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QString::number(qint64(std::trunc(value.toDouble())));
        return QString::number(value.toLongLong());
    case 'u':
        return QString::number(value.toULongLong());
    case 'f':
        return QString::number(value.toDouble(), 'f', precision < 0 ? 6 : precision);
    case 'g':
        return QString::number(value.toDouble(), 'g', precision < 0 ? 6 : precision);
    case 'x':
        return QString::number(value.toLongLong(), 16);
    default:
        return value.toString();
    }
}

QString valueAsText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

QString Localization::text(const QString &table, const QString &key)
{
    const QString found = lookUp(table, key);
    return found.isEmpty() ? key : found;
}

bool Localization::hasText(const QString &table, const QString &key)
{
    return !lookUp(table, key).isEmpty();
}

// Forgets the missing tables too, so each table is looked for again at its next use.
void Localization::reset()
{
    Tables &all = tables();
    QMutexLocker lock(&all.mutex);
    all.loaded.clear();
}

// Accepts printf-style, positional and Qt-style placeholders in one pattern. "%@: %.2f" with "Sum"
// and 3.14159 gives "Sum: 3.14"; "%2$@ %1$@" with "a" and "b" gives "b a". A placeholder whose
// argument is absent leaves nothing in the text.
QString Localization::format(const QString &pattern, const QVariantList &arguments)
{
    QString result;
    result.reserve(pattern.size() + 16);
    int nextArgument = 0;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= n) {
            result.append(c);
            continue;
        }
        qsizetype j = i + 1;
        if (pattern.at(j) == QLatin1Char('%')) {
            result.append(QLatin1Char('%'));
            i = j;
            continue;
        }
        // Digits: either a Qt-style "%1" or the position of a "%1$@".
        int number = 0;
        qsizetype digitsEnd = j;
        // At most two digits are read, so "%123" is argument 12 followed by a literal 3.
        while (digitsEnd < n && pattern.at(digitsEnd).isDigit() && digitsEnd - j < 2) {
            number = number * 10 + pattern.at(digitsEnd).digitValue();
            ++digitsEnd;
        }
        int index = -1;
        if (digitsEnd > j) {
            if (digitsEnd < n && pattern.at(digitsEnd) == QLatin1Char('$')) {
                index = number - 1;
                j = digitsEnd + 1;
            } else {
                if (number >= 1 && number <= arguments.size())
                    result.append(valueAsText(arguments.at(number - 1)));
                else if (number < 1)
                    result.append(pattern.mid(i, digitsEnd - i)); // "%0" is not a placeholder
                // The loop's own increment then moves on to the first character after the digits.
                i = digitsEnd - 1;
                continue;
            }
        }
        // Optional precision ".N", then length modifiers, then the conversion.
        int precision = -1;
        if (j + 1 < n && pattern.at(j) == QLatin1Char('.') && pattern.at(j + 1).isDigit()) {
            precision = 0;
            ++j;
            while (j < n && pattern.at(j).isDigit()) {
                precision = precision * 10 + pattern.at(j).digitValue();
                ++j;
            }
        }
        // Length modifiers carry no meaning for a QVariant and are skipped: "%lld" works like
        // "%d".
        while (j < n
            && (pattern.at(j) == QLatin1Char('l') || pattern.at(j) == QLatin1Char('q')
                || pattern.at(j) == QLatin1Char('h') || pattern.at(j) == QLatin1Char('z')))
            ++j;
        // The pattern ended inside a placeholder, so its beginning is kept as written.
        if (j >= n) {
            result.append(pattern.mid(i));
            break;
        }
        const QChar conversion = pattern.at(j);
        static const QString conversions = QStringLiteral("@sdiufgx");
        // An unknown conversion is copied as written and uses up no argument, so the "% " in "50%
        // off" survives.
        if (!conversions.contains(conversion)) {
            result.append(pattern.mid(i, j - i + 1));
            i = j;
            continue;
        }
        // Only placeholders without a position advance the counter: in "%2$@ %@" the second one
        // takes the first argument.
        if (index < 0)
            index = nextArgument++;
        if (index >= 0 && index < arguments.size()) {
            const QVariant &value = arguments.at(index);
            if (conversion == QLatin1Char('@') || conversion == QLatin1Char('s'))
                result.append(valueAsText(value));
            else
                result.append(formatNumber(value, conversion, precision));
        }
        i = j;
    }
    return result;
}
