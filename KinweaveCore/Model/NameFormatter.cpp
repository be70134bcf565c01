/*
 * Joins the parts of a person's name into one text in a chosen order, for display and for sorting,
 * and remembers finished names by their parts. The public format overloads run through one
 * template, which collects views of the non-empty parts and builds the text from those. Display
 * and sorting names take their order from settings cached in a single static. That cache is filled
 * on the main thread, so prepareForConcurrentUse has to run there before other threads ask for
 * names, and again after a setting changed. The memo stands apart: find looks names up and add
 * stores them, and neither formats anything.
 */
#include "KinweaveCore/Model/NameFormatter.h"

#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/TextSharing.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <cstring>

namespace {
// The trimmed, non-empty parts of a name, joined by spaces with one allocation: names are built for
// every person of a tree at a time. A name of one whole part shares that part's text.
struct Words
{
    // Views and pointers refer to the texts passed to add, which must outlive this object. There
    // is room for six parts; a name brings five at most.
    QStringView views[6];
    const QString *whole[6] = {};
    int count = 0;

    void add(const QString &part)
    {
        const QStringView t = QStringView(part).trimmed();
        if (t.isEmpty())
            return;
        views[count] = t;
        // Only a part that trimming left unchanged can be shared whole: " Ann " has to be copied
        // to become "Ann".
        whole[count] = t.size() == part.size() ? &part : nullptr;
        ++count;
    }
    void add(QStringView part)
    {
        const QStringView t = part.trimmed();
        if (t.isEmpty())
            return;
        views[count] = t;
        // A view has no QString behind it to share, so even a name of this part alone is copied.
        whole[count] = nullptr;
        ++count;
    }
    void add(const Words &other)
    {
        for (int i = 0; i < other.count; ++i) {
            views[count] = other.views[i];
            whole[count] = other.whole[i];
            ++count;
        }
    }
    qsizetype joinedLength() const
    {
        // One space between neighbours: "Dr", "Ann" and "Lee" take 2 + 2 + 3 + 3 = 10 characters.
        qsizetype n = count > 0 ? count - 1 : 0;
        for (int i = 0; i < count; ++i)
            n += views[i].size();
        return n;
    }
    void appendTo(QString &out) const
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                out += QLatin1Char(' ');
            out += views[i];
        }
    }
    QString joined() const
    {
        if (count == 0)
            return QString();
        if (count == 1 && whole[0])
            return *whole[0];
        // Copied into a text of its final length: no appends, each checking its room.
        QString out(joinedLength(), Qt::Uninitialized);
        // The text starts uninitialized, so the loop must write exactly joinedLength() characters.
        // Both count the same views and spaces; change them together.
        QChar *at = out.data();
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                *at++ = QLatin1Char(' ');
            std::memcpy(static_cast<void *>(at), views[i].data(), size_t(views[i].size()) * sizeof(QChar));
            at += views[i].size();
        }
        return out;
    }
};

QString trimmedText(const QString &text)
{
    return text.trimmed();
}

QString trimmedText(QStringView text)
{
    return text.trimmed().toString();
}

// Parts of texts or of views, built alike.
template<class P>
QString formatParts(const P &p, int format, bool includePrefix)
{
    Words given;
    if (includePrefix)
        given.add(p.prefix);
    given.add(p.first);
    given.add(p.middle);
    Words words;
    switch (format) {
    case NameFormatter::LastCommaFirst: {
        Words rest = given;
        rest.add(p.suffix);
        const QStringView last = QStringView(p.last).trimmed();
        // The comma appears only between a surname and something after it, so either side alone is
        // returned without one.
        if (rest.count == 0)
            return trimmedText(p.last);
        if (last.isEmpty())
            return rest.joined();
        QString result;
        // The 2 is the comma and its space: "Lee" with "Dr", "Ann" and "Jr" gives 3 + 2 + 9 = 14
        // characters, "Lee, Dr Ann Jr".
        result.reserve(last.size() + 2 + rest.joinedLength());
        result += last;
        result += QLatin1String(", ");
        rest.appendTo(result);
        return result;
    }
    case NameFormatter::LastFirstMiddle:
        words.add(p.last);
        words.add(given);
        words.add(p.suffix);
        return words.joined();
    case NameFormatter::FirstMiddleLASTUpper: {
        // Must live until joined() returns, as words keeps a view of it and a pointer to it. Its
        // length is measured after the conversion, which can lengthen a text ("ß" becomes "SS").
        const QString upper = trimmedText(p.last).toUpper();
        words = given;
        words.add(upper);
        words.add(p.suffix);
        return words.joined();
    }
    case NameFormatter::FirstMiddleLast:
    // A stored number that matches no known format ends up here too, so a name is still built.
    default:
        words = given;
        words.add(p.last);
        words.add(p.suffix);
        return words.joined();
    }
}

} // namespace

QString NameFormatter::format(const Parts &parts, int format, bool includePrefix)
{
    return formatParts(parts, format, includePrefix);
}

QString NameFormatter::format(const PartViews &parts, int format, bool includePrefix)
{
    return formatParts(parts, format, includePrefix);
}

