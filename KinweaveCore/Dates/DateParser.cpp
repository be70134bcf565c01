#include "KinweaveCore/Dates/DateParser.h"

#include "KinweaveCore/Dates/DateFormat.h"
#include "KinweaveCore/Dates/GenealogicalDateParser.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace {

// Formats compiled on demand for stringFromDate / reformatDateString; callers use a handful.
constexpr qsizetype kFormatCacheLimit = 64;
// Parsed texts. A hit costs half a parse; the many repeated texts (years, "ABT 1850") and lists that
// re-read their dates profit, and the cache starts over when it is full.
constexpr qsizetype kParseCacheLimit = 50000;

// A parsed text with its day worked out once, so that a cache hit of dateFromString copies a date
// only.
struct Parsed
{
    GenealogicalDate date;
    QDate day;
};

// Built by the set-up calls and only read otherwise, so other threads may parse with it while no
// set-up call runs. The parse cache belongs to the thread that set the parser up (the main
// thread): other threads parse without it. They work through texts once, as the cache computation
// at the end of bulk changes does, where adding every text to a cache costs more than it saves.
struct SharedParser
{
    std::unique_ptr<GenealogicalDateParser> parser;
    DateFormat defaultFormat;
    QHash<QString, Parsed> parsed;
    std::atomic<std::thread::id> cacheThread {};
    bool observingSettings = false;
};

SharedParser &shared()
{
    static SharedParser instance;
    return instance;
}

bool onCacheThread()
{
    return std::this_thread::get_id() == shared().cacheThread.load(std::memory_order_relaxed);
}

// Compiled formats, per thread.
QHash<QString, DateFormat> &formatCache()
{
    thread_local QHash<QString, DateFormat> formats;
    return formats;
}

UserDefaults *settings()
{
    return UserDefaults::standardUserDefaults();
}

QString formatsKey()
{
    return QLatin1String(DateKeys::coreDataPackageController_DateFormatUserDefaultsKey);
}

// The patterns of the stored list that compile to a usable format, in order.
QStringList storedPatterns(bool *stored)
{
    *stored = settings()->hasKey(formatsKey());
    QStringList patterns;
    if (!*stored)
        return patterns;
    for (const QVariant &entry : settings()->arrayForKey(formatsKey())) {
        const QString pattern = entry.typeId() == QMetaType::QString
            ? entry.toString()
            : entry.toMap().value(QLatin1String(DateKeys::DateParserFormatStringKey)).toString();
        if (DateFormat(pattern).isValid())
            patterns.append(pattern);
    }
    return patterns;
}

QVariantList entriesForPatterns(const QStringList &patterns)
{
    QVariantList list;
    for (const QString &pattern : patterns)
        list.append(QVariantMap {{QLatin1String(DateKeys::DateParserFormatStringKey), pattern}});
    return list;
}

void observeSettings()
{
    SharedParser &s = shared();
    if (s.observingSettings)
        return;
    s.observingSettings = true;
    UserDefaults *defaults = settings();
    QObject::connect(defaults, &UserDefaults::valueChanged, defaults, [](const QString &key) {
        if (key == formatsKey()) {
            DateParser::resetDateCache();
            DateParser::rebuildDateFormatters();
        }
    });
}

const GenealogicalDateParser &parser()
{
    if (!shared().parser) {
        // Setting up reads and watches the settings, which is for the main thread only.
        Q_ASSERT_X(!QCoreApplication::instance()
                || QThread::currentThread() == QCoreApplication::instance()->thread(),
            "DateParser", "set up the date parser on the main thread before other threads parse");
        DateParser::initDateParser();
    }
    return *shared().parser;
}

const DateFormat &formatFor(const QString &pattern)
{
    QHash<QString, DateFormat> &formats = formatCache();
    auto it = formats.constFind(pattern);
    if (it != formats.constEnd())
        return *it;
    if (formats.size() >= kFormatCacheLimit)
        formats.clear();
    return *formats.insert(pattern, DateFormat(pattern));
}

// Texts that come once or twice each (an import's dates, the caches computed at its end) seldom
// hit, and a look-up in a large cache costs about what a parse does, adding a text more. The cache
// watches its hits over a window of look-ups and, after a window with fewer than half of them
// hits, parses without it for a while before it tries again.
constexpr int kHitWindow = 2048;
constexpr int kFewestHits = kHitWindow / 2;
constexpr int kUncachedRun = 16 * kHitWindow;

struct HitWatch
{
    int lookUps = 0;
    int hits = 0;
    int uncachedLeft = 0;
};

