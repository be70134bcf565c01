#include "KinweaveCore/Gedcom/GedcomInterpreter.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Support/ParallelLoop.h"

#include <QSet>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>
#include <unordered_map>

namespace {

constexpr int kShortValueLength = 80;

// Cross-reference identifiers are looked up for every link; a plain FNV hash over the short
// identifiers is much cheaper than the general string hash.
struct XrefHash
{
    size_t operator()(QStringView xref) const noexcept { return size_t(gedcomTagKey(xref)); }
};
template<class T>
using XrefMap = std::unordered_map<QStringView, T, XrefHash>;

// Where a line sits: the chain of its parent lines up to the record.
struct Context
{
    const Context *parent;
    const GedcomNode *node;
};

bool isOneOf(quint64 tagKey, std::initializer_list<quint64> tagKeys)
{
    return std::find(tagKeys.begin(), tagKeys.end(), tagKey) != tagKeys.end();
}

bool equalsIgnoringCase(QStringView a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const QSet<QString> &knownGedcomTags()
{
    static const QSet<QString> tags = [] {
        const char *list[] = {"ABBR", "ADDR", "ADOP", "ADR1", "ADR2", "ADR3", "AFN", "AGE", "AGNC", "ALIA",
            "ANCE", "ANCI", "ANUL", "ASSO", "AUTH", "BAPL", "BAPM", "BARM", "BASM", "BIRT", "BLES", "BLOB",
            "BURI", "CALN", "CAST", "CAUS", "CENS", "CHAN", "CHAR", "CHIL", "CHR", "CHRA", "CITY", "CONC",
            "CONF", "CONL", "CONT", "COPR", "CORP", "CREA", "CREM", "CROP", "CTRY", "DATA", "DATE", "DEAT",
            "DESC", "DESI", "DEST", "DIV", "DIVF", "DSCR", "EDUC", "EMAIL", "EMIG", "ENDL", "ENGA", "EVEN",
            "EXID", "FACT", "FAM", "FAMC", "FAMF", "FAMS", "FAX", "FCOM", "FILE", "FONE", "FORM", "GEDC",
            "GIVN", "GRAD", "HEAD", "HEIGHT", "HUSB", "IDNO", "IMMI", "INDI", "INIL", "LANG", "LATI", "LEFT",
            "LONG", "MAP", "MARB", "MARC", "MARL", "MARR", "MARS", "MEDI", "MIME", "NAME", "NATI", "NATU",
            "NCHI", "NICK", "NMR", "NO", "NOTE", "NPFX", "NSFX", "OBJE", "OCCU", "ORDI", "ORDN", "PAGE",
            "PEDI", "PHON", "PHRASE", "PLAC", "POST", "PROB", "PROP", "PUBL", "QUAY", "REFN", "RELA", "RELI",
            "REPO", "RESI", "RESN", "RETI", "RFN", "RIN", "ROLE", "ROMN", "SCHMA", "SDATE", "SEX", "SLGC",
            "SLGS", "SNOTE", "SOUR", "SPFX", "SSN", "STAE", "STAT", "SUBM", "SUBN", "SURN", "TAG", "TEMP",
            "TEXT", "TIME", "TITL", "TOP", "TRAN", "TRLR", "TYPE", "UID", "VERS", "WIDTH", "WIFE", "WILL",
            "WWW"};
        QSet<QString> set;
        for (const char *tag : list)
            set.insert(QString::fromLatin1(tag));
        return set;
    }();
    return tags;
}

QString shortened(const QString &text)
{
    if (text.size() <= kShortValueLength)
        return text;
    return text.left(kShortValueLength - 1) + QChar(0x2026);
}

// A plain decimal number ("38.895", "-12,5") without the allocations of QString::toDouble.
std::optional<double> parseDecimal(QStringView text)
{
    char buffer[64];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer))
        return std::nullopt;
    qsizetype start = 0;
    if (text.front() == u'+')
        start = 1;
    qsizetype length = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            return std::nullopt;
        buffer[length++] = c == u',' ? '.' : char(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    if (error != std::errc() || end != buffer + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "N38.895", "W77.0367", "-12.5", "38°53'42\"N", "38 53 42 N".
std::optional<double> parseCoordinate(const QString &text, bool latitude)
{
    QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    double sign = 1;
    auto takeHemisphere = [&](QChar c) {
        const QChar upper = c.toUpper();
        if (upper == u'N' || upper == u'E')
            return true;
        if (upper == u'S' || upper == u'W') {
            sign = -sign;
            return true;
        }
        return false;
    };
    if (takeHemisphere(t.front()))
        t = t.mid(1).trimmed();
    else if (takeHemisphere(t.back()))
        t = t.chopped(1).trimmed();
    std::optional<double> value = parseDecimal(t);
    if (!value && !t.isEmpty()) {
        // Degrees, minutes and seconds.
        QString cleaned = t.toString();
        for (QChar mark : {QChar(0x00B0), QChar(u'\''), QChar(u'"')})
            cleaned.replace(mark, u' ');
        const QStringList parts = cleaned.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.size() > 3)
            return std::nullopt;
        double sum = 0;
        double divisor = 1;
        bool negative = false;
        for (const QString &part : parts) {
            std::optional<double> number = parseDecimal(part);
            if (!number || (divisor > 1 && *number < 0))
                return std::nullopt;
            if (divisor == 1 && *number < 0) {
                negative = true;
                *number = -*number;
            }
            sum += *number / divisor;
            divisor *= 60;
        }
        value = negative ? -sum : sum;
    }
    if (!value)
        return std::nullopt;
    const double degrees = *value * sign;
    if (std::fabs(degrees) > (latitude ? 90.0 : 180.0))
        return std::nullopt;
    return degrees;
}

// CHAN and CREA dates: "7 SEP 2000" (any case) with "8:35:36" or "14:29:25.80".
QDateTime parseChangeDate(const QString &date, const QString &time)
{
    const QStringList parts = date.simplified().split(u' ');
    if (parts.size() != 3)
        return {};
    static const char *months[] = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (equalsIgnoringCase(parts.at(1), months[i]))
            month = i + 1;
    }
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts.at(0).toInt(&dayOk);
    const int year = parts.at(2).toInt(&yearOk);
    const QDate d(year, month, day);
    if (!dayOk || !yearOk || month == 0 || !d.isValid())
        return {};
    QTime t(0, 0);
    if (!time.trimmed().isEmpty()) {
        QString clock = time.trimmed();
        if (clock.endsWith(u'Z', Qt::CaseInsensitive))
            clock.chop(1);
        const QStringList fields = clock.split(u':');
        if (fields.size() >= 2) {
            bool hOk = false;
            bool mOk = false;
            bool sOk = true;
            const int h = fields.at(0).toInt(&hOk);
            const int m = fields.at(1).toInt(&mOk);
            double s = fields.size() > 2 ? fields.at(2).toDouble(&sOk) : 0;
            const QTime parsed(h, m, int(s), int((s - int(s)) * 1000));
            if (hOk && mOk && sOk && parsed.isValid())
                t = parsed;
        }
    }
    return QDateTime(d, t);
}

// PEDI, _FREL, _MREL: 0 birth, 1 adopted, 2 step, 3 foster; -1 when the text is not understood.
int relationTypeForText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == u"birth" || t == u"natural" || t == u"biological" || t == u"bio"
        || t == u"sealing" || t == u"legitimate" || t == u"unknown" || t == u"private" || t == u"other"
        || t == u"challenged" || t == u"proven" || t == u"disproven")
        return 0;
    if (t.startsWith(u"adopt"))
        return 1;
    if (t.startsWith(u"step"))
        return 2;
    if (t.startsWith(u"foster") || t == u"guardian")
        return 3;
    return -1;
}

// 5.5 RELA texts to the role codes of GEDCOM 7.
QString roleForRelation(const QString &relation)
{
    const QString t = relation.trimmed().toLower();
    if (t.isEmpty())
        return QString();
    struct Rule
    {
        const char *word;
        const char *role;
    };
    static const Rule rules[] = {
        {"godfather", "GODP"},
        {"godmother", "GODP"},
        {"godparent", "GODP"},
        {"sponsor", "GODP"},
        {"witness", "WITN"},
        {"friend", "FRIEND"},
        {"neighbor", "NGHBR"},
        {"neighbour", "NGHBR"},
        {"father", "FATH"},
        {"mother", "MOTH"},
        {"parent", "PARENT"},
        {"husband", "HUSB"},
        {"wife", "WIFE"},
        {"spouse", "SPOU"},
        {"child", "CHIL"},
        {"clergy", "CLERGY"},
        {"priest", "CLERGY"},
        {"pastor", "CLERGY"},
        {"minister", "CLERGY"},
        {"officiator", "OFFICIATOR"},
        {"officiant", "OFFICIATOR"},
    };
    for (const Rule &rule : rules) {
        if (t == QLatin1String(rule.word))
            return QString::fromLatin1(rule.role);
    }
    return QStringLiteral("OTHER");
}

GedcomMediaKind kindForExtension(const QString &extension)
{
    const QString e = extension.toLower();
    static const QSet<QString> pictures = {"jpg", "jpeg", "jpe", "gif", "png", "bmp", "tif", "tiff", "pcx",
        "pict", "pic", "pct", "tga", "tpic", "psd", "8bps", "pntg", "mac", "heic", "heif", "webp", "svg",
        "jp2", "ico", "raw", "cr2", "nef"};
    static const QSet<QString> audio = {"wav", "mp3", "aif", "aiff", "m4a", "mpa", "ogg", "oga", "flac",
        "mid", "midi", "wma", "aac", "au", "snd"};
    static const QSet<QString> video = {
        "mp4", "mov", "avi", "m4v", "mpg", "mpeg", "webm", "wmv", "mkv", "3gp", "flv", "ogv", "qt", "dv"};
    if (pictures.contains(e))
        return GedcomMediaKind::Picture;
    if (e == u"pdf")
        return GedcomMediaKind::PDF;
    if (audio.contains(e))
        return GedcomMediaKind::Audio;
    if (video.contains(e))
        return GedcomMediaKind::Video;
    if (e == u"url" || e == u"htm" || e == u"html")
        return GedcomMediaKind::URL;
    return GedcomMediaKind::Other;
}

bool looksLikeUrl(const QString &path)
{
    const QString p = path.trimmed().toLower();
    return p.startsWith(u"http://") || p.startsWith(u"https://") || p.startsWith(u"ftp://")
        || p.startsWith(u"mailto:") || p.startsWith(u"www.");
}