namespace {
// The three settings, read once and again after any of them changes (names are built for every
// person of a tree at a time).
struct FormatSettings
{
    int display = 0;
    int sorting = NameFormatter::LastFirstMiddle;
    bool sortingPrefix = true;
    bool valid = false;
};
FormatSettings &formatSettings()
{
    static FormatSettings settings;
    static const bool watching = [] {
        // Connected once, on the first call. A change of any key drops the cache, and the next
        // call reads all three settings again.
        QObject::connect(UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged,
            [](const QString &) { formatSettings().valid = false; });
        return true;
    }();
    Q_UNUSED(watching);
    if (!settings.valid) {
        // The settings are the main thread's.
        Q_ASSERT_X(!QCoreApplication::instance()
                || QThread::currentThread() == QCoreApplication::instance()->thread(),
            "NameFormatter", "load the name formats on the main thread before other threads build names");
        auto *defaults = UserDefaults::standardUserDefaults();
        settings.display = int(defaults->integerForKey(
            QLatin1String(ModelKeys::coreDataPackageController_NameFormatUserDefaultsKey)));
        const QString sortingKey =
            QLatin1String(ModelKeys::coreDataPackageController_NameFormatForSortingUserDefaultsKey);
        // Asking hasKey first tells a setting never made, which sorts by surname, from a stored 0.
        settings.sorting = defaults->hasKey(sortingKey) ? int(defaults->integerForKey(sortingKey))
                                                        : NameFormatter::LastFirstMiddle;
        const QString prefixKey = QLatin1String(
            ModelKeys::coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey);
        // The prefix counts in sorting unless a stored false turns it off.
        settings.sortingPrefix = !defaults->hasKey(prefixKey) || defaults->boolForKey(prefixKey);
        settings.valid = true;
    }
    return settings;
}
} // namespace

int NameFormatter::displayFormat()
{
    return formatSettings().display;
}

int NameFormatter::sortingFormat()
{
    return formatSettings().sorting;
}

bool NameFormatter::sortingIncludesPrefix()
{
    return formatSettings().sortingPrefix;
}

QString NameFormatter::displayName(const Parts &parts)
{
    return format(parts, displayFormat());
}

QString NameFormatter::displayName(const PartViews &parts)
{
    return format(parts, displayFormat());
}

QString NameFormatter::sortingName(const Parts &parts)
{
    return format(parts, sortingFormat(), sortingIncludesPrefix());
}

void NameFormatter::prepareForConcurrentUse()
{
    // Called for its side effect: with the cache valid, later calls from other threads only read
    // it.
    formatSettings();
}

namespace {
// The names of a tree's commonest parts stay while the rarer ones take turns.
constexpr size_t kMemoEntries = 1024;
} // namespace

struct NameFormatter::Memo::Entry
{
    size_t hash = 0;
    unsigned stored = 0;
    Parts parts;
    Names names;
};

NameFormatter::Memo::Memo()
{
    // -1 marks a slot without an entry; other values are indexes into m_entries.
    m_slots.fill(-1);
}

NameFormatter::Memo::~Memo() = default;

size_t NameFormatter::Memo::hashOf(const Key &key)
{
    // The stored bits seed the hash, and each step multiplies, so the same texts in other places
    // ("Ann Lee" and "Lee Ann") generally hash apart.
    size_t hash = key.stored;
    for (const QStringView part : key.parts)
        hash = (hash ^ TextSharing::hashOf(part)) * TextSharing::hashMultiplier;
    return TextSharing::finishedHash(hash);
}

const NameFormatter::Memo::Names *NameFormatter::Memo::find(const Key &key) const
{
    const size_t hash = hashOf(key);
    // Each key has a single slot to look in, with no probing: keys that share a slot displace one
    // another.
    const qint16 slot = m_slots[hash % m_slots.size()];
    if (slot < 0)
        return nullptr;
    const Entry &entry = m_entries[size_t(slot)];
    // The slot may lead to another key's entry. Hash and bits rule out nearly all of those
    // cheaply; equal hashes still need the texts compared below.
    if (entry.hash != hash || entry.stored != key.stored)
        return nullptr;
    // Parts not stored read as their defaults, the same for both keys.
    const QString *parts[5] = {
        &entry.parts.prefix, &entry.parts.first, &entry.parts.middle, &entry.parts.last, &entry.parts.suffix};
    for (size_t i = 0; i < 5; ++i) {
        // Bit i of stored belongs to part i in the order of the array above, so bit 0 is the
        // prefix and bit 4 the suffix.
        if ((key.stored >> i) & 1 && QStringView(*parts[i]) != key.parts[i])
            return nullptr;
    }
    return &entry.names;
}

const NameFormatter::Memo::Names &NameFormatter::Memo::add(const Key &key, Parts &&parts, Names &&names)
{
    const size_t hash = hashOf(key);
    qint16 &slot = m_slots[hash % m_slots.size()];
    // In place of the entry of another key here, or of the one kept longest once there are enough.
    if (slot < 0) {
        if (m_entries.size() < kMemoEntries) {
            slot = qint16(m_entries.size());
            m_entries.emplace_back();
        } else {
            // Takes entries in turn, 0 to 1023 and round again. The slot that led to the entry
            // before is not reset, so two slots can share one; find then misses through the older
            // slot because the hash differs.
            slot = qint16(m_replaced++ % kMemoEntries);
        }
    }
    Entry &entry = m_entries[size_t(slot)];
    entry.hash = hash;
    entry.stored = key.stored;
    // These must be the texts the key was made of, since find compares later keys with them.
    entry.parts = std::move(parts);
    entry.names = std::move(names);
    // The reference is good only until the next add, which may overwrite this entry.
    return entry.names;
}