// The cache thread's parse; the entry stays valid until its next look-up.
const Parsed &lookUp(const QString &text)
{
    const GenealogicalDateParser &p = parser();
    static HitWatch watch;
    static Parsed uncached;
    if (watch.uncachedLeft > 0) {
        --watch.uncachedLeft;
        uncached.date = p.parse(text);
        uncached.day = uncached.date.toQDate();
        return uncached;
    }
    QHash<QString, Parsed> &cache = shared().parsed;
    if (++watch.lookUps == kHitWindow) {
        if (watch.hits < kFewestHits)
            watch.uncachedLeft = kUncachedRun;
        watch.lookUps = 0;
        watch.hits = 0;
    }
    auto it = cache.constFind(text);
    if (it != cache.constEnd()) {
        ++watch.hits;
        return *it;
    }
    if (cache.size() >= kParseCacheLimit)
        cache.clear();
    Parsed parsed;
    parsed.date = p.parse(text);
    parsed.day = parsed.date.toQDate();
    return *cache.insert(text, parsed);
}

GenealogicalDate parse(const QString &text)
{
    if (!onCacheThread())
        return parser().parse(text);
    return lookUp(text).date;
}

QDate dayOf(const QString &text, bool onlyParseFullDates)
{
    if (!onCacheThread())
        return parser().firstDay(text, onlyParseFullDates);
    const Parsed &parsed = lookUp(text);
    return onlyParseFullDates && !parsed.date.isFullDate() ? QDate() : parsed.day;
}

// Qt's date-format letters to ours: month letters in lower case, day names as weekday fields, and
// always four-digit years (two-digit years are ambiguous across the centuries genealogy spans).
QString fromQtDateFormat(const QString &qtFormat)
{
    QString out;
    const qsizetype n = qtFormat.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = qtFormat.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = qtFormat.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = close < 0 ? n : close + 1;
            out += qtFormat.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && qtFormat.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d'))
            out += run <= 2 ? QString(run, QLatin1Char('d'))
                : run == 3  ? QStringLiteral("EEE")
                            : QStringLiteral("EEEE");
        else if (c == QLatin1Char('M'))
            out += QString(qMin<qsizetype>(run, 4), QLatin1Char('m'));
        else if (c == QLatin1Char('y'))
            out += QStringLiteral("yyyy");
        else if (c.isLetter())
            out += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');
        else
            out += QString(run, c);
        i += run;
    }
    return out;
}

} // namespace

void DateParser::initDateParser()
{
    observeSettings();
    resetDateCache();
    rebuildDateFormatters();
}

void DateParser::resetDateCache()
{
    shared().parsed.clear();
    formatCache().clear();
}

void DateParser::initDateParserIfNecessary()
{
    parser();
}

void DateParser::prepareForConcurrentUse()
{
    // The shared parser and the default format are all that other threads read; their compiled
    // formats and parses are their own.
    initDateParserIfNecessary();
}

void DateParser::rebuildDateFormatters()
{
    bool stored = false;
    QStringList patterns = storedPatterns(&stored);
    const QStringList standard = standardDateFormats();
    QList<DateFormat> formats;
    for (const QString &pattern : patterns)
        formats.append(DateFormat(pattern));
    // The standard orders follow the user's, so numeric dates still read when the user's list has
    // no numeric format.
    for (const QString &pattern : standard) {
        if (!patterns.contains(pattern))
            formats.append(DateFormat(pattern));
    }
    SharedParser &s = shared();
    s.parser = std::make_unique<GenealogicalDateParser>(formats);
    s.defaultFormat = DateFormat(patterns.isEmpty() ? standard.first() : patterns.first());
    // Parsed texts depend on the formats.
    s.parsed.clear();
    s.cacheThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

QVariantList DateParser::dateFormats()
{
    bool stored = false;
    const QStringList patterns = storedPatterns(&stored);
    return entriesForPatterns(stored ? patterns : standardDateFormats());
}

QStringList DateParser::standardDateFormats()
{
    QStringList list {QStringLiteral("d mmm yyyy")};
    const QString system = standardSystemDateFormat();
    if (DateFormat(system).isValid())
        list.append(system);
    for (const char *pattern : {"dd.mm.yyyy", "mm/dd/yyyy", "yyyy-mm-dd", "d mmmm yyyy", "mmmm d, yyyy"}) {
        const QString p = QLatin1String(pattern);
        if (!list.contains(p))
            list.append(p);
    }
    list.removeDuplicates();
    return list;
}

void DateParser::setStandardDateFormats()
{
    settings()->setObjectForKey(entriesForPatterns(standardDateFormats()), formatsKey());
    resetDateCache();
    rebuildDateFormatters();
}

void DateParser::setStandardDateFormatsIfNecessary()
{
    if (!settings()->hasKey(formatsKey()))
        setStandardDateFormats();
}

void DateParser::validateStandardDateFormatsIfNecessary()
{
    UserDefaults *defaults = settings();
    if (!defaults->hasKey(formatsKey()))
        return;
    const QVariant value = defaults->objectForKey(formatsKey());
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList) {
        setStandardDateFormats();
        return;
    }
    const QVariantList entries = value.toList();
    QStringList patterns;
    bool changed = false;
    for (const QVariant &entry : entries) {
        QString pattern;
        if (entry.typeId() == QMetaType::QVariantMap) {
            const QVariant v = entry.toMap().value(QLatin1String(DateKeys::DateParserFormatStringKey));
            pattern = v.typeId() == QMetaType::QString ? v.toString() : QString();
            changed = changed || entry.toMap().size() != 1;
        } else if (entry.typeId() == QMetaType::QString) {
            pattern = entry.toString(); // a bare pattern: kept, as a proper entry
            changed = true;
        }
        if (!DateFormat(pattern).isValid() || patterns.contains(pattern)) {
            changed = true;
            continue;
        }
        patterns.append(pattern);
    }
    if (patterns.isEmpty() && !entries.isEmpty()) {
        setStandardDateFormats();
        return;
    }
    if (changed) {
        defaults->setObjectForKey(entriesForPatterns(patterns), formatsKey());
        resetDateCache();
        rebuildDateFormatters();
    }
}