GedcomMediaKind classifyMedia(const GedcomMediaFile &file)
{
    if (looksLikeUrl(file.path))
        return GedcomMediaKind::URL;
    QString format = file.format.trimmed().toLower();
    if (format.contains(u'/')) {
        // A media type (GEDCOM 7).
        if (format.startsWith(u"image/"))
            return GedcomMediaKind::Picture;
        if (format == u"application/pdf")
            return GedcomMediaKind::PDF;
        if (format.startsWith(u"audio/"))
            return GedcomMediaKind::Audio;
        if (format.startsWith(u"video/"))
            return GedcomMediaKind::Video;
        if (format == u"text/html")
            return GedcomMediaKind::URL;
        if (format.startsWith(u"application/x-"))
            format = format.mid(14);
        else
            format.clear();
    }
    GedcomMediaKind kind = format.isEmpty() ? GedcomMediaKind::Other : kindForExtension(format);
    if (kind == GedcomMediaKind::Other) {
        const qsizetype slash = file.path.lastIndexOf(u'/');
        const QString name = file.path.mid(slash + 1);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            kind = kindForExtension(name.mid(dot + 1));
    }
    if (kind == GedcomMediaKind::Other) {
        const QString medium = file.mediaType.trimmed().toLower();
        if (medium == u"photo" || medium == u"electronic" || medium == u"map")
            kind = GedcomMediaKind::Picture;
        else if (medium == u"audio")
            kind = GedcomMediaKind::Audio;
        else if (medium == u"video" || medium == u"film")
            kind = GedcomMediaKind::Video;
    }
    return kind;
}

// GEDCOM 7 writes FILE as a URI reference; GEDCOM 5 writes a plain path, often with '\'.
QString normalizedMediaPath(const QString &original, bool gedcom7)
{
    QString path = original.trimmed();
    if (looksLikeUrl(path) && !path.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return path;
    if (gedcom7) {
        if (path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
            path = path.mid(7);
            if (path.startsWith(u'/')) {
                // "file:///c:/x" is the drive path "c:/x".
                if (path.size() >= 3 && path.at(1).isLetter() && path.at(2) == u':')
                    path.remove(0, 1);
            } else {
                path.prepend(QStringLiteral("//")); // a host: "file://server/share"
            }
        }
        return QUrl::fromPercentEncoding(path.toUtf8());
    }
    path.replace(u'\\', u'/');
    return path;
}

} // namespace

namespace {

class Interpretation
{
public:
    explicit Interpretation(const GedcomDocument &document)
        : m_document(document)
        , m_gedcom7(document.isGedcom7())
    {
    }

    GedcomData run()
    {
        indexRecords();
        const std::vector<GedcomNode> &records = m_document.records;
        const int workers = workerCount();
        if (workers > 1 && records.front().tagKey == u"HEAD"_tag && !m_skippedRecords.contains(&records.front())) {
            // The header first: its place form applies to every record after it.
            interpretRecord(records.front());
            interpretInParallel(1, workers);
        } else {
            interpretRange(0, records.size());
        }
        repairFamilyLinks();
        markPrimaryMedia();
        collectIssues();
        return std::move(m_data);
    }

    static int s_parallelThreshold;
    static int s_recordsPerWorker;

private:
    // A worker for a range of the records: it shares the record index of the interpretation that
    // started it and names the records it makes up with a suffix of its own, so that the
    // identifiers of all workers stay apart.
    Interpretation(const Interpretation &main, const QString &idSuffix)
        : m_document(main.m_document)
        , m_gedcom7(main.m_gedcom7)
        , m_main(&main)
        , m_idSuffix(idSuffix)
    {
        m_placeForm = main.m_placeForm;
        m_seenHeader = true;
    }

    const XrefMap<const GedcomNode *> &recordNodes() const { return m_main ? m_main->m_recordNodes : m_recordNodes; }
    bool isSkipped(const GedcomNode *record) const
    {
        return (m_main ? m_main->m_skippedRecords : m_skippedRecords).contains(record);
    }

    void interpretRange(size_t begin, size_t end)
    {
        const std::vector<GedcomNode> &records = m_document.records;
        for (size_t i = begin; i < end; ++i) {
            if (!isSkipped(&records[i]))
                interpretRecord(records[i]);
        }
    }

    // Large files: records are independent of each other once they are indexed, so ranges of
    // them are read on several threads and joined in file order, which gives what one thread
    // would have given (places named in several ranges become one, as they would).
    int workerCount() const
    {
        const size_t records = m_document.records.size();
        if (records < 2 || records < size_t(s_parallelThreshold))
            return 1;
        const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
        return int(std::clamp<size_t>(records / size_t(std::max(1, s_recordsPerWorker)), 1, size_t(std::min(cores, 8))));
    }

    void interpretInParallel(size_t first, int workers)
    {
        const std::vector<GedcomNode> &records = m_document.records;
        // Ranges of about equal numbers of lines.
        const int firstLine = records[first].line;
        const int lines = std::max(1, m_document.lineCount - firstLine);
        std::vector<size_t> bounds {first};
        for (int k = 1; k < workers; ++k) {
            const int line = firstLine + int(qint64(lines) * k / workers);
            const auto it = std::lower_bound(records.begin() + ptrdiff_t(bounds.back()), records.end(), line,
                [](const GedcomNode &record, int l) { return record.line < l; });
            bounds.push_back(size_t(it - records.begin()));
        }
        bounds.push_back(records.size());
        // Every person and family record makes one entry: each worker fills its own stretch of the
        // final vectors, so the large records are never moved.
        std::vector<std::unique_ptr<Interpretation>> parts;
        size_t persons = 0;
        size_t families = 0;
        for (int k = 0; k < workers; ++k) {
            auto part = std::unique_ptr<Interpretation>(new Interpretation(*this, k == 0 ? QString() : QStringLiteral("~%1").arg(k)));
            part->m_firstPerson = persons;
            part->m_firstFamily = families;
            for (size_t i = bounds[size_t(k)]; i < bounds[size_t(k) + 1]; ++i) {
                if (m_skippedRecords.contains(&records[i]))
                    continue;
                persons += records[i].tagKey == u"INDI"_tag;
                families += records[i].tagKey == u"FAM"_tag;
            }
            parts.push_back(std::move(part));
        }
        m_data.persons.resize(persons);
        m_data.families.resize(families);
        for (const auto &part : parts) {
            part->m_personSlots = m_data.persons.data() + part->m_firstPerson;
            part->m_familySlots = m_data.families.data() + part->m_firstFamily;
        }
        DateParser::initDateParserIfNecessary(); // the workers read dates
        {
            ParallelLoop loop(workers, [&parts, &bounds](int k) {
                parts[size_t(k)]->interpretRange(bounds[size_t(k)], bounds[size_t(k) + 1]);
            });
            loop.run();
        }
        const auto reserve = [&parts](auto &to, auto member) {
            size_t total = to.size();
            for (const auto &part : parts)
                total += (part->m_data.*member).size();
            to.reserve(total);
        };
        reserve(m_data.sources, &GedcomData::sources);
        reserve(m_data.notes, &GedcomData::notes);
        reserve(m_data.media, &GedcomData::media);
        for (const auto &part : parts)
            merge(*part);
        rebuildIndexes();
    }

    void merge(Interpretation &part)
    {
        GedcomData &d = part.m_data;
        std::vector<int> placeMap(d.places.size());
        for (size_t i = 0; i < d.places.size(); ++i) {
            const QString &key = part.m_placeKeys[i];
            int index = m_placeByText.value(key, -1);
            if (index < 0) {
                index = int(m_data.places.size());
                m_placeByText.insert(key, index);
                m_placeKeys.push_back(key);
                m_data.places.push_back(std::move(d.places[i]));
            } else {
                GedcomPlace &place = m_data.places[size_t(index)];
                const GedcomPlace &more = d.places[i];
                place.useCount += more.useCount;
                if (!place.hasCoordinate() && more.hasCoordinate()) {
                    place.latitude = more.latitude;
                    place.longitude = more.longitude;
                }
                addPlaceNotes(place, more.notes);
                place.citations.append(more.citations);
            }
            placeMap[i] = index;
        }
        const auto remap = [&placeMap](QList<GedcomEvent> &events) {
            for (GedcomEvent &event : events) {
                if (event.placeIndex >= 0)
                    event.placeIndex = placeMap[size_t(event.placeIndex)];
            }
        };
        for (size_t i = 0; i < part.m_personsMade; ++i) {
            remap(part.m_personSlots[i].events);
            remap(part.m_personSlots[i].facts);
        }
        for (size_t i = 0; i < part.m_familiesMade; ++i)
            remap(part.m_familySlots[i].events);
        const auto append = [](auto &to, auto &from) {
            std::move(from.begin(), from.end(), std::back_inserter(to));
            from.clear();
        };
        append(m_data.sources, d.sources);
        append(m_data.repositories, d.repositories);
        append(m_data.notes, d.notes);
        append(m_data.media, d.media);
        append(m_data.submitters, d.submitters);
        m_issues.append(part.m_issues);
        for (auto it = part.m_primaryPhotos.cbegin(); it != part.m_primaryPhotos.cend(); ++it)
            m_primaryPhotos.insert(it.key(), it.value());
    }

    // The indexes of the joined vectors, built side by side with the ones the repairs use.
    void rebuildIndexes()
    {
        const auto index = [](QHash<QString, int> &to, const auto &records) {
            to.clear();
            to.reserve(qsizetype(records.size()));
            for (size_t i = 0; i < records.size(); ++i)
                to.insert(records[i].xref, int(i));
        };
        ParallelLoop loop(4, [&](int task) {
            if (task == 0) {
                index(m_data.personIndex, m_data.persons);
            } else if (task == 1) {
                index(m_data.familyIndex, m_data.families);
                index(m_data.sourceIndex, m_data.sources);
                index(m_data.repositoryIndex, m_data.repositories);
                index(m_data.noteIndex, m_data.notes);
                index(m_data.mediaIndex, m_data.media);
            } else if (task == 2) {
                indexByXref(m_personByXref, m_data.persons);
            } else {
                indexByXref(m_familyByXref, m_data.families);
            }
        });
        loop.run();
    }

    // Keyed by views of the records' own identifiers: built once the vectors are complete.
    template<class Record>
    static void indexByXref(XrefMap<Record *> &index, std::vector<Record> &records)
    {
        if (!index.empty())
            return;
        index.reserve(records.size());
        for (Record &record : records)
            index.emplace(QStringView(record.xref), &record);
    }

    static void addPlaceNotes(GedcomPlace &place, const QList<GedcomNoteLink> &notes)
    {
        for (const GedcomNoteLink &note : notes) {
            const bool known = std::any_of(place.notes.begin(), place.notes.end(),
                [&](const GedcomNoteLink &n) { return n.text == note.text; });
            if (!known)
                place.notes.append(note);
        }
    }

    // --- Issues -------------------------------------------------------------------------------

    static QString pathOf(const Context &context)
    {
        QStringList tags;
        for (const Context *c = &context; c; c = c->parent)
            tags.prepend(c->node->tag);
        return tags.join(u'.');
    }

    static QString recordXrefOf(const Context &context)
    {
        const Context *c = &context;
        while (c->parent)
            c = c->parent;
        return c->node->xref;
    }

