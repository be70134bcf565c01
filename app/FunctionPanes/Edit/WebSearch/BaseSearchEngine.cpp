/*
 * Turns a person's values into the address of a search and, for a form post, into its body. Both
 * are made by filled, which settles one encoding for all the values and puts each, escaped, in
 * place of the next "%@" of a pattern. The concrete engine supplies pattern and values, and only
 * their order ties them together. Engines are created once per class name under a lock and then
 * shared, while title and site are read from the settings on each call, with the engine's defaults
 * behind them.
 */
#include "app/FunctionPanes/Edit/WebSearch/BaseSearchEngine.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Gedcom/GedcomCodePages.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QMutex>

#include <map>
#include <memory>

namespace K = SearchInformationKeys;

const BaseSearchEngine *BaseSearchEngine::engineNamed(const QString &className)
{
    // One instance stands for each class, made the first time it is asked for.
    static QMutex mutex;
    // Entries are never removed or replaced, so a pointer handed out stays usable after the lock
    // is released.
    static std::map<QString, std::unique_ptr<BaseSearchEngine>> engines;
    QMutexLocker lock(&mutex);
    auto found = engines.find(className);
    if (found == engines.end()) {
        std::unique_ptr<BaseSearchEngine> engine(ClassRegistry::create<BaseSearchEngine>(className));
        // A failed name is not stored, so the next request for it asks the registry again.
        if (!engine)
            return nullptr;
        found = engines.emplace(className, std::move(engine)).first;
    }
    return found->second.get();
}

QString BaseSearchEngine::titleSettingKey(const char *className)
{
    return QStringLiteral("WebSearchEngine_%1_title").arg(QLatin1String(className));
}

QString BaseSearchEngine::siteSettingKey(const char *className)
{
    return QStringLiteral("WebSearchEngine_%1_site").arg(QLatin1String(className));
}

QString BaseSearchEngine::name() const
{
    const QString stored = UserDefaults::standardUserDefaults()->stringForKey(titleSettingKey(className()));
    return stored.isEmpty() ? defaultTitle() : stored;
}

QString BaseSearchEngine::site() const
{
    QString stored = UserDefaults::standardUserDefaults()->stringForKey(siteSettingKey(className()));
    // A site is a web address with a host and nothing after it; anything else gives the public site.
    const QUrl url(stored, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) || url.hasQuery()
        || url.hasFragment())
        stored = defaultSite();
    // The engines' paths begin with a slash, so one left on the site would be doubled.
    while (stored.endsWith(QLatin1Char('/')))
        stored.chop(1);
    return stored;
}

QString BaseSearchEngine::givenNames(const SearchInformation &information)
{
    QString names = information.value(QString::fromLatin1(K::FirstName));
    const QString middle = information.value(QString::fromLatin1(K::MiddleName));
    // The blank is added only between two names: a middle name alone comes back without a blank
    // before it.
    if (!middle.isEmpty()) {
        if (!names.isEmpty())
            names += QLatin1Char(' ');
        names += middle;
    }
    return names;
}

// A text the parser cannot turn into a year gives an empty string, so the engine sends a blank
// field and not the words typed.
QString BaseSearchEngine::year(const QString &date)
{
    if (date.trimmed().isEmpty())
        return QString();
    DateParser::ReformatState state {};
    const QString reformatted = DateParser::reformatDateString(date, QStringLiteral("yyyy"), &state);
    // Only the year is asked for: an answer that drops the day or month is what is wanted.
    return state == DateParser::ReformatState::Reformatted || state == DateParser::ReformatState::LosesDetail
        ? reformatted.trimmed()
        : QString();
}

QString BaseSearchEngine::joined(const QStringList &values)
{
    QStringList kept;
    for (const QString &value : values)
        if (!value.isEmpty())
            kept.append(value);
    return kept.join(QLatin1Char(' '));
}

namespace {
// The Windows-1252 byte of a character, or -1 when the code page lacks it.
int windows1252Byte(char16_t character)
{
    if (character < 0x80)
        return character;
    // The table holds the upper half of the code page, so the position plus 0x80 is the byte: "é"
    // at index 105 gives 0xE9.
    for (int index = 0; index < 128; ++index)
        if (GedcomCodePages::windows1252[index] == character)
            return 0x80 + index;
    return -1;
}
} // namespace

bool BaseSearchEngine::isRepresentable(const QString &value, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return true;
    // The check goes by UTF-16 units, so a character made of a surrogate pair fails at its first
    // half.
    for (QChar character : value)
        if (windows1252Byte(character.unicode()) < 0)
            return false;
    return true;
}

// A typed "+" is escaped to %2B before the blanks become "+", so the two stay distinct: "Smith &
// Co" gives "Smith+%26+Co".
QByteArray BaseSearchEngine::escaped(const QString &value, Encoding encoding)
{
    QByteArray bytes;
    if (encoding == Encoding::Utf8) {
        bytes = value.toUtf8();
    } else {
        bytes.reserve(value.size());
        for (QChar character : value) {
            const int byte = windows1252Byte(character.unicode());
            // The question mark arises only when this is called directly, as filled changes to
            // UTF-8 before a letter could be lost.
            bytes.append(char(byte < 0 ? '?' : byte));
        }
    }
    // Form encoding: unreserved characters stay, a blank is "+", everything else is escaped.
    return bytes.toPercentEncoding(QByteArray(" ")).replace(' ', '+');
}

QByteArray BaseSearchEngine::filled(const QString &pattern, const SearchInformation &information) const
{
    const QStringList fieldValues = values(information);
    Encoding encoding = preferredEncoding();
    // All the values are checked before the first is escaped, so one request does not mix
    // encodings. With "Łuck" as a place, an "é" in the name goes out as %C3%A9 and not as %E9.
    for (const QString &value : fieldValues)
        if (!isRepresentable(value, encoding))
            encoding = Encoding::Utf8;
    // The text between the markers is copied as it stands, so a pattern has to be written already
    // escaped and within Latin-1.
    const QByteArray latin = pattern.toLatin1();
    QByteArray result;
    int from = 0;
    int next = 0;
    for (;;) {
        const int at = latin.indexOf("%@", from);
        if (at < 0)
            break;
        result += latin.mid(from, at - from);
        // A marker beyond the end of the list gets an empty value, and surplus values are ignored.
        result += escaped(fieldValues.value(next++), encoding);
        // The search goes on in the pattern and not in the result, so a "%@" typed into a value is
        // not taken for a marker.
        from = at + 2;
    }
    result += latin.mid(from);
    return result;
}

QUrl BaseSearchEngine::urlForSearchInformation(const SearchInformation &information) const
{
    const QString path = pathTemplate();
    // A form post keeps its path unfilled, since its values travel in the body.
    const QByteArray target = isFormPost() ? path.toLatin1() : filled(path, information);
    return QUrl::fromEncoded(site().toUtf8() + target, QUrl::StrictMode);
}

QByteArray BaseSearchEngine::postDataForSearchInformation(const SearchInformation &information) const
{
    return isFormPost() ? filled(formTemplate(), information) : QByteArray();
}