QString DateParser::standardSystemDateFormat()
{
    QString format = fromQtDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    if (!DateFormat(format).isValid())
        format = QStringLiteral("dd.mm.yyyy");
    return format;
}

QString DateParser::defaultDateFormat()
{
    parser();
    return shared().defaultFormat.pattern();
}

QDate DateParser::dateFromString(const QString &text)
{
    return dayOf(text, false);
}

QDate DateParser::dateFromString(const QString &text, bool onlyParseFullDates)
{
    return dayOf(text, onlyParseFullDates);
}

GenealogicalDate DateParser::genealogicalDateFromString(const QString &text)
{
    return parse(text);
}

QString DateParser::stringFromDate(const QDate &date, const QString &format)
{
    return formatFor(format).format(date);
}

QString DateParser::stringFromDateInDefaultFormat(const QDate &date)
{
    parser();
    return shared().defaultFormat.format(date);
}

QString DateParser::reformatDateString(const QString &text, const QString &format)
{
    ReformatState state = ReformatState::NotADate;
    const QString result = reformatDateString(text, format, &state);
    return state == ReformatState::Reformatted || state == ReformatState::LosesDetail ? result : QString();
}

QString DateParser::reformatDateString(const QString &text, const QString &format, ReformatState *state)
{
    auto answer = [state](ReformatState s, const QString &result) {
        if (state)
            *state = s;
        return result;
    };
    const GenealogicalDate date = parse(text);
    if (!date.isValid())
        return answer(ReformatState::NotADate, text);
    if (!date.isCalendarValid())
        return answer(ReformatState::NotExpressible, text);
    GenealogicalDate::FormatOutcome outcome = GenealogicalDate::FormatOutcome::NotExpressible;
    const QString result = date.toString(formatFor(format), &outcome);
    switch (outcome) {
    case GenealogicalDate::FormatOutcome::Exact:
        // Only a text that reads back as the same date may replace the old one: a numeric format
        // whose order the parser reads differently ("03/04/1850" under "dd/mm/yyyy" while "/" dates
        // read month first), or a year the format writes too short to read, would change the date.
        if (!parse(result).isSameDate(date))
            return answer(ReformatState::LosesDetail, result);
        return answer(ReformatState::Reformatted, result);
    case GenealogicalDate::FormatOutcome::LosesDetail:
        return answer(ReformatState::LosesDetail, result);
    case GenealogicalDate::FormatOutcome::NotExpressible:
        break;
    }
    return answer(ReformatState::NotExpressible, text);
}

QString DateParser::reformatDateStringToDefaultFormat(const QString &text)
{
    ReformatState state = ReformatState::NotADate;
    const QString result = reformatDateString(text, defaultDateFormat(), &state);
    return state == ReformatState::Reformatted ? result : text;
}

QString DateParser::stringFromAge(float age)
{
    if (!(age >= 0.0f) || std::isinf(age))
        return QString();
    // A little slack so that an age computed as 45.99999 still reads as 46 years.
    const double years = double(age) + 1e-4;
    auto count = [](qint64 n, const char *one, const char *many) {
        return n == 1 ? QStringLiteral("1 ") + QLatin1String(one)
                      : QString::number(n) + QLatin1Char(' ') + QLatin1String(many);
    };
    if (years >= 1.0)
        return count(qint64(std::floor(years)), "year", "years");
    const double months = years * 12.0;
    if (months >= 1.0)
        return count(qint64(std::floor(months)), "month", "months");
    return count(qint64(std::floor(years * 365.2425)), "day", "days");
}

double DateParser::yearsAfterDate(const QDate &reference, const QDate &date)
{
    if (!reference.isValid() || !date.isValid())
        return std::nan("");
    if (date < reference)
        return -yearsAfterDate(date, reference);
    int years = yearOfCommonEra(date) - yearOfCommonEra(reference);
    QDate anniversary = reference.addYears(years);
    if (anniversary > date) {
        --years;
        anniversary = reference.addYears(years);
    }
    const QDate next = reference.addYears(years + 1);
    const qint64 span = next.toJulianDay() - anniversary.toJulianDay();
    const double fraction =
        span > 0 ? double(date.toJulianDay() - anniversary.toJulianDay()) / double(span) : 0.0;
    return years + fraction;
}

int DateParser::yearOfCommonEra(const QDate &date)
{
    if (!date.isValid())
        return 0;
    return date.year() < 0 ? date.year() + 1 : date.year();
}