    GedcomIssue makeIssue(GedcomIssue::Kind kind, const char *key, const GedcomNode &node,
        const Context *parent, const QStringList &arguments = {})
    {
        GedcomIssue issue;
        issue.kind = kind;
        issue.line = node.line;
        issue.tag = node.tag;
        if (parent) {
            issue.path = pathOf(*parent) + u'.' + node.tag;
            issue.recordXref = recordXrefOf(*parent);
        } else {
            issue.path = node.tag;
            issue.recordXref = node.xref;
        }
        issue.value = shortened(node.isPointer() ? u'@' + node.pointer + u'@' : node.value);
        issue.lineCount = kind == GedcomIssue::Kind::NotTaken ? node.lineCountOfSubtree() : 1;
        if (kind == GedcomIssue::Kind::NotTaken)
            appendLines(issue.lines, node);
        issue.key = QString::fromLatin1(key);
        issue.arguments = arguments;
        return issue;
    }

    void report(GedcomIssue::Kind kind, const char *key, const GedcomNode &node, const Context *parent,
        const QStringList &arguments = {})
    {
        m_issues.append(makeIssue(kind, key, node, parent, arguments));
    }

    // The lines as they stood in the file (continuation lines written as CONT), for reports and
    // for keeping what was not taken as a note.
    static void appendLines(QString &text, const GedcomNode &node)
    {
        const QStringList parts = node.value.split(u'\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!text.isEmpty())
                text += u'\n';
            if (i == 0) {
                text += QString::number(node.level);
                if (!node.xref.isEmpty())
                    text += QStringLiteral(" @") + node.xref + u'@';
                text += u' ' + node.tag;
                if (node.isPointer())
                    text += QStringLiteral(" @") + node.pointer + u'@';
            } else {
                text += QString::number(node.level + 1) + QStringLiteral(" CONT");
            }
            if (!parts.at(i).isEmpty())
                text += u' ' + parts.at(i);
        }
        for (const GedcomNode &child : node.children)
            appendLines(text, child);
    }

    // The line (and all below it) is not taken.
    void notTaken(const GedcomNode &node, const Context &parent)
    {
        const char *key = GedcomIssueKey::UnknownTag;
        if (node.tag.startsWith(u'_'))
            key = GedcomIssueKey::VendorTagNotTaken;
        else if (knownGedcomTags().contains(node.tag))
            key = GedcomIssueKey::TagNotTaken;
        report(GedcomIssue::Kind::NotTaken, key, node, &parent, {node.tag, pathOf(parent)});
    }

    void invalidValue(const GedcomNode &node, const Context &parent)
    {
        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::InvalidValue, node, &parent,
            {shortened(node.value.trimmed()), node.tag});
    }

    // A pointer line: true when it names a record of one of the tags. A "@VOID@" pointer points
    // nowhere on purpose (false, no issue but for the lines below it).
    bool checkPointer(const GedcomNode &node, const Context &parent, std::initializer_list<quint64> tags)
    {
        if (node.isVoidPointer) {
            takeNoChildren(node, parent);
            return false;
        }
        const auto it = recordNodes().find(node.pointer);
        if (it == recordNodes().end()) {
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::BrokenPointer, node, &parent,
                {node.pointer, node.tag});
            return false;
        }
        if (!isOneOf(it->second->tagKey, tags)) {
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::PointerToWrongRecord, node, &parent,
                {node.pointer, it->second->tag, node.tag});
            return false;
        }
        return true;
    }

    void collectIssues()
    {
        GedcomIssueList all = m_document.issues;
        all.append(m_issues);
        std::stable_sort(all.begin(), all.end(),
            [](const GedcomIssue &a, const GedcomIssue &b) { return a.line < b.line; });
        m_data.issues = std::move(all);
    }

    // --- Records ------------------------------------------------------------------------------

    void indexRecords()
    {
        m_recordNodes.reserve(m_document.records.size());
        size_t persons = 0;
        size_t families = 0;
        for (const GedcomNode &record : m_document.records) {
            persons += record.tagKey == u"INDI"_tag;
            families += record.tagKey == u"FAM"_tag;
            if (record.xref.isEmpty())
                continue;
            if (!m_recordNodes.emplace(QStringView(record.xref), &record).second) {
                report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::DuplicateXref, record, nullptr,
                    {record.xref, record.tag});
                m_skippedRecords.insert(&record);
            }
        }
        m_data.persons.reserve(persons);
        m_data.families.reserve(families);
        m_data.personIndex.reserve(qsizetype(persons));
        m_data.familyIndex.reserve(qsizetype(families));
    }

    QString recordXref(const GedcomNode &record)
    {
        if (!record.xref.isEmpty())
            return record.xref;
        report(GedcomIssue::Kind::Notice, GedcomIssueKey::RecordWithoutXref, record, nullptr, {record.tag});
        return generatedXref(record.tag, m_generatedIds);
    }

    // Identifiers for records the file gives none: "#S1", "#M2" …; a pointer never begins with
    // "#", but a record's own identifier might, so those are skipped.
    QString generatedXref(const QString &prefix, int &counter) const
    {
        QString xref;
        do {
            xref = u'#' + prefix + QString::number(++counter) + m_idSuffix;
        } while (recordNodes().find(xref) != recordNodes().end());
        return xref;
    }

    void interpretRecord(const GedcomNode &record)
    {
        const quint64 tag = record.tagKey;
        if (tag == u"INDI"_tag)
            interpretPerson(record);
        else if (tag == u"FAM"_tag)
            interpretFamily(record);
        else if (tag == u"SOUR"_tag)
            interpretSource(record);
        else if (tag == u"REPO"_tag)
            interpretRepository(record);
        else if (tag == u"NOTE"_tag || tag == u"SNOTE"_tag)
            interpretNoteRecord(record);
        else if (tag == u"OBJE"_tag)
            interpretMediaRecord(record);
        else if (tag == u"SUBM"_tag)
            interpretSubmitter(record);
        else if (tag == u"HEAD"_tag && !m_seenHeader)
            interpretHeader(record);
        else if (tag == u"TRLR"_tag)
            takeNoChildren(record, Context {nullptr, &record});
        else if (record.tag.startsWith(u'_') || !knownGedcomTags().contains(record.tag))
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::UnknownRecord, record, nullptr,
                {record.xref, record.tag});
        else
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::RecordNotTaken, record, nullptr,
                {record.xref, record.tag});
    }

    // What every record may carry. Returns true when the line was taken.
    bool takeCommon(
        GedcomRecord &record, const GedcomNode &child, const Context &context, bool withLinks = true)
    {
        const quint64 tag = child.tagKey;
        if (withLinks && (tag == u"NOTE"_tag || tag == u"SNOTE"_tag)) {
            if (auto note = readNoteLink(child, context))
                record.notes.append(std::move(*note));
        } else if (withLinks && tag == u"SOUR"_tag) {
            if (auto citation = readCitation(child, context))
                record.citations.append(std::move(*citation));
        } else if (withLinks && tag == u"OBJE"_tag) {
            if (auto link = readMediaLink(child, context))
                record.media.append(std::move(*link));
        } else if (tag == u"REFN"_tag || tag == u"EXID"_tag) {
            GedcomReferenceNumber number;
            number.number = child.value.trimmed();
            const Context here {&context, &child};
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == u"TYPE"_tag)
                    number.type = sub.value.trimmed();
                else
                    notTaken(sub, here);
            }
            (tag == u"REFN"_tag ? record.referenceNumbers : record.externalIds).append(number);
        } else if (tag == u"RIN"_tag) {
            takeFirst(record.rin, child, context);
        } else if (tag == u"UID"_tag || tag == u"_UID"_tag) {
            takeFirst(record.uid, child, context);
        } else if (tag == u"CHAN"_tag || tag == u"CREA"_tag) {
            readChangeDate(tag == u"CHAN"_tag ? record.changed : record.created, child, context);
        } else if (tag == u"RESN"_tag) {
            readRestriction(child, context, record.isPrivate, record.isLocked);
        } else if (tag == u"_PRIV"_tag) {
            const QString v = child.value.trimmed();
            record.isPrivate =
                record.isPrivate || v.isEmpty() || equalsIgnoringCase(v, "Y") || equalsIgnoringCase(v, "YES");
            takeNoChildren(child, context);
        } else {
            return false;
        }
        return true;
    }

    // A value the model keeps once: the first line gives it, a further one is not taken.
    void takeFirst(QString &field, const GedcomNode &node, const Context &parent)
    {
        if (!field.isEmpty()) {
            notTaken(node, parent);
            return;
        }
        field = node.value.trimmed();
        takeNoChildren(node, parent);
    }

    void takeNoChildren(const GedcomNode &node, const Context &parent)
    {
        if (node.children.empty())
            return;
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children)
            notTaken(child, here);
    }

    void readRestriction(const GedcomNode &node, const Context &parent, bool &isPrivate, bool &isLocked)
    {
        const QStringList values = node.value.split(u',', Qt::SkipEmptyParts);
        bool understood = !values.isEmpty();
        for (const QString &value : values) {
            const QString v = value.trimmed();
            if (equalsIgnoringCase(v, "privacy") || equalsIgnoringCase(v, "confidential"))
                isPrivate = true;
            else if (equalsIgnoringCase(v, "locked"))
                isLocked = true;
            else
                understood = false;
        }
        if (!understood)
            invalidValue(node, parent);
        takeNoChildren(node, parent);
    }

    void readChangeDate(GedcomChangeDate &change, const GedcomNode &node, const Context &parent)
    {
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            if (child.tagKey == u"DATE"_tag) {
                change.date = child.value.trimmed();
                const Context dateContext {&here, &child};
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"TIME"_tag)
                        change.time = sub.value.trimmed();
                    else
                        notTaken(sub, dateContext);
                }
            } else {
                notTaken(child, here);
            }
        }
        change.dateTime = parseChangeDate(change.date, change.time);
        if (!change.date.isEmpty() && !change.dateTime.isValid()) {
            if (const GedcomNode *date = node.firstChild(u"DATE"))
                invalidValue(*date, here);
        }
    }

    // --- Header -------------------------------------------------------------------------------

    void interpretHeader(const GedcomNode &record)
    {
        m_seenHeader = true;
        GedcomHeader &header = m_data.header;
        const Context context {nullptr, &record};
        for (const GedcomNode &child : record.children) {
            const quint64 tag = child.tagKey;
            const Context here {&context, &child};
            if (tag == u"SOUR"_tag) {
                header.sourceSystem = child.value.trimmed();
                for (const GedcomNode &sub : child.children) {
                    const Context subContext {&here, &sub};
                    if (sub.tagKey == u"VERS"_tag) {
                        header.sourceVersion = sub.value.trimmed();
                    } else if (sub.tagKey == u"NAME"_tag) {
                        header.sourceName = sub.value.trimmed();
                    } else if (sub.tagKey == u"CORP"_tag) {
                        header.sourceCorporation = sub.value.trimmed();
                        for (const GedcomNode &corp : sub.children) {
                            if (!takeAddressPart(header.sourceCorporationAddress, corp, subContext))
                                notTaken(corp, subContext);
                        }
                    } else if (sub.tagKey == u"DATA"_tag) {
                        header.sourceDataName = sub.value.trimmed();
                        for (const GedcomNode &data : sub.children) {
                            if (data.tagKey == u"DATE"_tag)
                                header.sourceDataDate = data.value.trimmed();
                            else if (data.tagKey == u"COPR"_tag)
                                header.sourceDataCopyright = data.value;
                            else
                                notTaken(data, subContext);
                        }
                    } else {
                        notTaken(sub, here);
                    }
                }
            } else if (tag == u"DEST"_tag) {
                header.destination = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (tag == u"DATE"_tag) {
                header.date = child.value.trimmed();
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"TIME"_tag)
                        header.time = sub.value.trimmed();
                    else
                        notTaken(sub, here);
                }
            } else if (tag == u"SUBM"_tag) {
                if (child.isPointer() && checkPointer(child, context, {u"SUBM"_tag}))
                    header.submitterXref = child.pointer;
                takeNoChildren(child, context);
            } else if (tag == u"FILE"_tag) {
                header.fileName = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (tag == u"COPR"_tag) {
                header.copyright = child.value;
                takeNoChildren(child, context);
            } else if (tag == u"GEDC"_tag) {
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"VERS"_tag) {
                        header.gedcomVersion = sub.value.trimmed();
                        takeNoChildren(sub, here);
                    } else if (sub.tagKey == u"FORM"_tag) {
                        header.gedcomForm = sub.value.trimmed();
                        const Context formContext {&here, &sub};
                        for (const GedcomNode &form : sub.children) {
                            if (form.tagKey != u"VERS"_tag)
                                notTaken(form, formContext);
                        }
                    } else {
                        notTaken(sub, here);
                    }
                }
            } else if (tag == u"CHAR"_tag) {
                header.charset = child.value.trimmed();
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey != u"VERS"_tag)
                        notTaken(sub, here);
                }
            } else if (tag == u"LANG"_tag) {
                header.language = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (tag == u"PLAC"_tag) {
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"FORM"_tag) {
                        header.placeForm = splitForm(sub.value);
                        takeNoChildren(sub, here);
                    } else {
                        notTaken(sub, here);
                    }
                }
            } else if (tag == u"NOTE"_tag) {
                header.note = child.value;
                takeNoChildren(child, context);
            } else if (tag == u"SCHMA"_tag) {
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"TAG"_tag) {
                        const QString value = sub.value.trimmed();
                        const qsizetype space = value.indexOf(u' ');
                        if (space > 0)
                            header.schema.insert(value.left(space), value.mid(space + 1).trimmed());
                        else
                            invalidValue(sub, here);
                    } else {
                        notTaken(sub, here);
                    }
                }
            } else {
                notTaken(child, context);
            }
        }
        m_placeForm = header.placeForm;
    }

    static QStringList splitForm(const QString &form)
    {
        QStringList parts = form.split(u',');
        for (QString &part : parts)
            part = part.trimmed();
        return parts;
    }

    // --- Persons ------------------------------------------------------------------------------

    void interpretPerson(const GedcomNode &record)
    {
        // Built in place: the vector was reserved for every INDI record, so it does not move.
        GedcomPerson &person = m_personSlots ? m_personSlots[m_personsMade++] : m_data.persons.emplace_back();
        person.xref = recordXref(record);
        person.line = record.line;
        const Context context {nullptr, &record};
        bool hasName = false;
        QString photoXref;
        for (const GedcomNode &child : record.children) {
            const quint64 tag = child.tagKey;
            if (tag == u"NAME"_tag) {
                QList<GedcomName> extra;
                GedcomName name = readName(child, context, extra);
                if (!hasName) {
                    hasName = true;
                    person.name = std::move(name);
                } else {
                    name.additionalNameType = GedcomName::additionalNameTypeForText(name.typeText);
                    person.additionalNames.append(std::move(name));
                }
                person.additionalNames.append(extra);
            } else if (tag == u"SEX"_tag) {
                readGender(person, child, context);
            } else if (takeCommon(person, child, context)) {
            } else if (const GedcomEventType *type = GedcomEventTypes::typeForTagKey(tag, false)) {
                GedcomEvent event = readEvent(child, *type, context);
                (event.isFact() ? m_factScratch : m_eventScratch).push_back(std::move(event));
            } else if (tag == u"FAMC"_tag || tag == u"FAMS"_tag) {
                readPersonFamilyLink(person, child, context);
            } else if (tag == u"ASSO"_tag) {
                if (auto associate = readAssociate(child, context))
                    person.associates.append(std::move(*associate));
            } else if (tag == u"ALIA"_tag && !child.isPointer() && !child.value.trimmed().isEmpty()) {
                // Some programs write another name here instead of a pointer to another record.
                GedcomName alias = nameFromText(child.value);
                alias.line = child.line;
                alias.typeText = QStringLiteral("ALIA");
                alias.additionalNameType = 6;
                person.additionalNames.append(alias);
                takeNoChildren(child, context);
            } else if (tag == u"AFN"_tag) {
                takeFirst(person.ancestralFileNumber, child, context);
            } else if (tag == u"_FSFTID"_tag || tag == u"FSID"_tag || tag == u"_FSID"_tag) {
                takeFirst(person.familySearchId, child, context);
            } else if (tag == u"_PHOTO"_tag && child.isPointer()) {
                if (checkPointer(child, context, {u"OBJE"_tag}))
                    photoXref = child.pointer;
                takeNoChildren(child, context);
            } else {
                notTaken(child, context);
            }
        }
        // Gathered first and moved once: the lists are allocated at their final size.
        moveInto(person.events, m_eventScratch);
        moveInto(person.facts, m_factScratch);
        if (person.familySearchId.isEmpty()) {
            for (const GedcomReferenceNumber &id : person.externalIds) {
                if (id.type.contains(QLatin1String("familysearch"), Qt::CaseInsensitive)) {
                    person.familySearchId = id.number;
                    break;
                }
            }
        }
        if (!photoXref.isEmpty())
            m_primaryPhotos.insert(person.xref, photoXref);
        if (!m_main)
            m_data.personIndex.insert(person.xref, int(m_data.persons.size()) - 1);
    }

    static void moveInto(QList<GedcomEvent> &list, std::vector<GedcomEvent> &scratch)
    {
        if (scratch.empty())
            return;
        list.reserve(qsizetype(scratch.size()));
        for (GedcomEvent &event : scratch)
            list.append(std::move(event));
        scratch.clear();
    }

    void readGender(GedcomPerson &person, const GedcomNode &node, const Context &context)
    {
        const QString v = node.value.trimmed().toUpper();
        if (v == u"M" || v == u"MALE")
            person.gender = 0;
        else if (v == u"F" || v == u"FEMALE")
            person.gender = 1;
        else if (v.isEmpty() || v == u"U" || v == u"X" || v == u"N" || v == u"UNKNOWN")
            person.gender = 2;
        else
            invalidValue(node, context);
        takeNoChildren(node, context);
    }

    static GedcomName nameFromText(const QString &value)
    {
        GedcomName name;
        name.text = value.trimmed();
        const QString &text = name.text;
        const qsizetype first = text.indexOf(u'/');
        if (first >= 0) {
            qsizetype second = text.indexOf(u'/', first + 1);
            if (second < 0)
                second = text.size();
            name.given = text.left(first).simplified();
            name.surname = text.mid(first + 1, second - first - 1).simplified();
            name.suffix = text.mid(second + 1).simplified();
        } else {
            name.given = text.simplified();
        }
        return name;
    }

    GedcomName readName(const GedcomNode &node, const Context &parent, QList<GedcomName> &extra)
    {
        GedcomName name = nameFromText(node.value);
        name.line = node.line;
        const Context here {&parent, &node};
        bool hasSurname = false;
        for (const GedcomNode &child : node.children) {
            const quint64 tag = child.tagKey;
            const QString value = child.value.trimmed();
            if (tag == u"GIVN"_tag) {
                name.given = value;
            } else if (tag == u"SURN"_tag) {
                name.surname = value;
                hasSurname = true;
            } else if (tag == u"NPFX"_tag) {
                name.prefix = value;
            } else if (tag == u"NSFX"_tag) {
                name.suffix = value;
            } else if (tag == u"SPFX"_tag) {
                name.surnamePrefix = value;
            } else if (tag == u"NICK"_tag) {
                name.nickname = value;
                GedcomName nick;
                nick.text = value;
                nick.given = value;
                nick.typeText = QStringLiteral("NICK");
                nick.additionalNameType = 7;
                nick.line = child.line;
                extra.append(nick);
            } else if (tag == u"TYPE"_tag) {
                name.typeText = value;
                if (const GedcomNode *phrase = child.firstChild(u"PHRASE"))
                    name.typeText = phrase->value.trimmed();
                const Context typeContext {&here, &child};
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey != u"PHRASE"_tag)
                        notTaken(sub, typeContext);
                }
            } else if (tag == u"NOTE"_tag || tag == u"SNOTE"_tag) {
                if (auto note = readNoteLink(child, here))
                    name.notes.append(std::move(*note));
            } else if (tag == u"SOUR"_tag) {
                if (auto citation = readCitation(child, here))
                    name.citations.append(std::move(*citation));
            } else if (tag == u"FONE"_tag || tag == u"ROMN"_tag || tag == u"TRAN"_tag || tag == u"_AKA"_tag
                || tag == u"_MARNM"_tag) {
                GedcomName variant;
                if (tag == u"_MARNM"_tag && !value.contains(u'/')) {
                    variant.text = value;
                    variant.given = name.given;
                    variant.surname = value;
                } else {
                    QList<GedcomName> ignored;
                    variant = readName(child, here, ignored);
                    extra.append(ignored);
                }
                variant.line = child.line;
                if (variant.typeText.isEmpty())
                    variant.typeText = child.tag;
                variant.additionalNameType = tag == u"_MARNM"_tag ? 3 : 6;
                extra.append(variant);
                if (tag == u"_MARNM"_tag)
                    takeNoChildren(child, here);
            } else {
                notTaken(child, here);
            }
        }
        // A prefix written inside the slashes as well ("/de la Cruz/" with SPFX "de la").
        if (!hasSurname && !name.surnamePrefix.isEmpty()
            && name.surname.startsWith(name.surnamePrefix + QLatin1Char(' ')))
            name.surname = name.surname.mid(name.surnamePrefix.size() + 1);
        return name;
    }

    void readPersonFamilyLink(GedcomPerson &person, const GedcomNode &node, const Context &parent)
    {
        const bool asChild = node.tagKey == u"FAMC"_tag;
        if (!node.isPointer()) {
            if (node.isVoidPointer)
                takeNoChildren(node, parent);
            else
                invalidValue(node, parent);
            return;
        }
        if (!checkPointer(node, parent, {u"FAM"_tag}))
            return;
        QList<GedcomFamilyLink> &links = asChild ? person.familiesAsChild : person.familiesAsPartner;
        for (const GedcomFamilyLink &existing : links) {
            if (existing.familyXref == node.pointer) {
                report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::DuplicateLink, node, &parent,
                    {node.pointer});
                return;
            }
        }
        GedcomFamilyLink link;
        link.familyXref = node.pointer;
        link.line = node.line;
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            if (asChild
                && (child.tagKey == u"PEDI"_tag || child.tagKey == u"_FREL"_tag
                    || child.tagKey == u"_MREL"_tag)) {
                QString text = child.value.trimmed();
                if (const GedcomNode *phrase = child.firstChild(u"PHRASE"))
                    text = phrase->value.trimmed();
                const int type = relationTypeForText(text);
                if (type < 0) {
                    invalidValue(child, here);
                } else if (link.pedigree.isEmpty() || type > 0) {
                    link.pedigree = text;
                    link.relationType = type;
                }
                const Context pediContext {&here, &child};
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey != u"PHRASE"_tag)
                        notTaken(sub, pediContext);
                }
            } else if (child.tagKey == u"NOTE"_tag || child.tagKey == u"SNOTE"_tag) {
                if (auto note = readNoteLink(child, here))
                    link.notes.append(std::move(*note));
            } else {
                notTaken(child, here);
            }
        }
        links.append(std::move(link));
    }

    std::optional<GedcomAssociate> readAssociate(const GedcomNode &node, const Context &parent)
    {
        if (!node.isPointer()) {
            if (node.isVoidPointer)
                takeNoChildren(node, parent);
            else
                invalidValue(node, parent);
            return std::nullopt;
        }
        if (!checkPointer(node, parent, {u"INDI"_tag}))
            return std::nullopt;
        GedcomAssociate associate;
        associate.personXref = node.pointer;
        associate.line = node.line;
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            const quint64 tag = child.tagKey;
            if (tag == u"RELA"_tag) {
                associate.relation = child.value.trimmed();
                if (associate.role.isEmpty())
                    associate.role = roleForRelation(associate.relation);
                takeNoChildren(child, here);
            } else if (tag == u"ROLE"_tag) {
                associate.role = child.value.trimmed().toUpper();
                const Context roleContext {&here, &child};
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"PHRASE"_tag)
                        associate.relation = sub.value.trimmed();
                    else
                        notTaken(sub, roleContext);
                }
            } else if (tag == u"TYPE"_tag && equalsIgnoringCase(child.value.trimmed(), "INDI")) {
                takeNoChildren(child, here);
            } else if (tag == u"NOTE"_tag || tag == u"SNOTE"_tag) {
                if (auto note = readNoteLink(child, here))
                    associate.notes.append(std::move(*note));
            } else if (tag == u"SOUR"_tag) {
                if (auto citation = readCitation(child, here))
                    associate.citations.append(std::move(*citation));
            } else {
                notTaken(child, here);
            }
        }
        return associate;
    }

    // --- Events -------------------------------------------------------------------------------

    GedcomEvent readEvent(const GedcomNode &node, const GedcomEventType &type, const Context &parent)
    {
        GedcomEvent event;
        event.kind = type.kind;
        event.tag = node.tag;
        event.typeIdentifier = QString::fromLatin1(type.identifier);
        event.isLDS = type.isLDS;
        event.line = node.line;
        event.value = node.value.trimmed();
        if (!event.isFact() && event.value.size() == 1
            && (event.value.front() == u'Y' || event.value.front() == u'y'))
            event.value.clear();
        const bool generic = node.tagKey == u"EVEN"_tag || node.tagKey == u"FACT"_tag;
        const bool onFamily = type.kind == GedcomConclusionKind::FamilyEvent;
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            const quint64 tag = child.tagKey;
            const Context childContext {&here, &child};
            if (tag == u"TYPE"_tag) {
                QString text = child.value.trimmed();
                if (const GedcomNode *phrase = child.firstChild(u"PHRASE"))
                    text = phrase->value.trimmed();
                (generic ? event.customTypeName : event.editDetails().descriptor) = text;
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey != u"PHRASE"_tag)
                        notTaken(sub, childContext);
                }
            } else if (tag == u"DATE"_tag) {
                event.date = child.value.trimmed();
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"PHRASE"_tag)
                        event.editDetails().datePhrase = sub.value.trimmed();
                    else if (sub.tagKey == u"TIME"_tag)
                        event.editDetails().time = sub.value.trimmed();
                    else
                        notTaken(sub, childContext);
                }
            } else if (tag == u"PLAC"_tag) {
                event.placeIndex = readPlace(child, here);
            } else if (takeAddressPart([&event]() -> GedcomAddress & { return event.editDetails().address; }, child, here)) {
            } else if (tag == u"AGNC"_tag) {
                event.editDetails().agency = child.value.trimmed();
                takeNoChildren(child, here);
            } else if (tag == u"CAUS"_tag) {
                event.editDetails().cause = child.value.trimmed();
                takeNoChildren(child, here);
            } else if (tag == u"RELI"_tag) {
                event.editDetails().religion = child.value.trimmed();
                takeNoChildren(child, here);
            } else if (tag == u"AGE"_tag) {
                GedcomEventDetails &details = event.editDetails();
                readAge(child, here, details.age, details.agePhrase);
            } else if (onFamily && (tag == u"HUSB"_tag || tag == u"WIFE"_tag) && !child.isPointer()) {
                QString &age = tag == u"HUSB"_tag ? event.editDetails().husbandAge : event.editDetails().wifeAge;
                for (const GedcomNode &sub : child.children) {
                    QString phrase;
                    if (sub.tagKey == u"AGE"_tag)
                        readAge(sub, childContext, age, phrase);
                    else
                        notTaken(sub, childContext);
                }
            } else if (tag == u"RESN"_tag) {
                bool locked = false;
                readRestriction(child, here, event.isPrivate, locked);
            } else if (tag == u"_PRIV"_tag) {
                event.isPrivate = true;
                takeNoChildren(child, here);
            } else if (tag == u"NOTE"_tag || tag == u"SNOTE"_tag) {
                if (auto note = readNoteLink(child, here))
                    event.notes.append(std::move(*note));
            } else if (tag == u"SOUR"_tag) {
                if (auto citation = readCitation(child, here))
                    event.citations.append(std::move(*citation));
            } else if (tag == u"OBJE"_tag) {
                if (auto link = readMediaLink(child, here))
                    event.media.append(std::move(*link));
            } else if (tag == u"ASSO"_tag) {
                if (auto associate = readAssociate(child, here))
                    event.associates.append(std::move(*associate));
            } else if (tag == u"FAMC"_tag && child.isPointer()
                && isOneOf(node.tagKey, {u"BIRT"_tag, u"CHR"_tag, u"ADOP"_tag, u"SLGC"_tag})) {
                if (checkPointer(child, here, {u"FAM"_tag}))
                    event.editDetails().familyXref = child.pointer;
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"ADOP"_tag && node.tagKey == u"ADOP"_tag) {
                        event.editDetails().adoptedBy = sub.value.trimmed().toUpper();
                        takeNoChildren(sub, childContext);
                    } else {
                        notTaken(sub, childContext);
                    }
                }
            } else if (event.isLDS && tag == u"TEMP"_tag) {
                event.editDetails().templeCode = child.value.trimmed();
                takeNoChildren(child, here);
            } else if (event.isLDS && tag == u"STAT"_tag) {
                event.editDetails().ldsStatus = child.value.trimmed().toUpper();
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"DATE"_tag)
                        event.editDetails().ldsStatusDate = sub.value.trimmed();
                    else
                        notTaken(sub, childContext);
                }
            } else if (tag == u"UID"_tag || tag == u"_UID"_tag) {
                event.editDetails().uid = child.value.trimmed();
                takeNoChildren(child, here);
            } else {
                notTaken(child, here);
            }
        }
        // Read here, where large files are read on several threads, rather than when writing.
        event.dateUnreadable = !event.date.isEmpty() && !DateParser::dateFromString(event.date).isValid();
        return event;
    }

    void readAge(const GedcomNode &node, const Context &parent, QString &age, QString &phrase)
    {
        age = node.value.trimmed();
        const Context here {&parent, &node};
        for (const GedcomNode &sub : node.children) {
            if (sub.tagKey == u"PHRASE"_tag)
                phrase = sub.value.trimmed();
            else
                notTaken(sub, here);
        }
    }

    // ADDR with its parts, and the PHON, EMAIL, FAX and WWW lines beside it.
    bool takeAddressPart(GedcomAddress &address, const GedcomNode &node, const Context &parent)
    {
        return takeAddressPart([&address]() -> GedcomAddress & { return address; }, node, parent);
    }

    // The same for an address that is made only when the line is one of its parts.
    template<class AddressOf>
    bool takeAddressPart(const AddressOf &addressOf, const GedcomNode &node, const Context &parent)
    {
        const quint64 tag = node.tagKey;
        if (tag == u"ADDR"_tag) {
            GedcomAddress &address = addressOf();
            address.text = node.value;
            const Context here {&parent, &node};
            for (const GedcomNode &part : node.children) {
                const QString v = part.value.trimmed();
                if (part.tagKey == u"ADR1"_tag)
                    address.line1 = v;
                else if (part.tagKey == u"ADR2"_tag)
                    address.line2 = v;
                else if (part.tagKey == u"ADR3"_tag)
                    address.line3 = v;
                else if (part.tagKey == u"CITY"_tag)
                    address.city = v;
                else if (part.tagKey == u"STAE"_tag)
                    address.state = v;
                else if (part.tagKey == u"POST"_tag)
                    address.postalCode = v;
                else if (part.tagKey == u"CTRY"_tag)
                    address.country = v;
                else {
                    notTaken(part, here);
                    continue;
                }
                takeNoChildren(part, here);
            }
            return true;
        }
        QStringList GedcomAddress::*list = nullptr;
        if (tag == u"PHON"_tag)
            list = &GedcomAddress::phones;
        else if (tag == u"EMAIL"_tag || tag == u"_EMAIL"_tag)
            list = &GedcomAddress::emails;
        else if (tag == u"FAX"_tag)
            list = &GedcomAddress::faxes;
        else if (tag == u"WWW"_tag || tag == u"_WEB"_tag || tag == u"_URL"_tag)
            list = &GedcomAddress::webPages;
        if (!list)
            return false;
        const QString v = node.value.trimmed();
        if (!v.isEmpty())
            (addressOf().*list).append(v);
        takeNoChildren(node, parent);
        return true;
    }

    // --- Places -------------------------------------------------------------------------------

    int readPlace(const GedcomNode &node, const Context &parent)
    {
        const QString text = node.value.trimmed();
        QStringList form = m_placeForm;
        std::optional<double> latitude;
        std::optional<double> longitude;
        QList<GedcomNoteLink> notes;
        QList<GedcomCitation> citations;
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            const quint64 tag = child.tagKey;
            const Context childContext {&here, &child};
            if (tag == u"FORM"_tag) {
                form = splitForm(child.value);
                takeNoChildren(child, here);
            } else if (tag == u"MAP"_tag) {
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"LATI"_tag || sub.tagKey == u"LONG"_tag) {
                        const bool isLatitude = sub.tagKey == u"LATI"_tag;
                        const std::optional<double> value = parseCoordinate(sub.value, isLatitude);
                        if (!value)
                            invalidValue(sub, childContext);
                        (isLatitude ? latitude : longitude) = value;
                        takeNoChildren(sub, childContext);
                    } else {
                        notTaken(sub, childContext);
                    }
                }
            } else if (tag == u"NOTE"_tag || tag == u"SNOTE"_tag) {
                if (auto note = readNoteLink(child, here))
                    notes.append(std::move(*note));
            } else if (tag == u"SOUR"_tag) {
                if (auto citation = readCitation(child, here))
                    citations.append(std::move(*citation));
            } else {
                notTaken(child, here);
            }
        }
        if (text.isEmpty() && !(latitude && longitude))
            return -1;
        // Places are one record per name; a name seen again adds what it carries to the first.
        const QString key =
            text.isEmpty() ? QStringLiteral("\u0001%1,%2").arg(*latitude).arg(*longitude) : text;
        int index = m_placeByText.value(key, -1);
        if (index < 0) {
            index = int(m_data.places.size());
            m_placeByText.insert(key, index);
            m_placeKeys.push_back(key);
            GedcomPlace place;
            place.text = text;
            place.line = node.line;
            splitPlaceName(place, text, form);
            m_data.places.push_back(std::move(place));
        }
        GedcomPlace &place = m_data.places[size_t(index)];
        ++place.useCount;
        if (!place.hasCoordinate() && latitude && longitude) {
            place.latitude = latitude;
            place.longitude = longitude;
        }
        addPlaceNotes(place, notes);
        place.citations.append(citations);
        return index;
    }

    enum class Jurisdiction { Place, County, State, Country };

    static Jurisdiction jurisdictionForFormName(const QString &name)
    {
        const QString n = name.trimmed().toLower();
        static const QSet<QString> counties = {"county", "district", "kreis", "landkreis", "borough", "shire",
            "arrondissement", "comarca", "parish county"};
        static const QSet<QString> states = {"state", "province", "region", "land", "bundesland",
            "department", "departement", "canton", "territory", "prefecture"};
        static const QSet<QString> countries = {"country", "nation", "land/country", "staat"};
        if (counties.contains(n))
            return Jurisdiction::County;
        if (states.contains(n))
            return Jurisdiction::State;
        if (countries.contains(n))
            return Jurisdiction::Country;
        return Jurisdiction::Place;
    }

    // The comma-separated jurisdictions of PLAC, smallest first. With a FORM of as many parts, the
    // form names the parts; otherwise the parts are counted from the right: country, state, county,
    // and everything before them is the place.
    static void splitPlaceName(GedcomPlace &place, const QString &text, const QStringList &form)
    {
        QStringList parts = text.split(u',');
        for (QString &part : parts)
            part = part.trimmed();
        if (text.isEmpty())
            return;
        QStringList byJurisdiction[4];
        if (form.size() == parts.size() && form.size() > 1) {
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (!parts.at(i).isEmpty())
                    byJurisdiction[int(jurisdictionForFormName(form.at(i)))].append(parts.at(i));
            }
        } else {
            const qsizetype n = parts.size();
            auto put = [&](Jurisdiction j, qsizetype i) {
                if (!parts.at(i).isEmpty())
                    byJurisdiction[int(j)].append(parts.at(i));
            };
            if (n == 1) {
                put(Jurisdiction::Place, 0);
            } else if (n == 2) {
                put(Jurisdiction::Place, 0);
                put(Jurisdiction::Country, 1);
            } else if (n == 3) {
                put(Jurisdiction::Place, 0);
                put(Jurisdiction::State, 1);
                put(Jurisdiction::Country, 2);
            } else {
                for (qsizetype i = 0; i < n - 3; ++i)
                    put(Jurisdiction::Place, i);
                put(Jurisdiction::County, n - 3);
                put(Jurisdiction::State, n - 2);
                put(Jurisdiction::Country, n - 1);
            }
        }
        const QString separator = QStringLiteral(", ");
        place.place = byJurisdiction[int(Jurisdiction::Place)].join(separator);
        place.county = byJurisdiction[int(Jurisdiction::County)].join(separator);
        place.state = byJurisdiction[int(Jurisdiction::State)].join(separator);
        place.country = byJurisdiction[int(Jurisdiction::Country)].join(separator);
    }

    // --- Notes, citations, media links ----------------------------------------------------------

    std::optional<GedcomNoteLink> readNoteLink(const GedcomNode &node, const Context &parent)
    {
        const Context here {&parent, &node};
        GedcomNoteLink link;
        link.line = node.line;
        if (node.isPointer() || node.isVoidPointer) {
            if (!checkPointer(node, parent, {u"NOTE"_tag, u"SNOTE"_tag}))
                return std::nullopt; // the issue covers the lines below as well
            const GedcomNode *record = recordNodes().at(node.pointer);
            link.noteXref = node.pointer;
            link.text = record->value;
            link.mimeType = record->childValue(u"MIME").trimmed();
            link.language = record->childValue(u"LANG").trimmed();
            for (const GedcomNode &child : node.children)
                notTaken(child, here);
            return link;
        }
        link.text = node.value;
        for (const GedcomNode &child : node.children) {
            if (child.tagKey == u"MIME"_tag)
                link.mimeType = child.value.trimmed();
            else if (child.tagKey == u"LANG"_tag)
                link.language = child.value.trimmed();
            else
                notTaken(child, here); // notes of the model carry no citations or translations
        }
        if (link.text.trimmed().isEmpty())
            return std::nullopt;
        return link;
    }

    void readQuality(GedcomCitation &citation, const GedcomNode &node, const Context &parent)
    {
        bool ok = false;
        const int quay = node.value.trimmed().toInt(&ok);
        if (ok && quay >= 0 && quay <= 3) {
            citation.quay = quay;
            citation.quality = GedcomCitation::qualityForQuay(quay);
        } else {
            invalidValue(node, parent);
        }
        takeNoChildren(node, parent);
    }

    static void appendLine(QString &text, const QString &line)
    {
        if (line.isEmpty())
            return;
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += line;
    }

    std::optional<GedcomCitation> readCitation(const GedcomNode &node, const Context &parent)
    {
        GedcomCitation citation;
        citation.line = node.line;
        const Context here {&parent, &node};
        if (node.isVoidPointer) {
            takeNoChildren(node, parent);
            return std::nullopt;
        }
        const bool inlineSource = !node.isPointer();
        if (!inlineSource) {
            if (!checkPointer(node, parent, {u"SOUR"_tag}))
                return std::nullopt;
            citation.sourceXref = node.pointer;
        } else {
            if (node.value.trimmed().isEmpty() && node.children.empty())
                return std::nullopt;
            // A 5.5 source written in place: its text is the source's title; TEXT, notes and
            // quality belong to this citation.
            GedcomSource source;
            source.xref = generatedXref(QStringLiteral("S"), m_inlineSources);
            source.line = node.line;
            source.title = node.value.trimmed();
            source.isInline = true;
            citation.sourceXref = source.xref;
            m_data.sourceIndex.insert(source.xref, int(m_data.sources.size()));
            m_data.sources.push_back(std::move(source));
        }
        for (const GedcomNode &child : node.children) {
            const quint64 tag = child.tagKey;
            const Context childContext {&here, &child};
            if (tag == u"PAGE"_tag) {
                citation.page = child.value.trimmed();
                takeNoChildren(child, here);
            } else if (tag == u"QUAY"_tag) {
                readQuality(citation, child, here);
            } else if (tag == u"DATA"_tag) {
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"DATE"_tag) {
                        citation.dataDate = sub.value.trimmed();
                        takeNoChildren(sub, childContext);
                    } else if (sub.tagKey == u"TEXT"_tag) {
                        appendLine(citation.text, sub.value);
                        takeNoChildren(sub, childContext);
                    } else if (sub.tagKey == u"NOTE"_tag || sub.tagKey == u"SNOTE"_tag) {
                        if (auto note = readNoteLink(sub, childContext))
                            citation.notes.append(std::move(*note));
                    } else {
                        notTaken(sub, childContext);
                    }
                }
            } else if (tag == u"TEXT"_tag) {
                appendLine(citation.text, child.value);
                takeNoChildren(child, here);
            } else if (tag == u"EVEN"_tag) {
                citation.eventType = child.value.trimmed();
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"ROLE"_tag) {
                        citation.role = sub.value.trimmed();
                        if (const GedcomNode *phrase = sub.firstChild(u"PHRASE"))
                            citation.role = phrase->value.trimmed();
                    } else if (sub.tagKey != u"PHRASE"_tag) {
                        notTaken(sub, childContext);
                    }
                }
            } else if (tag == u"NOTE"_tag || tag == u"SNOTE"_tag) {
                if (auto note = readNoteLink(child, here))
                    citation.notes.append(std::move(*note));
            } else if (tag == u"OBJE"_tag) {
                if (auto link = readMediaLink(child, here))
                    citation.media.append(std::move(*link));
            } else if (tag == u"_LINK"_tag || tag == u"WWW"_tag) {
                citation.webLink = child.value.trimmed();
                takeNoChildren(child, here);
            } else {
                notTaken(child, here);
            }
        }
        return citation;
    }

    std::optional<GedcomMediaLink> readMediaLink(const GedcomNode &node, const Context &parent)
    {
        GedcomMediaLink link;
        link.line = node.line;
        const Context here {&parent, &node};
        if (node.isPointer() || node.isVoidPointer) {
            if (!checkPointer(node, parent, {u"OBJE"_tag}))
                return std::nullopt;
            link.mediaXref = node.pointer;
            for (const GedcomNode &child : node.children) {
                if (child.tagKey == u"TITL"_tag) {
                    link.title = child.value.trimmed();
                    takeNoChildren(child, here);
                } else if (child.tagKey == u"_PRIM"_tag) {
                    link.isPrimary = isYes(child.value);
                    takeNoChildren(child, here);
                } else {
                    notTaken(child, here);
                }
            }
            return link;
        }
        // A 5.5 medium written in place.
        GedcomMedia medium;
        medium.xref = generatedXref(QStringLiteral("M"), m_inlineMedia);
        medium.line = node.line;
        medium.isInline = true;
        QString format;
        for (const GedcomNode &child : node.children) {
            if (takeMediaPart(medium, format, child, here)) {
            } else if (child.tagKey == u"_PRIM"_tag) {
                link.isPrimary = isYes(child.value);
                takeNoChildren(child, here);
            } else if (!takeCommon(medium, child, here)) {
                notTaken(child, here);
            }
        }
        if (medium.files.isEmpty() && medium.title.isEmpty() && !medium.hadEmbeddedData)
            return std::nullopt;
        finishMedium(medium, format);
        link.mediaXref = medium.xref;
        m_data.mediaIndex.insert(medium.xref, int(m_data.media.size()));
        m_data.media.push_back(std::move(medium));
        return link;
    }

    // The parts a medium has both as a record and written in place.
    bool takeMediaPart(GedcomMedia &medium, QString &format, const GedcomNode &child, const Context &here)
    {
        const quint64 tag = child.tagKey;
        if (tag == u"FILE"_tag) {
            medium.files.append(readMediaFile(child, here));
        } else if (tag == u"FORM"_tag) {
            format = child.value.trimmed();
            const Context formContext {&here, &child};
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey != u"MEDI"_tag && sub.tagKey != u"TYPE"_tag)
                    notTaken(sub, formContext);
            }
        } else if (tag == u"TITL"_tag) {
            medium.title = child.value.trimmed();
            takeNoChildren(child, here);
        } else if (tag == u"BLOB"_tag) {
            medium.hadEmbeddedData = true;
            report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::EmbeddedMediaNotTaken, child, &here);
        } else {
            return false;
        }
        return true;
    }

    static bool isYes(const QString &value)
    {
        const QString v = value.trimmed();
        return equalsIgnoringCase(v, "Y") || equalsIgnoringCase(v, "YES") || equalsIgnoringCase(v, "TRUE");
    }

    GedcomMediaFile readMediaFile(const GedcomNode &node, const Context &parent)
    {
        GedcomMediaFile file;
        file.originalText = node.value.trimmed();
        file.path = normalizedMediaPath(node.value, m_gedcom7);
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            const quint64 tag = child.tagKey;
            const Context childContext {&here, &child};
            if (tag == u"FORM"_tag) {
                file.format = child.value.trimmed();
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"MEDI"_tag || sub.tagKey == u"TYPE"_tag) {
                        file.mediaType = sub.value.trimmed();
                        if (const GedcomNode *phrase = sub.firstChild(u"PHRASE"))
                            file.mediaType = phrase->value.trimmed();
                    } else {
                        notTaken(sub, childContext);
                    }
                }
            } else if (tag == u"MEDI"_tag) {
                file.mediaType = child.value.trimmed();
            } else if (tag == u"TITL"_tag) {
                file.title = child.value.trimmed();
                takeNoChildren(child, here);
            } else if (tag == u"_DATE"_tag) {
                file.date = child.value.trimmed();
                takeNoChildren(child, here);
            } else if (tag == u"_TEXT"_tag) {
                file.text = child.value;
                takeNoChildren(child, here);
            } else {
                notTaken(child, here);
            }
        }
        return file;
    }

    static void finishMedium(GedcomMedia &medium, const QString &recordFormat)
    {
        for (GedcomMediaFile &file : medium.files) {
            if (file.format.isEmpty())
                file.format = recordFormat;
            file.kind = classifyMedia(file);
        }
        for (const GedcomMediaFile &file : medium.files) {
            if (!file.text.trimmed().isEmpty()) {
                GedcomNoteLink note;
                note.text = file.text;
                medium.notes.append(note);
            }
        }
        if (medium.title.isEmpty()) {
            for (const GedcomMediaFile &file : medium.files) {
                if (!file.title.isEmpty()) {
                    medium.title = file.title;
                    break;
                }
            }
        }
    }

    // --- Families -----------------------------------------------------------------------------

    void interpretFamily(const GedcomNode &record)
    {
        GedcomFamily &family = m_familySlots ? m_familySlots[m_familiesMade++] : m_data.families.emplace_back();
        family.xref = recordXref(record);
        family.line = record.line;
        const Context context {nullptr, &record};
        for (const GedcomNode &child : record.children) {
            const quint64 tag = child.tagKey;
            if ((tag == u"HUSB"_tag || tag == u"WIFE"_tag) && (child.isPointer() || child.isVoidPointer)) {
                QString &partner = tag == u"HUSB"_tag ? family.husbandXref : family.wifeXref;
                if (checkPointer(child, context, {u"INDI"_tag})) {
                    if (partner.isEmpty()) {
                        partner = child.pointer;
                        takeNoChildren(child, context);
                    } else {
                        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::ExtraPartner, child, &context,
                            {child.pointer});
                    }
                }
            } else if (tag == u"CHIL"_tag) {
                readChild(family, child, context);
            } else if (takeCommon(family, child, context)) {
            } else if (tag == u"FACT"_tag) {
                static const GedcomEventType *generic = GedcomEventTypes::typeForTag(u"EVEN", true);
                GedcomEvent event = readEvent(child, *generic, context);
                event.tag = child.tag;
                family.events.append(std::move(event));
            } else if (const GedcomEventType *type = GedcomEventTypes::typeForTagKey(tag, true)) {
                family.events.append(readEvent(child, *type, context));
            } else if (tag == u"ASSO"_tag) {
                if (auto associate = readAssociate(child, context))
                    family.associates.append(std::move(*associate));
            } else {
                notTaken(child, context);
            }
        }
        if (!m_main)
            m_data.familyIndex.insert(family.xref, int(m_data.families.size()) - 1);
    }

    void readChild(GedcomFamily &family, const GedcomNode &node, const Context &parent)
    {
        if (!node.isPointer()) {
            if (node.isVoidPointer)
                takeNoChildren(node, parent);
            else
                invalidValue(node, parent);
            return;
        }
        if (!checkPointer(node, parent, {u"INDI"_tag}))
            return;
        for (const GedcomChildLink &existing : family.children) {
            if (existing.personXref == node.pointer) {
                report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::DuplicateLink, node, &parent,
                    {node.pointer});
                return;
            }
        }
        GedcomChildLink link;
        link.personXref = node.pointer;
        link.line = node.line;
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            if (child.tagKey == u"_FREL"_tag || child.tagKey == u"_MREL"_tag || child.tagKey == u"PEDI"_tag) {
                const int type = relationTypeForText(child.value);
                if (type < 0)
                    invalidValue(child, here);
                else if (type > 0)
                    link.relationType = type;
                takeNoChildren(child, here);
            } else {
                notTaken(child, here);
            }
        }
        family.children.append(std::move(link));
    }

    // Both sides of every family link must agree: a child or partner named on one side only is
    // added to the other. The person's PEDI decides the child relation; the family's own
    // relation tags count when the person gives none.
    void repairFamilyLinks()
    {
        indexByXref(m_personByXref, m_data.persons);
        indexByXref(m_familyByXref, m_data.families);
        for (GedcomFamily &family : m_data.families) {
            for (GedcomChildLink &child : family.children) {
                GedcomPerson *person = mutablePerson(child.personXref);
                if (!person)
                    continue;
                child.personIndex = personIndexOf(person);
                GedcomFamilyLink *link = findLink(person->familiesAsChild, family.xref);
                if (!link) {
                    GedcomFamilyLink added;
                    added.familyXref = family.xref;
                    added.relationType = child.relationType;
                    added.repaired = true;
                    added.line = child.line;
                    person->familiesAsChild.append(added);
                    reportRepair(GedcomIssueKey::ChildLinkAddedToPerson, child.line, u"FAM.CHIL", family.xref,
                        {person->xref, family.xref});
                } else if (!link->pedigree.isEmpty()) {
                    child.relationType = link->relationType;
                } else {
                    link->relationType = child.relationType;
                }
            }
        }
        for (GedcomPerson &person : m_data.persons) {
            for (GedcomFamilyLink &link : person.familiesAsChild) {
                if (link.repaired)
                    continue;
                GedcomFamily *family = mutableFamily(link.familyXref);
                if (!family)
                    continue;
                const bool listed = std::any_of(family->children.begin(), family->children.end(),
                    [&](const GedcomChildLink &c) { return c.personXref == person.xref; });
                if (!listed) {
                    GedcomChildLink added;
                    added.personXref = person.xref;
                    added.personIndex = personIndexOf(&person);
                    added.relationType = link.relationType;
                    added.repaired = true;
                    added.line = link.line;
                    family->children.append(added);
                    reportRepair(GedcomIssueKey::ChildLinkAddedToFamily, link.line, u"INDI.FAMC", person.xref,
                        {person.xref, family->xref});
                }
            }
            // An ADOP event naming a family says how the person belongs to it.
            for (const GedcomEvent &event : person.events) {
                if (event.tag != u"ADOP" || event.details().familyXref.isEmpty())
                    continue;
                GedcomFamilyLink *link = findLink(person.familiesAsChild, event.details().familyXref);
                if (link && link->pedigree.isEmpty() && link->relationType == 0) {
                    link->relationType = 1;
                    if (GedcomFamily *family = mutableFamily(event.details().familyXref)) {
                        for (GedcomChildLink &child : family->children) {
                            if (child.personXref == person.xref)
                                child.relationType = 1;
                        }
                    }
                }
            }
        }
        for (GedcomFamily &family : m_data.families) {
            for (const QString *partnerXref : {&family.husbandXref, &family.wifeXref}) {
                GedcomPerson *person = mutablePerson(*partnerXref);
                (partnerXref == &family.husbandXref ? family.husbandIndex : family.wifeIndex) =
                    person ? personIndexOf(person) : -1;
                if (!person || findLink(person->familiesAsPartner, family.xref))
                    continue;
                GedcomFamilyLink added;
                added.familyXref = family.xref;
                added.repaired = true;
                added.line = family.line;
                person->familiesAsPartner.append(added);
                reportRepair(GedcomIssueKey::PartnerLinkAddedToPerson, family.line, u"FAM", family.xref,
                    {person->xref, family.xref});
            }
        }
        for (GedcomPerson &person : m_data.persons) {
            for (qsizetype i = 0; i < person.familiesAsPartner.size(); ++i) {
                const GedcomFamilyLink &link = person.familiesAsPartner.at(i);
                GedcomFamily *family = mutableFamily(link.familyXref);
                if (!family || family->husbandXref == person.xref || family->wifeXref == person.xref)
                    continue;
                // The family does not name the person: take the role the gender suggests, or the
                // other one when that is taken.
                QString *preferred = person.gender == 1 ? &family->wifeXref : &family->husbandXref;
                QString *other = person.gender == 1 ? &family->husbandXref : &family->wifeXref;
                QString *slot = preferred->isEmpty() ? preferred : (other->isEmpty() ? other : nullptr);
                if (slot) {
                    *slot = person.xref;
                    (slot == &family->husbandXref ? family->husbandIndex : family->wifeIndex) = personIndexOf(&person);
                    reportRepair(GedcomIssueKey::PartnerLinkAddedToFamily, link.line, u"INDI.FAMS",
                        person.xref, {person.xref, family->xref});
                } else {
                    GedcomIssue issue;
                    issue.kind = GedcomIssue::Kind::NotTaken;
                    issue.line = link.line;
                    issue.tag = QStringLiteral("FAMS");
                    issue.path = QStringLiteral("INDI.FAMS");
                    issue.recordXref = person.xref;
                    issue.value = u'@' + family->xref + u'@';
                    issue.key = QString::fromLatin1(GedcomIssueKey::PartnerLinkNotRepaired);
                    issue.arguments = {person.xref, family->xref};
                    m_issues.append(issue);
                    person.familiesAsPartner.removeAt(i);
                    --i;
                }
            }
        }
    }

    void reportRepair(
        const char *key, int line, QStringView path, const QString &recordXref, const QStringList &arguments)
    {
        GedcomIssue issue;
        issue.kind = GedcomIssue::Kind::Repaired;
        issue.line = line;
        issue.tag = path.mid(path.lastIndexOf(u'.') + 1).toString();
        issue.path = path.toString();
        issue.recordXref = recordXref;
        issue.key = QString::fromLatin1(key);
        issue.arguments = arguments;
        m_issues.append(issue);
    }

    int personIndexOf(const GedcomPerson *person) const { return int(person - m_data.persons.data()); }

    static GedcomFamilyLink *findLink(QList<GedcomFamilyLink> &links, const QString &familyXref)
    {
        for (GedcomFamilyLink &link : links) {
            if (link.familyXref == familyXref)
                return &link;
        }
        return nullptr;
    }

    GedcomPerson *mutablePerson(const QString &xref)
    {
        const auto it = m_personByXref.find(xref);
        return it == m_personByXref.end() ? nullptr : it->second;
    }

    GedcomFamily *mutableFamily(const QString &xref)
    {
        const auto it = m_familyByXref.find(xref);
        return it == m_familyByXref.end() ? nullptr : it->second;
    }

    // _PHOTO names the person's picture: mark that link as the primary one (adding the link when
    // the person does not list the medium otherwise).
    void markPrimaryMedia()
    {
        for (auto it = m_primaryPhotos.cbegin(); it != m_primaryPhotos.cend(); ++it) {
            GedcomPerson *person = mutablePerson(it.key());
            if (!person)
                continue;
            bool found = false;
            for (GedcomMediaLink &link : person->media) {
                if (link.mediaXref == it.value()) {
                    link.isPrimary = true;
                    found = true;
                }
            }
            if (!found) {
                GedcomMediaLink link;
                link.mediaXref = it.value();
                link.isPrimary = true;
                person->media.append(link);
            }
        }
    }

    // --- Other records ------------------------------------------------------------------------

    void interpretSource(const GedcomNode &record)
    {
        GedcomSource source;
        source.xref = recordXref(record);
        source.line = record.line;
        const Context context {nullptr, &record};
        QStringList events;
        QStringList dates;
        QStringList places;
        for (const GedcomNode &child : record.children) {
            const quint64 tag = child.tagKey;
            const Context here {&context, &child};
            if (tag == u"TITL"_tag) {
                source.title = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (tag == u"AUTH"_tag) {
                source.author = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (tag == u"PUBL"_tag) {
                source.publication = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (tag == u"ABBR"_tag) {
                source.abbreviation = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (tag == u"TEXT"_tag) {
                appendLine(source.text, child.value);
                takeNoChildren(child, context);
            } else if (tag == u"DATA"_tag) {
                for (const GedcomNode &sub : child.children) {
                    const Context subContext {&here, &sub};
                    if (sub.tagKey == u"EVEN"_tag) {
                        if (!sub.value.trimmed().isEmpty())
                            events.append(sub.value.trimmed());
                        for (const GedcomNode &detail : sub.children) {
                            if (detail.tagKey == u"DATE"_tag)
                                dates.append(detail.value.trimmed());
                            else if (detail.tagKey == u"PLAC"_tag)
                                places.append(detail.value.trimmed());
                            else
                                notTaken(detail, subContext);
                            if (detail.tagKey == u"DATE"_tag || detail.tagKey == u"PLAC"_tag)
                                takeNoChildren(detail, subContext);
                        }
                    } else if (sub.tagKey == u"AGNC"_tag) {
                        source.agency = sub.value.trimmed();
                        takeNoChildren(sub, here);
                    } else if (sub.tagKey == u"NOTE"_tag || sub.tagKey == u"SNOTE"_tag) {
                        if (auto note = readNoteLink(sub, here))
                            source.notes.append(std::move(*note));
                    } else {
                        notTaken(sub, here);
                    }
                }
            } else if (tag == u"REPO"_tag) {
                readSourceRepository(source, child, context);
            } else if (tag == u"SOUR"_tag) {
                notTaken(child, context); // a source cites nothing in the model
            } else if (!takeCommon(source, child, context)) {
                notTaken(child, context);
            }
        }
        dates.removeAll(QString());
        places.removeAll(QString());
        dates.removeDuplicates();
        places.removeDuplicates();
        source.recordedEvents = events.join(QStringLiteral("; "));
        source.date = dates.join(QStringLiteral("; "));
        source.place = places.join(QStringLiteral("; "));
        m_data.sourceIndex.insert(source.xref, int(m_data.sources.size()));
        m_data.sources.push_back(std::move(source));
    }

    void readSourceRepository(GedcomSource &source, const GedcomNode &node, const Context &parent)
    {
        if (!source.repositoryXref.isEmpty()) {
            notTaken(node, parent); // the model keeps one repository per source
            return;
        }
        if (node.isPointer() || node.isVoidPointer) {
            if (checkPointer(node, parent, {u"REPO"_tag}))
                source.repositoryXref = node.pointer;
        } else if (!node.value.trimmed().isEmpty()) {
            GedcomRepository repository;
            repository.xref = generatedXref(QStringLiteral("R"), m_inlineRepositories);
            repository.line = node.line;
            repository.name = node.value.trimmed();
            source.repositoryXref = repository.xref;
            m_data.repositoryIndex.insert(repository.xref, int(m_data.repositories.size()));
            m_data.repositories.push_back(std::move(repository));
        }
        const Context here {&parent, &node};
        for (const GedcomNode &child : node.children) {
            const Context childContext {&here, &child};
            if (child.tagKey == u"CALN"_tag) {
                source.callNumber = child.value.trimmed();
                for (const GedcomNode &sub : child.children) {
                    if (sub.tagKey == u"MEDI"_tag) {
                        source.callNumberMedium = sub.value.trimmed();
                        if (const GedcomNode *phrase = sub.firstChild(u"PHRASE"))
                            source.callNumberMedium = phrase->value.trimmed();
                    } else {
                        notTaken(sub, childContext);
                    }
                }
            } else if (child.tagKey == u"NOTE"_tag || child.tagKey == u"SNOTE"_tag) {
                // A note on where the source is kept: the model has no place for it but the source.
                if (auto note = readNoteLink(child, here))
                    source.notes.append(std::move(*note));
            } else {
                notTaken(child, here);
            }
        }
    }

    void interpretRepository(const GedcomNode &record)
    {
        GedcomRepository repository;
        repository.xref = recordXref(record);
        repository.line = record.line;
        const Context context {nullptr, &record};
        for (const GedcomNode &child : record.children) {
            if (child.tagKey == u"NAME"_tag) {
                repository.name = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (takeAddressPart(repository.address, child, context)) {
            } else if (child.tagKey == u"SOUR"_tag || child.tagKey == u"OBJE"_tag) {
                notTaken(child, context);
            } else if (!takeCommon(repository, child, context)) {
                notTaken(child, context);
            }
        }
        m_data.repositoryIndex.insert(repository.xref, int(m_data.repositories.size()));
        m_data.repositories.push_back(std::move(repository));
    }

    void interpretNoteRecord(const GedcomNode &record)
    {
        GedcomNote note;
        note.xref = recordXref(record);
        note.line = record.line;
        note.text = record.value;
        note.isShared = record.tagKey == u"SNOTE"_tag;
        const Context context {nullptr, &record};
        for (const GedcomNode &child : record.children) {
            if (child.tagKey == u"MIME"_tag) {
                note.mimeType = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (child.tagKey == u"LANG"_tag) {
                note.language = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (!takeCommon(note, child, context, false)) {
                notTaken(child, context); // notes of the model carry no citations
            }
        }
        m_data.noteIndex.insert(note.xref, int(m_data.notes.size()));
        m_data.notes.push_back(std::move(note));
    }

    void interpretMediaRecord(const GedcomNode &record)
    {
        GedcomMedia medium;
        medium.xref = recordXref(record);
        medium.line = record.line;
        const Context context {nullptr, &record};
        QString format;
        for (const GedcomNode &child : record.children) {
            if (takeMediaPart(medium, format, child, context)) {
            } else if (child.tagKey == u"OBJE"_tag) {
                notTaken(child, context); // a continued embedded object
            } else if (!takeCommon(medium, child, context)) {
                notTaken(child, context);
            }
        }
        finishMedium(medium, format);
        m_data.mediaIndex.insert(medium.xref, int(m_data.media.size()));
        m_data.media.push_back(std::move(medium));
    }

    void interpretSubmitter(const GedcomNode &record)
    {
        GedcomSubmitter submitter;
        submitter.xref = recordXref(record);
        submitter.line = record.line;
        const Context context {nullptr, &record};
        for (const GedcomNode &child : record.children) {
            if (child.tagKey == u"NAME"_tag) {
                submitter.name = child.value.trimmed();
                takeNoChildren(child, context);
            } else if (child.tagKey == u"LANG"_tag) {
                submitter.languages.append(child.value.trimmed());
                takeNoChildren(child, context);
            } else if (takeAddressPart(submitter.address, child, context)) {
            } else if (child.tagKey == u"SOUR"_tag) {
                notTaken(child, context);
            } else if (!takeCommon(submitter, child, context)) {
                notTaken(child, context);
            }
        }
        m_data.submitters.push_back(std::move(submitter));
    }

    const GedcomDocument &m_document;
    const bool m_gedcom7;
    GedcomData m_data;
    GedcomIssueList m_issues;
    XrefMap<const GedcomNode *> m_recordNodes; // keys are views of the document's own strings
    XrefMap<GedcomPerson *> m_personByXref;
    std::vector<GedcomEvent> m_eventScratch;
    std::vector<GedcomEvent> m_factScratch;
    XrefMap<GedcomFamily *> m_familyByXref;
    QSet<const GedcomNode *> m_skippedRecords;
    QHash<QString, int> m_placeByText;
    std::vector<QString> m_placeKeys; // by index into the places
    const Interpretation *m_main = nullptr; // the interpretation a worker reads for
    GedcomPerson *m_personSlots = nullptr; // a worker's stretch of the final persons
    GedcomFamily *m_familySlots = nullptr;
    size_t m_firstPerson = 0, m_firstFamily = 0;
    size_t m_personsMade = 0, m_familiesMade = 0;
    QString m_idSuffix;
    QHash<QString, QString> m_primaryPhotos; // person → medium
    QStringList m_placeForm;
    bool m_seenHeader = false;
    int m_generatedIds = 0;
    int m_inlineSources = 0;
    int m_inlineMedia = 0;
    int m_inlineRepositories = 0;
};

int Interpretation::s_parallelThreshold = 20000;
int Interpretation::s_recordsPerWorker = 1000;

} // namespace

void GedcomInterpreter::setParallelism(int minimumRecords, int recordsPerWorker)
{
    Interpretation::s_parallelThreshold = minimumRecords;
    Interpretation::s_recordsPerWorker = recordsPerWorker;
}

GedcomData GedcomInterpreter::interpret(const GedcomDocument &document)
{
    if (!document.isOk()) {
        GedcomData data;
        data.issues = document.issues;
        return data;
    }
    return Interpretation(document).run();
}
