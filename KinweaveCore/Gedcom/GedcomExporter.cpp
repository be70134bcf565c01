/*
 * Turns the tree of a ManagedObjectContext into GEDCOM 5.5.1 or 7.0 text and, on request, packs
 * that text with its media into a GEDZIP archive. exportFile opens the target and hands it to a
 * Writer, whose run() first collects what goes out and then writes the records in a fixed order.
 * The link between the two steps is m_xrefs: collecting gives an object its identifier, and
 * writing leaves out a pointer whose object has none, so collecting has to be finished before the
 * first record. Lines gather in one buffer that flush() encodes and writes in pieces. Writing the
 * media records also notes which files belong in the archive, which is therefore packed last,
 * after the text has been committed.
 */
#include "KinweaveCore/Gedcom/GedcomExporter.h"

#include "KinweaveCore/Gedcom/GedcomCodePages.h"
#include "KinweaveCore/Gedcom/GedcomEventTypes.h"
#include "KinweaveCore/Gedcom/GedcomLogging.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Dates/GenealogicalDate.h"
#include "KinweaveCore/Media/MediaKinds.h"
#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/ChildRelation.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/MediaURL.h"
#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/ProgressWindowProtocol.h"

#include "platform/Localization.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace Tag = GedcomTags;

namespace {

// Goes out as the NAME under HEAD.SOUR and again as the NAME of the 5.5.1 submitter record.
constexpr char kProductName[] = "Kinweave";
// Declared once in the header for the whole file. writePlace joins its four fields in this same
// order, so the two must change together.
constexpr char kPlaceForm[] = "City, County, State, Country";
// Where our extension tags are documented, as GEDCOM 7's HEAD.SCHMA names them.
constexpr char kExtensionUriBase[] = "https://kinweave.org/gedcom/v1/";
// Written text is handed to the file in pieces of about this many characters.
constexpr qsizetype kFlushSize = 1 << 20;

// The tags of our own the export writes, in the order HEAD.SCHMA lists them.
const QStringList &extensionTags()
{
    // The header declares this whole list whether or not the file goes on to use a tag. A new tag
    // of our own that is written to GEDCOM 7 has to be added here, or it goes out undeclared.
    static const QStringList tags = {QStringLiteral("_MIDN"), QStringLiteral("_MARN"),
        QStringLiteral("_BOOKM"), QStringLiteral("_LABL"), QStringLiteral("_COLR"), QStringLiteral("_TODO"),
        QStringLiteral("_STAT"), QStringLiteral("_PRIO"), QStringLiteral("_TYPE"), QStringLiteral("_MILT"),
        QStringLiteral("_FREL"), QStringLiteral("_MREL"), QStringLiteral("_DATE"), QStringLiteral("_UID"),
        QStringLiteral("_DESC"), QStringLiteral("_PRIV"), QStringLiteral("_SOUR")};
    return tags;
}

// The upper halves of the 8-bit character sets, turned round: character → byte.
const QHash<char16_t, char> &reverseTable(GedcomEncoding encoding)
{
    // Slot i of a table stands for byte 0x80 + i, so slot 0 is 0x80 and slot 127 is 0xFF. Slots
    // that are zero or marked dropped have no character to map back. When two bytes give the same
    // character, the lower byte is kept.
    static const auto build = [](const char16_t(&table)[128]) {
        QHash<char16_t, char> map;
        for (int i = 0; i < 128; ++i) {
            if (table[i] != 0 && table[i] != GedcomCodePages::dropped && !map.contains(table[i]))
                map.insert(table[i], char(0x80 + i));
        }
        return map;
    };
    // Built at the first call and kept for the life of the program, which is why a reference can
    // be returned.
    static const QHash<char16_t, char> windows = build(GedcomCodePages::windows1252);
    static const QHash<char16_t, char> mac = build(GedcomCodePages::macRoman);
    static const QHash<char16_t, char> none;
    if (encoding == GedcomEncoding::Windows1252)
        return windows;
    if (encoding == GedcomEncoding::MacRoman)
        return mac;
    // Ascii ends here too: with an empty table, flush() turns whatever lies above 0x7F into a
    // question mark.
    return none;
}

// Additional-name types of the model as NAME TYPE texts the importer reads back to the same type.
QString nameTypeText(int type)
{
    // The position in the list is the model's type number, so the order must not change: 0 is
    // "maiden", 3 "married", 10 "religious". A number outside 0 to 10 becomes "other".
    static const char *const texts[] = {"maiden", "professional", "other", "married", "double", "family",
        "aka", "nickname", "adopted", "formal", "religious"};
    return type >= 0 && type < int(std::size(texts)) ? QString::fromLatin1(texts[type])
                                                     : QStringLiteral("other");
}

// The GEDCOM 7 enumeration value for a NAME TYPE text.
QString nameTypeEnum(int type)
{
    // Types without a value of their own become OTHER. Nothing is lost by that, because writeName
    // puts nameTypeText() in a PHRASE below: type 7 goes out as OTHER with the phrase "nickname".
    switch (type) {
    case 0:
        return QStringLiteral("MAIDEN");
    case 1:
        return QStringLiteral("PROFESSIONAL");
    case 3:
        return QStringLiteral("MARRIED");
    case 6:
        return QStringLiteral("AKA");
    default:
        return QStringLiteral("OTHER");
    }
}

// Names the usual extension of a kind where no real file name supplies one: for a medium whose
// file is missing, and for the 5.5.1 FORM of a path without a suffix. Kinds not listed, URLs among
// them, give an empty string.
QString mediaExtensionForKind(MediaKinds::Kind kind)
{
    switch (kind) {
    case MediaKinds::Kind::Picture:
        return QStringLiteral("jpg");
    case MediaKinds::Kind::PDF:
        return QStringLiteral("pdf");
    case MediaKinds::Kind::Audio:
        return QStringLiteral("mp3");
    case MediaKinds::Kind::Video:
        return QStringLiteral("mp4");
    default:
        return QString();
    }
}

// A media type (GEDCOM 7 FORM) for a file extension.
QString mediaTypeForExtension(const QString &extension, MediaKinds::Kind kind)
{
    // The table holds lower-case keys, so "JPG" has to be lowered to be found.
    const QString e = extension.toLower();
    static const QHash<QString, QString> types = {{"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
        {"png", "image/png"}, {"gif", "image/gif"}, {"bmp", "image/bmp"}, {"tif", "image/tiff"},
        {"tiff", "image/tiff"}, {"heic", "image/heic"}, {"webp", "image/webp"}, {"svg", "image/svg+xml"},
        {"pdf", "application/pdf"}, {"mp3", "audio/mpeg"}, {"wav", "audio/wav"}, {"m4a", "audio/mp4"},
        {"aif", "audio/aiff"}, {"aiff", "audio/aiff"}, {"ogg", "audio/ogg"}, {"flac", "audio/flac"},
        {"mp4", "video/mp4"}, {"mov", "video/quicktime"}, {"m4v", "video/mp4"}, {"avi", "video/x-msvideo"},
        {"mpg", "video/mpeg"}, {"mpeg", "video/mpeg"}, {"webm", "video/webm"}, {"mkv", "video/x-matroska"}};
    // The table is asked before the kind, so a known extension wins: a web address ending in .pdf
    // is given as application/pdf, while one whose ending is not in the table falls through to
    // text/html.
    const QString found = types.value(e);
    if (!found.isEmpty())
        return found;
    // For an unlisted extension the kind supplies the first half and the extension the second: a
    // picture ending in "xyz" becomes image/xyz, and a picture without an extension image/jpeg.
    switch (kind) {
    case MediaKinds::Kind::Picture:
        return QStringLiteral("image/") + (e.isEmpty() ? QStringLiteral("jpeg") : e);
    case MediaKinds::Kind::PDF:
        return QStringLiteral("application/pdf");
    case MediaKinds::Kind::Audio:
        return QStringLiteral("audio/") + (e.isEmpty() ? QStringLiteral("mpeg") : e);
    case MediaKinds::Kind::Video:
        return QStringLiteral("video/") + (e.isEmpty() ? QStringLiteral("mp4") : e);
    case MediaKinds::Kind::URL:
        return QStringLiteral("text/html");
    default:
        return QStringLiteral("application/octet-stream");
    }
}

// Decides whether an identifier brought along from an earlier file can be used again as it is. One
// to twenty letters, digits or underscores pass, so "I12" does and "I-12" or an empty text does
// not. The void pointer is refused in upper and lower case, since a person named so would be read
// as a reference to nobody.
bool isValidXref(const QString &xref)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,20}$"));
    return pattern.match(xref).hasMatch()
        && xref.compare(QStringView(Tag::voidPointer), Qt::CaseInsensitive) != 0;
}

// The citation quality of the model as GEDCOM's QUAY: the value that reads back as the same three
// qualities, or -1 when none does.
int quayForQuality(int source, int information, int evidence)
{
    // Searches backwards through the table: the row number whose three entries equal the three
    // qualities is the answer. Qualities 2, 2, 0 give 2 and 2, 1, 1 give 3.
    for (int quay = 0; quay <= 3; ++quay) {
        // The importer's own table of QUAY to the three qualities.
        static const int table[4][3] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {2, 1, 1}};
        if (table[quay][0] == source && table[quay][1] == information && table[quay][2] == evidence)
            return quay;
    }
    // Combinations outside the table, such as 2, 0, 0, end here, and writeCitations then leaves
    // the QUAY line out rather than write a value that would read back differently.
    return -1;
}

} // namespace

// The text of the file as it is made, line by line, handed to the file in pieces.
class GedcomExporter::Writer
{
public:
    // Fixes the options for one export. The exporter and the file are held by reference and must
    // outlive the writer. Members are initialized in the order they are declared, and m_mediaMode
    // is worked out from m_gedcom7, so m_gedcom7 has to stay declared before it.
    Writer(GedcomExporter &exporter, QSaveFile &file)
        : m_exporter(exporter)
        , m_file(file)
        , m_context(exporter.m_context)
        , m_gedcom7(exporter.m_version == Version::Gedcom70)
        , m_encoding(effectiveEncoding(exporter.m_encoding, exporter.m_version))
        // Only GEDCOM 7 has archives; a 5.5.1 file gets its media copied beside it instead.
        , m_mediaMode(exporter.m_mediaMode == MediaInArchive && !m_gedcom7 ? int(MediaCopiedBeside)
                                                                           : exporter.m_mediaMode)
    {
        switch (exporter.m_lineFeed) {
        case 1:
            m_lineEnd = QStringLiteral("\r\n");
            break;
        case 2:
            m_lineEnd = QStringLiteral("\r");
            break;
        default:
            m_lineEnd = QStringLiteral("\n");
            break;
        }
        // endLine() looks at the size after a line has been added, so the buffer runs a little
        // past kFlushSize before it is emptied. The extra 4096 characters take up that last line
        // without a new allocation in the usual case.
        m_text.reserve(kFlushSize + 4096);
    }

    // Writes the whole text but does not commit the file; that is left to exportFile. Returns
    // false, with the reason in error, when the export was cancelled or a write failed.
    bool run(Message *error);

private:
    // --- Lines -------------------------------------------------------------------------------
    // A line with a text payload: "@" escaped, line breaks as CONT, long lines (5.5.1) with CONC.
    void line(int level, QStringView tag, const QString &value = QString());
    void line(int level, const GedcomTag &tag, const QString &value = QString())
    {
        line(level, tag.name(), value);
    }
    // A line whose payload is written as it is (dates, enumerations, numbers).
    void plainLine(int level, QStringView tag, const QString &value);
    void plainLine(int level, const GedcomTag &tag, const QString &value)
    {
        plainLine(level, tag.name(), value);
    }
    // For tags held as narrow strings, such as those of GedcomOwnTags; they are widened as Latin-1
    // and passed on to the QStringView form.
    void plainLine(int level, const char *tag, const QString &value)
    {
        plainLine(level, QString::fromLatin1(tag), value);
    }
    void line(int level, const char *tag, const QString &value)
    {
        line(level, QString::fromLatin1(tag), value);
    }
    void pointerLine(int level, const char *tag, const QString &xref)
    {
        pointerLine(level, QString::fromLatin1(tag), xref);
    }
    void pointerLine(int level, QStringView tag, const QString &xref);
    void pointerLine(int level, const GedcomTag &tag, const QString &xref)
    {
        pointerLine(level, tag.name(), xref);
    }
    void recordLine(const QString &xref, QStringView tag, const QString &value = QString());
    void rawLine(const QString &text);
    void appendPrefix(int level, QStringView tag);
    void endLine();
    QString escaped(const QString &value, bool atStartOfLine) const;
    bool flush();

    // --- Structures ---------------------------------------------------------------------------
    void writeHeader();
    void writePerson(Person *person);
    void writeFamily(Family *family);
    void writeSource(Source *source);
    void writeRepository(SourceRepository *repository);
    void writeMedium(BaseMedia *medium);
    void writeToDo(ToDo *toDo, const QString &xref);
    // An additionalType below zero marks the person's main name, which is written without a TYPE.
    void writeName(int level, const QString &given, const QString &surname, const QString &prefix,
        const QString &suffix, int additionalType);
    // onFamily decides which of the two generic identifiers counts as "no type of its own" for an
    // EVEN line.
    void writeEvent(int level, Event *event, bool onFamily);
    void writeFact(int level, PersonFact *fact);
    void writeDate(int level, const QString &date, const GedcomTag &tag = Tag::DATE);
    // How a date text goes out: the DATE payload (or a text, 5.5.1's phrase in parentheses) and the
    // PHRASE beside it.
    struct WrittenDate
    {
        // Stays empty for a GEDCOM 7 text that could not be read as a date; the DATE line then has
        // no payload and the phrase says it all.
        QString value;
        QString phrase;
        // Set when value is free text, so that writeDate sends it through the escaping line()
        // instead of plainLine().
        bool asText = false;
    };
    WrittenDate gedcomDate(const QString &date) const;
    void writePlace(int level, Place *place);
    void writeNotes(int level, NoteContainer *container);
    void writeCitations(int level, SourceContainer *container, const GedcomTag &tag = Tag::SOUR);
    void writeMediaLinks(int level, MediaContainer *container);
    void writeAssociates(int level, AssociateContainer *container);
    void writeRecordCommon(int level, BaseObject *object, bool withLinks);
    void writeRestriction(int level, bool isPrivate);
    void writeUid(int level, ManagedObject *object);
    void writeChangeDates(int level, BaseObject *object);

    // --- Selection ------------------------------------------------------------------------------
    void collect();
    // False for a null object and whenever the option to hide private entries is off. Callers that
    // go on to use the object still need a null check of their own.
    bool isHidden(const BaseObject *object) const
    {
        return object && m_exporter.m_hidePrivate && object->isPrivate();
    }
    bool isMediumExported(BaseMedia *medium) const;
    // False for a living person whose details are withheld. Such a person still gets a record with
    // the main name, sex, family links and identifier.
    bool showsDetails(Person *person) const { return !m_livingHidden.contains(person); }
    void noteSource(Source *source);
    void noteMedium(BaseMedia *medium);
    void noteCitationsAndMedia(BaseObject *object);
    QString mediumFilePath(BaseMedia *medium);

    void progress(int done);

    GedcomExporter &m_exporter;
    QSaveFile &m_file;
    ManagedObjectContext *m_context;
    const bool m_gedcom7;
    const GedcomEncoding m_encoding;
    // The mode in effect, which can differ from the one asked for; the methods here must test this
    // one and not the exporter's.
    const int m_mediaMode;
    QString m_lineEnd;
    // Text not yet handed to the file, still in UTF-16. It is emptied at line ends and once more
    // after the trailer.
    QString m_text;
    // Becomes true with the first piece written, so that the UTF-16 byte order mark goes out once.
    bool m_started = false;
    // Stays true once set: flush() then refuses further work, and run() reports the failure at its
    // end.
    bool m_writeFailed = false;
    // Set from the progress window's callback and read between records.
    bool m_cancelled = false;
    // Characters the chosen character set cannot hold. The set answers whether one has been met
    // before, while the string below keeps them in the order they were met, for the message to the
    // user.
    QSet<char32_t> m_lost;
    QString m_lostInOrder;

    // These lists, filled by collect(), settle both what is exported and the order of the records.
    QList<Person *> m_persons;
    QList<Family *> m_families;
    QList<Source *> m_sources;
    QList<SourceRepository *> m_repositories;
    QList<BaseMedia *> m_media;
    QList<ToDo *> m_toDos;
    QSet<Person *> m_livingHidden;
    // Identifiers without the surrounding "@". An object missing here is not in the file, and
    // value() then gives an empty string, which the write methods take as the sign to leave the
    // pointer out.
    QHash<const ManagedObject *, QString> m_xrefs;
    // Places whose notes and citations have already gone out with an earlier mention.
    QSet<const Place *> m_placesWritten;
    // Keyed by the trimmed date text. This works because the version and the conversion option do
    // not change during a run.
    QHash<QString, WrittenDate> m_writtenDates;
    QHash<const Place *, QString> m_placeTexts;
    // Identifiers given to persons, in upper case, so that "i5" and "I5" count as the same one.
    QSet<QString> m_usedXrefs;
    QString m_mediaFolder; // media copied beside the file or archived: the folder, relative to the file
    // The absolute path of that folder, set when media are copied beside the file; an archive
    // needs no folder on disk.
    QString m_mediaFolderPath;
    // Case-folded, because "Photo.jpg" and "photo.jpg" would be one file on a file system that
    // ignores case.
    QSet<QString> m_copiedNames;

public:
    // Media copied or archived: the file's absolute path → its path relative to the GEDCOM file.
    QHash<QString, QString> m_copiedMedia;

private:
    // Counts persons, families, sources and media. Repositories and to-dos are not part of it, so
    // the bar reaches 100 with the last medium.
    int m_total = 0;
    int m_done = 0;
};

// --- Lines ----------------------------------------------------------------------------------

QString GedcomExporter::Writer::escaped(const QString &value, bool atStartOfLine) const
{
    // Expects the payload of a single line. "a@b" stays as it is in GEDCOM 7 and becomes "a@@b" in
    // 5.5.1; "@home" becomes "@@home" in both.
    if (!value.contains(u'@'))
        return value;
    if (m_gedcom7) {
        // Only a leading "@" is doubled.
        return atStartOfLine && value.startsWith(u'@') ? u'@' + value : value;
    }
    // In 5.5.1 an "@" is doubled wherever it stands. line() relies on this when it looks for a
    // place to cut a long payload.
    QString text = value;
    text.replace(QStringLiteral("@"), QStringLiteral("@@"));
    return text;
}

// Takes a finished line with its level, tag and escaped payload, and adds nothing but the line
// end.
void GedcomExporter::Writer::rawLine(const QString &text)
{
    m_text += text;
    endLine();
}

// The buffer is emptied at line ends alone, so a piece holds whole lines and neither a surrogate
// pair nor a two-character line end is split between two encoding steps. The result of flush() can
// be dropped here because a failure stays recorded in m_writeFailed.
void GedcomExporter::Writer::endLine()
{
    m_text += m_lineEnd;
    if (m_text.size() >= kFlushSize)
        flush();
}

// Lines are written straight into the buffer: a file of 100,000 persons has millions of them, and
// building each of its parts as a string of its own cost more than all the rest of the export.
void GedcomExporter::Writer::appendPrefix(int level, QStringView tag)
{
    if (level >= 0 && level < 10)
        m_text += QChar(u'0' + level);
    else
        m_text += QString::number(level);
    m_text += u' ';
    m_text += tag;
}

// Neither escapes, cuts nor looks for line breaks, so it suits values that are known to be short
// and to hold no "@". An empty value leaves the bare level and tag, without a blank at the end.
void GedcomExporter::Writer::plainLine(int level, QStringView tag, const QString &value)
{
    appendPrefix(level, tag);
    if (!value.isEmpty()) {
        m_text += u' ';
        m_text += value;
    }
    endLine();
}

// Takes the identifier without its "@" signs and adds them itself: level 1, FAMS and "F3" give "1
// FAMS @F3@". It must not go through line(), which would double the signs.
void GedcomExporter::Writer::pointerLine(int level, QStringView tag, const QString &xref)
{
    appendPrefix(level, tag);
    m_text += QLatin1String(" @");
    m_text += xref;
    m_text += u'@';
    endLine();
}

// Starts a record at level 0, where the identifier stands before the tag: "0 @I1@ INDI".
void GedcomExporter::Writer::recordLine(const QString &xref, QStringView tag, const QString &value)
{
    m_text += QLatin1String("0 @");
    m_text += xref;
    m_text += QLatin1String("@ ");
    m_text += tag;
    if (!value.isEmpty()) {
        m_text += u' ';
        m_text += escaped(value, true);
    }
    endLine();
}

void GedcomExporter::Writer::line(int level, QStringView tag, const QString &rawValue)
{
    // Most values are one short line without control characters or "@": written as they are.
    const bool plain = std::none_of(
        rawValue.cbegin(), rawValue.cend(), [](QChar c) { return c.unicode() < 0x20 || c == u'@'; });
    // The 4 stands for the level, the two blanks and one character to spare for a two-digit level.
    // A NAME value of 247 characters at level 1 gives 247 + 4 + 4 = 255 and passes, though the
    // line is really 254 long. The estimate thus errs on the short side, and longer values take
    // the slower way below.
    if (plain && (m_gedcom7 || rawValue.size() + tag.size() + 4 <= 255)) {
        appendPrefix(level, tag);
        if (!rawValue.isEmpty()) {
            m_text += u' ';
            m_text += rawValue;
        }
        endLine();
        return;
    }
    // Line breaks of any kind become CONT lines; a tab or other control character a reader would
    // stumble on becomes a space.
    QString value = rawValue;
    // The two-character break has to go first. If the single "\r" were replaced before it, "\r\n"
    // would count as two breaks and leave an empty CONT line between the two texts.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(u'\r', u'\n');
    for (QChar &c : value) {
        if (c.unicode() < 0x20 && c != u'\n')
            c = u' ';
    }
    // Empty parts are kept, so a blank line within a note survives: "a\n\nb" gives the tag line,
    // an empty CONT and a CONT with "b".
    const QStringList parts = value.split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // CONT lines belong to the line they continue and stand one level below it, all on the
        // same level however many there are.
        const int lineLevel = i == 0 ? level : level + 1;
        const QStringView lineTag = i == 0 ? tag : Tag::CONT.name();
        // Escaped after splitting, because in GEDCOM 7 the start of each CONT payload counts as a
        // start of line and a leading "@" there must be doubled as well.
        QString payload = escaped(parts.at(i), true);
        const QString prefix = QString::number(lineLevel) + u' ' + lineTag.toString();
        if (m_gedcom7 || prefix.size() + 1 + payload.size() <= 255) {
            rawLine(payload.isEmpty() ? prefix : prefix + u' ' + payload);
            continue;
        }
        // 5.5.1 lines hold at most 255 characters: the rest goes on in CONC lines, cut between two
        // characters that are no blanks (readers trim them), never inside an "@@" or a surrogate pair.
        bool first = true;
        // Each pass writes one line and takes what it wrote off the front of the payload.
        while (!payload.isEmpty()) {
            // CONC stands beside CONT, not below it. For a NOTE at level 1 the CONT lines have
            // level 2, and so do the CONC lines, whether they go on from the NOTE itself (1 + 1)
            // or from one of its CONT lines (2 + 0).
            const QString linePrefix =
                first ? prefix : QString::number(lineLevel + (i == 0 ? 1 : 0)) + u' ' + Tag::CONC.toString();
            // What the level, the tag and the blank after it leave of 255: "1 NOTE" takes 6 and
            // the blank 1, so 248 characters remain.
            const qsizetype room = 255 - linePrefix.size() - 1;
            qsizetype cut = payload.size();
            if (cut > room) {
                cut = room;
                // Tells whether a cut before position at would damage the text. The start and the
                // end of the payload are always acceptable.
                const auto bad = [&](qsizetype at) {
                    if (at <= 0 || at >= payload.size())
                        return false;
                    if (payload.at(at - 1).isSpace() || payload.at(at).isSpace())
                        return true;
                    // A low surrogate behind the cut means that its high half would stay on the
                    // line before.
                    if (payload.at(at).isLowSurrogate())
                        return true;
                    // Every "@" of the text is doubled by now, so an odd run of them just before
                    // the cut means that it falls inside a pair. In "a@@b" a cut at 2 has one sign
                    // before it and is refused, while a cut at 3 has two and is accepted.
                    qsizetype ats = 0;
                    for (qsizetype k = at - 1; k >= 0 && payload.at(k) == u'@'; --k)
                        ++ats;
                    return ats % 2 == 1;
                };
                // Walks back from the full width to the first acceptable place, but not past half
                // of it: with room for 248 it gives up at 124. Without that limit a long run of
                // blanks would shrink the lines to almost nothing.
                qsizetype tryAt = cut;
                while (tryAt > room / 2 && bad(tryAt))
                    --tryAt;
                // When the search has reached the half-way mark, the full width is used after all,
                // less one character if a surrogate pair would otherwise be torn.
                if (tryAt > room / 2)
                    cut = tryAt;
                else if (payload.at(cut).isLowSurrogate())
                    --cut;
            }
            rawLine(linePrefix + u' ' + payload.left(cut));
            // At least one character has been taken by now, so the loop comes to an end.
            payload.remove(0, cut);
            first = false;
        }
    }
}

// Encodes the waiting text and passes it to the file. With nothing waiting it does nothing and
// reports success, unless an earlier write has failed; after a failure it writes no more, so no
// later piece can follow a gap.
bool GedcomExporter::Writer::flush()
{
    if (m_text.isEmpty() || m_writeFailed)
        return !m_writeFailed;
    QByteArray bytes;
    switch (m_encoding) {
    // The encoder is made anew for each piece and writes no byte order mark of its own, so the
    // mark is put by hand before the first piece. FF FE announces the little-endian order used
    // here.
    case GedcomEncoding::Utf16: {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        if (!m_started)
            bytes = QByteArrayLiteral("\xFF\xFE");
        bytes += encoder.encode(m_text);
        break;
    }
    case GedcomEncoding::Ascii:
    case GedcomEncoding::Windows1252:
    case GedcomEncoding::MacRoman: {
        const QHash<char16_t, char> &table = reverseTable(m_encoding);
        // The tables map single characters. An "e" followed by a combining acute accent would find
        // no entry, while composed to one "é" it can.
        const QString text = m_text.normalized(QString::NormalizationForm_C);
        bytes.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < 0x80) {
                bytes.append(char(c));
                continue;
            }
            // Found characters cost one byte; a character without an entry falls through to the
            // question mark below.
            const auto found = table.constFind(c);
            if (found != table.cend()) {
                bytes.append(*found);
                continue;
            }
            // A character outside the basic plane takes two units. They are joined here and the
            // second is skipped, so that it is reported as one lost character and written as one
            // question mark, not two.
            char32_t code = c;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
                ++i;
            }
            // A lost character is listed once, however often the tree uses it, which keeps the
            // message to the user short.
            if (!m_lost.contains(code)) {
                m_lost.insert(code);
                m_lostInOrder += QString::fromUcs4(&code, 1);
            }
            bytes.append('?');
        }
        break;
    }
    // UTF-8 can hold all the text, so nothing is looked up or lost. No byte order mark is written.
    default:
        bytes = m_text.toUtf8();
        break;
    }
    m_started = true;
    // Emptied before the result of the write is known: a piece that failed is not tried again.
    m_text.clear();
    // A short write counts as a failure just as an error does, since write() then returns fewer
    // bytes than given, or -1.
    if (m_file.write(bytes) != bytes.size())
        m_writeFailed = true;
    return !m_writeFailed;
}

// --- Selection ------------------------------------------------------------------------------

bool GedcomExporter::Writer::isMediumExported(BaseMedia *medium) const
{
    // A null medium counts as not exported, which lets callers pass the result of a relation or a
    // cast unchecked.
    if (!medium || isHidden(medium))
        return false;
    switch (MediaKinds::kindOfEntity(medium->entityName())) {
    case MediaKinds::Kind::Picture:
        return m_exporter.m_exportPictures;
    case MediaKinds::Kind::PDF:
        return m_exporter.m_exportPDFs;
    case MediaKinds::Kind::Audio:
        return m_exporter.m_exportAudio;
    case MediaKinds::Kind::Video:
        return m_exporter.m_exportVideos;
    case MediaKinds::Kind::URL:
        return m_exporter.m_exportURLs;
    // A kind that has no export option of its own stays out.
    default:
        return false;
    }
}

// Gives a source its identifier and place in the file, and brings in its repository and media. The
// identifier is entered before the media are followed: a source can show a medium that cites the
// same source again, and the check at the top ends that circle.
void GedcomExporter::Writer::noteSource(Source *source)
{
    if (!source || isHidden(source) || m_xrefs.contains(source))
        return;
    // Numbered by its place in the list, so the first source is S1. The identifier must be made
    // before the source is appended.
    m_xrefs.insert(source, QStringLiteral("S%1").arg(m_sources.size() + 1));
    m_sources.append(source);
    // A private repository gets no identifier when private entries are hidden; writeSource then
    // finds none and leaves the REPO line out.
    if (SourceRepository *repository = source->sourceRepository(); repository && !isHidden(repository)) {
        if (!m_xrefs.contains(repository)) {
            m_xrefs.insert(repository, QStringLiteral("R%1").arg(m_repositories.size() + 1));
            m_repositories.append(repository);
        }
    }
    for (MediaRelation *relation : source->orderedMediaRelations())
        noteMedium(relation->baseMedia());
}

// The counterpart of noteSource for media, and the two call each other. Media that the options
// leave out are not entered, and the sources they cite are not followed from here.
void GedcomExporter::Writer::noteMedium(BaseMedia *medium)
{
    if (!isMediumExported(medium) || m_xrefs.contains(medium))
        return;
    m_xrefs.insert(medium, QStringLiteral("M%1").arg(m_media.size() + 1));
    m_media.append(medium);
    for (SourceRelation *relation : medium->sourceRelations())
        noteSource(relation->source());
}

// Finds out by casting which kinds of links an object can hold, so one method serves persons,
// events, facts, places, families, sources and media. The object itself must not be null.
void GedcomExporter::Writer::noteCitationsAndMedia(BaseObject *object)
{
    if (auto *sources = dynamic_cast<SourceContainer *>(object)) {
        for (SourceRelation *relation : sources->sourceRelations())
            noteSource(relation->source());
    }
    if (auto *media = dynamic_cast<MediaContainer *>(object)) {
        for (MediaRelation *relation : media->orderedMediaRelations())
            noteMedium(relation->baseMedia());
    }
    // To-dos are entered directly, since nothing further has to be followed from them.
    for (ToDo *toDo : object->allAssignedToDos()) {
        if (!isHidden(toDo) && !m_xrefs.contains(toDo)) {
            m_xrefs.insert(toDo, QStringLiteral("T%1").arg(m_toDos.size() + 1));
            m_toDos.append(toDo);
        }
    }
}

void GedcomExporter::Writer::collect()
{
    // With this option, families go out without regard to the chosen persons, and so do sources,
    // media, repositories and to-dos that nothing in the export refers to.
    const bool all = m_exporter.m_useAllSources;
    // A list that was set is used even when it is empty; the whole context is the choice just when
    // no list was set.
    QList<Person *> persons =
        m_exporter.m_personsSet ? m_exporter.m_persons : m_context->allPersonsInContext();
    QSet<Person *> chosen;
    for (Person *person : std::as_const(persons)) {
        // The first mention of a person counts and sets the position in the file; repeated,
        // deleted and hidden ones are passed over.
        if (!person || person->isDeleted() || isHidden(person) || chosen.contains(person))
            continue;
        chosen.insert(person);
        m_persons.append(person);
    }
    // The persons' identifiers of the file they came from are kept where they can be.
    for (Person *person : std::as_const(m_persons)) {
        const QString kept = person->gedcomID();
        // When two persons bring the same identifier, the first keeps it and the second gets a new
        // one below.
        if (isValidXref(kept) && !m_usedXrefs.contains(kept.toUpper())) {
            m_usedXrefs.insert(kept.toUpper());
            m_xrefs.insert(person, kept);
        }
    }
    // New identifiers are given in a second pass, once all those to be kept are known. With a
    // first person who has none and a second who brings "I1", the second keeps "I1" and the first
    // becomes "I2". In a single pass the first would have taken "I1" away.
    int next = 0;
    for (Person *person : std::as_const(m_persons)) {
        if (m_xrefs.contains(person))
            continue;
        QString xref;
        do {
            xref = QStringLiteral("I%1").arg(++next);
        } while (m_usedXrefs.contains(xref));
        m_usedXrefs.insert(xref);
        m_xrefs.insert(person, xref);
    }
    // These persons stay in m_persons and keep their identifiers, so that family links to them
    // still hold; what shrinks is their record.
    if (m_exporter.m_hideLiving) {
        for (Person *person : std::as_const(m_persons)) {
            if (person->isLiving())
                m_livingHidden.insert(person);
        }
    }
    // A family goes out with a partner among the persons, or two of its members.
    for (Family *family : m_context->allFamiliesInContext()) {
        if (isHidden(family))
            continue;
        // Counts partners and children among the chosen persons. Two chosen siblings make a family
        // worth writing even without their parents, because it is what shows them to be siblings.
        // One child alone does not, and gets no FAMC line for it.
        int members = 0;
        bool partner = false;
        for (Person *parent : {family->man(), family->woman()}) {
            if (parent && chosen.contains(parent)) {
                ++members;
                partner = true;
            }
        }
        for (ChildRelation *relation : family->childRelations()) {
            if (relation->child() && chosen.contains(relation->child()))
                ++members;
        }
        if (!(all || partner || members >= 2))
            continue;
        // A family passed over above has no identifier, and with that the persons' records do not
        // point to it.
        m_xrefs.insert(family, QStringLiteral("F%1").arg(m_families.size() + 1));
        m_families.append(family);
    }
    // What they cite and show, in the order they are met.
    for (Person *person : std::as_const(m_persons)) {
        // writePerson leaves these persons' events, facts and links out, so what they cite is not
        // brought in from here either.
        if (!showsDetails(person)) {
            continue;
        }
        noteCitationsAndMedia(person);
        for (PersonEvent *event : person->events()) {
            if (isHidden(event))
                continue;
            noteCitationsAndMedia(event);
            // writePlace puts a place's citations below the event that mentions it, so its sources
            // need identifiers as well.
            if (Place *place = event->assignedPlace())
                noteCitationsAndMedia(place);
        }
        for (PersonFact *fact : person->facts()) {
            if (!isHidden(fact))
                noteCitationsAndMedia(fact);
        }
    }
    for (Family *family : std::as_const(m_families)) {
        noteCitationsAndMedia(family);
        for (FamilyEvent *event : family->events()) {
            if (isHidden(event))
                continue;
            noteCitationsAndMedia(event);
            if (Place *place = event->assignedPlace())
                noteCitationsAndMedia(place);
        }
    }
    // What was met on the way keeps its identifier, because the note methods pass over known
    // objects; this adds the remainder behind it.
    if (all) {
        for (ManagedObject *object : m_context->objectsOfEntity(QStringLiteral("Source")))
            noteSource(static_cast<Source *>(object));
        // A failed cast gives null here, which noteMedium turns away.
        for (ManagedObject *object : m_context->objectsOfEntity(QStringLiteral("BaseMedia")))
            noteMedium(dynamic_cast<BaseMedia *>(object));
        for (SourceRepository *repository : m_context->allSourceRepositoriesInContext()) {
            if (!isHidden(repository) && !m_xrefs.contains(repository)) {
                m_xrefs.insert(repository, QStringLiteral("R%1").arg(m_repositories.size() + 1));
                m_repositories.append(repository);
            }
        }
        for (ToDo *toDo : m_context->allToDosInContext()) {
            if (!isHidden(toDo) && !m_xrefs.contains(toDo)) {
                m_xrefs.insert(toDo, QStringLiteral("T%1").arg(m_toDos.size() + 1));
                m_toDos.append(toDo);
            }
        }
    }
    // Sources and media carry citations and media of their own, so collected after the rest.
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        noteCitationsAndMedia(m_sources.at(i));
    for (qsizetype i = 0; i < m_media.size(); ++i)
        noteCitationsAndMedia(m_media.at(i));
    // Taken last, when the lists have stopped growing; an earlier count would let the progress run
    // past 100.
    m_total = int(m_persons.size() + m_families.size() + m_sources.size() + m_media.size());
}

// Tells the window about every 500th record and the last one, since an update for each would slow
// a large export. With 1,200 records it is called on at 500, 1,000 and 1,200, the first of these
// showing about 41.7 percent.
void GedcomExporter::Writer::progress(int done)
{
    ProgressWindowProtocol *window = m_exporter.m_progress;
    if (window && m_total > 0 && (done % 500 == 0 || done == m_total))
        window->setProgress(100.0 * done / m_total);
}

// --- Structures -----------------------------------------------------------------------------

void GedcomExporter::Writer::writeHeader()
{
    // The two versions order and fill the header differently: 7.0 gives its version and the
    // extension tags at the top, while 5.5.1 names its version, character set and submitter after
    // the source system.
    rawLine(QStringLiteral("0 HEAD"));
    if (m_gedcom7) {
        plainLine(1, Tag::GEDC, QString());
        plainLine(2, Tag::VERS, QStringLiteral("7.0"));
        plainLine(1, Tag::SCHMA, QString());
        // Each payload is the tag, a blank and its URI, which is how GEDCOM 7 ties an extension
        // tag to its meaning.
        for (const QString &tag : extensionTags())
            plainLine(2, Tag::TAG, tag + u' ' + extensionTagUri(tag));
    }
    plainLine(1, Tag::SOUR, QLatin1String(GedcomOwnTags::System));
    const QString version = QCoreApplication::applicationVersion();
    // An application that has set no version would leave the payload empty, so "1.0" takes its
    // place.
    plainLine(2, Tag::VERS, version.isEmpty() ? QStringLiteral("1.0") : version);
    line(2, Tag::NAME, QLatin1String(kProductName));
    // Read once for both lines, so that the date and the time belong together even at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    plainLine(1, Tag::DATE,
        QStringLiteral("%1 %2 %3")
            .arg(now.date().day())
            .arg(GenealogicalDate::gregorianMonthCode(now.date().month()))
            .arg(now.date().year()));
    plainLine(2, Tag::TIME, now.time().toString(QStringLiteral("HH:mm:ss")));
    if (!m_gedcom7) {
        line(1, Tag::FILE, QFileInfo(m_exporter.m_filePath).fileName());
        // Points to the record that run() writes just before the trailer. The identifier "U1"
        // stands in both places and must be the same.
        pointerLine(1, Tag::SUBM, QStringLiteral("U1"));
        plainLine(1, Tag::GEDC, QString());
        plainLine(2, Tag::VERS, QStringLiteral("5.5.1"));
        plainLine(2, Tag::FORM, QStringLiteral("LINEAGE-LINKED"));
        // Names the character set that flush() really uses, not the one that was asked for.
        plainLine(1, Tag::CHAR, charsetName(m_encoding));
    }
    plainLine(1, Tag::PLAC, QString());
    line(2, Tag::FORM, QLatin1String(kPlaceForm));
}

// The identifier by which an object can be known again in a later exchange. The text form is the
// same in both versions, upper case without braces; 5.5.1 has no standard UID tag, so one of our
// own holds it there.
void GedcomExporter::Writer::writeUid(int level, ManagedObject *object)
{
    const QString uid = object->uniqueUuid().toString(QUuid::WithoutBraces).toUpper();
    if (m_gedcom7)
        plainLine(level, Tag::UID, uid);
    else
        plainLine(level, Tag::Vendor::UID, uid);
}

// Writes nothing for a public object. GEDCOM 7 spells its enumeration values in capitals, 5.5.1 in
// small letters.
void GedcomExporter::Writer::writeRestriction(int level, bool isPrivate)
{
    if (isPrivate)
        plainLine(level, Tag::RESN, m_gedcom7 ? QStringLiteral("PRIVACY") : QStringLiteral("privacy"));
}

void GedcomExporter::Writer::writeChangeDates(int level, BaseObject *object)
{
    // Writes one CREA or CHAN structure: the tag, a DATE below it and a TIME below that. With no
    // valid moment the whole structure is left out, not just its date.
    const auto write = [&](const GedcomTag &tag, const QDateTime &when) {
        if (!when.isValid())
            return;
        // The C library's local time: converting a QDateTime costs several times as much, once for
        // every record of a large tree.
        const time_t seconds = time_t(when.toSecsSinceEpoch());
        std::tm local {};
        // A moment the C library cannot express as local time is treated like a missing one.
        if (!localtime_r(&seconds, &local))
            return;
        plainLine(level, tag, QString());
        // The C library counts months from 0 and years from 1900, hence the additions: tm_mon 4
        // and tm_year 124 mean the fifth month of 2024.
        plainLine(level + 1, Tag::DATE,
            QString::number(local.tm_mday) + u' ' + GenealogicalDate::gregorianMonthCode(local.tm_mon + 1)
                + u' ' + QString::number(local.tm_year + 1900));
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        plainLine(level + 2, Tag::TIME, QString::fromLatin1(time));
    };
    // The creation date is written for GEDCOM 7 alone, since 5.5.1 has no CREA.
    if (m_gedcom7)
        write(Tag::CREA, object->creationDate());
    write(Tag::CHAN, object->changeDate());
}

// The closing part that persons, families, sources, repositories and media share. withLinks is
// false where the caller has written the notes and media itself or the record takes none, as for
// sources and repositories; passing true there would write a source's notes twice.
void GedcomExporter::Writer::writeRecordCommon(int level, BaseObject *object, bool withLinks)
{
    if (withLinks) {
        if (auto *notes = dynamic_cast<NoteContainer *>(object))
            writeNotes(level, notes);
        if (auto *sources = dynamic_cast<SourceContainer *>(object))
            writeCitations(level, sources);
        if (auto *media = dynamic_cast<MediaContainer *>(object))
            writeMediaLinks(level, media);
    }
    writeRestriction(level, object->isPrivate());
    writeUid(level, object);
    if (object->isBookmarked())
        plainLine(level, GedcomOwnTags::Bookmark, QStringLiteral("Y"));
    // A label goes out by its title, with the color as a line below it when it has one.
    for (Label *label : object->assignedLabels()) {
        line(level, GedcomOwnTags::Label, label->title());
        if (!label->colorString().isEmpty())
            line(level + 1, GedcomOwnTags::Color, label->colorString());
    }
    for (ToDo *toDo : object->allAssignedToDos()) {
        // Hidden to-dos got no identifier from collect() and are passed over here.
        const QString xref = m_xrefs.value(toDo);
        if (!xref.isEmpty())
            pointerLine(level, GedcomOwnTags::ToDo, xref);
    }
    writeChangeDates(level, object);
}

// Turning notes off works for all objects that come through here. Notes that are private or hold
// nothing but blanks are skipped; the others keep their blanks and line breaks, which line() turns
// into CONT lines.
void GedcomExporter::Writer::writeNotes(int level, NoteContainer *container)
{
    if (!m_exporter.m_exportNotes)
        return;
    for (Note *note : container->notes()) {
        if (isHidden(note) || note->text().trimmed().isEmpty())
            continue;
        line(level, Tag::NOTE, note->text());
    }
}

void GedcomExporter::Writer::writeCitations(int level, SourceContainer *container, const GedcomTag &tag)
{
    for (SourceRelation *relation : container->sourceRelations()) {
        // No identifier means that the source is private or was not collected. The citation is
        // then dropped as a whole, together with its page and notes.
        const QString xref = m_xrefs.value(relation->source());
        if (xref.isEmpty() || isHidden(relation))
            continue;
        pointerLine(level, tag, xref);
        if (!relation->page().trimmed().isEmpty())
            line(level + 1, Tag::PAGE, relation->page());
        const int quay = quayForQuality(
            relation->qualitySource(), relation->qualityInformation(), relation->qualityEvidence());
        if (quay >= 0)
            plainLine(level + 1, Tag::QUAY, QString::number(quay));
        // The relation between object and source has notes of its own. They belong to this
        // citation and so stand one level below it.
        writeNotes(level + 1, relation);
    }
}

// Gives the text for the FILE line and, when media are copied or archived, also picks the file's
// new name and copies it or notes it for the archive. It therefore does more than look something
// up.
QString GedcomExporter::Writer::mediumFilePath(BaseMedia *medium)
{
    // A web address has no file to copy and goes out as it stands.
    if (auto *url = dynamic_cast<MediaURL *>(medium))
        return url->url();
    const MediaKinds::Kind kind = MediaKinds::kindOfEntity(medium->entityName());
    QString identifier = medium->fileIdentifier();
    QString stored;
    // A picture can have an image file of its own; where one is named, it goes before the file of
    // the medium in general.
    if (auto *picture = dynamic_cast<MediaPicture *>(medium)) {
        if (!picture->pictureFileIdentifier().isEmpty())
            identifier = picture->pictureFileIdentifier();
        stored = picture->pictureFilePath();
    }
    if (stored.isEmpty())
        stored = medium->storedFilePath();
    if (identifier.isEmpty() || !QFileInfo(stored).isFile()) {
        // A medium whose file the database lacks (an import that did not find it) keeps a name that
        // says its kind, so that it reads back as the same kind of medium.
        return medium->uniqueUuid().toString(QUuid::WithoutBraces) + u'.' + mediaExtensionForKind(kind);
    }
    // The file stays where it is, so its absolute path is what a reader on the same computer
    // needs.
    if (m_mediaMode == MediaAsStored)
        return QFileInfo(stored).absoluteFilePath();
    // Copied beside the file or into the archive: each file once, under a name no other file has.
    const QString source = QFileInfo(stored).absoluteFilePath();
    // Two media that share one file also share one copy and give the same path.
    if (const auto known = m_copiedMedia.constFind(source); known != m_copiedMedia.cend())
        return *known;
    // The new name is made from the identifier and not from the stored path, which serves only as
    // the place to read from.
    const QFileInfo name(identifier);
    QString fileName = name.fileName();
    // Counts up until the name is free: a second "photo.jpg" becomes "photo-2.jpg" and a third
    // "photo-3.jpg". Only the last suffix is set apart, so "a.b.jpg" becomes "a.b-2.jpg".
    for (int n = 2; m_copiedNames.contains(fileName.toCaseFolded()); ++n)
        fileName = name.completeBaseName() + u'-' + QString::number(n)
            + (name.suffix().isEmpty() ? QString() : u'.' + name.suffix());
    m_copiedNames.insert(fileName.toCaseFolded());
    const QString relative = m_mediaFolder + u'/' + fileName;
    m_copiedMedia.insert(source, relative);
    // For an archive nothing is copied at this point; writeGedzip later reads the originals by way
    // of m_copiedMedia.
    if (m_mediaMode == MediaCopiedBeside) {
        QDir().mkpath(m_mediaFolderPath);
        const QString target = QDir(m_mediaFolderPath).filePath(fileName);
        // QFile::copy does not overwrite, so a file left by an earlier export has to go first.
        QFile::remove(target);
        QFile::copy(stored, target);
    }
    return relative;
}

// Media that the options or their privacy kept out have no identifier and leave no line.
void GedcomExporter::Writer::writeMediaLinks(int level, MediaContainer *container)
{
    for (MediaRelation *relation : container->orderedMediaRelations()) {
        const QString xref = m_xrefs.value(relation->baseMedia());
        if (!xref.isEmpty())
            pointerLine(level, Tag::OBJE, xref);
    }
}

void GedcomExporter::Writer::writeAssociates(int level, AssociateContainer *container)
{
    for (AssociateRelation *relation : container->associateRelations()) {
        const QString xref = m_xrefs.value(relation->associatedPerson());
        if (xref.isEmpty())
            continue;
        // Looks for the first role that stands for the model's relation type. Type 0 never
        // matches, so that a relation without a type is not taken for a role that merely has no
        // counterpart in the model.
        const Tag::GedcomRole *role = nullptr;
        for (const Tag::GedcomRole &r : Tag::roles()) {
            if (r.associateType == relation->type() && r.associateType != 0) {
                role = &r;
                break;
            }
        }
        pointerLine(level, Tag::ASSO, xref);
        // GEDCOM 7 gets a code, with OTHER when no role was found. 5.5.1 gets words: the role's
        // first relation text, or its code in small letters when it has none.
        if (m_gedcom7) {
            plainLine(level + 1, Tag::ROLE, role ? QString::fromLatin1(role->code) : QStringLiteral("OTHER"));
        } else if (role) {
            // A relation the model has no kind for says nothing: the importer keeps its text apart.
            line(level + 1, Tag::RELA,
                *role->relations ? QString::fromLatin1(*role->relations)
                                 : QString::fromLatin1(role->code).toLower());
        }
    }
}

void GedcomExporter::Writer::writeDate(int level, const QString &text, const GedcomTag &tag)
{
    const QString date = text.trimmed();
    if (date.isEmpty())
        return;
    // Without conversion a 5.5.1 file gets the text as the user entered it, with no parsing.
    // GEDCOM 7 always goes through gedcomDate, because its DATE payload must follow the grammar.
    if (!m_gedcom7 && !m_exporter.m_convertDates) {
        plainLine(level, tag, date);
        return;
    }
    // Trees repeat their dates: each text is parsed once.
    auto found = m_writtenDates.constFind(date);
    if (found == m_writtenDates.cend())
        found = m_writtenDates.insert(date, gedcomDate(date));
    // The reference into the cache stays good because nothing is inserted before it was last used.
    const WrittenDate &written = *found;
    // A date in GEDCOM form needs no escaping, while a user's own words in parentheses can hold an
    // "@" or be long.
    if (written.asText)
        line(level, tag, written.value);
    else
        plainLine(level, tag, written.value);
    if (!written.phrase.isEmpty())
        line(level + 1, Tag::PHRASE, written.phrase);
}

// Works out how one date text is written; writeDate caches the result. It depends on the text, the
// version and the conversion option and on nothing else.
GedcomExporter::Writer::WrittenDate GedcomExporter::Writer::gedcomDate(const QString &date) const
{
    const GenealogicalDate parsed = DateParser::genealogicalDateFromString(date);
    const GenealogicalDate::GedcomVersion version =
        m_gedcom7 ? GenealogicalDate::GedcomVersion::Gedcom7 : GenealogicalDate::GedcomVersion::Gedcom551;
    WrittenDate written;
    if (!parsed.isValid() || (m_gedcom7 && parsed.isPhraseOnly())) {
        // A text that is no date is kept as a phrase.
        if (m_gedcom7) {
            written.phrase = parsed.isPhraseOnly() && m_exporter.m_convertDates ? parsed.phrase() : date;
        } else {
            // 5.5.1 marks a date phrase by one pair of parentheses around it. Those inside the
            // text are removed so that the pair stays clear: "about (?) 1900" becomes "(about ?
            // 1900)".
            written.value = u'(' + QString(date).remove(u'(').remove(u')') + u')';
            written.asText = true;
        }
        return written;
    }
    // From here on the text was understood. When conversion is off, GEDCOM 7 also keeps the user's
    // wording if it differs by more than upper and lower case: beside the value "5 MAY 1900" the
    // text "5 May 1900" adds nothing, while "May 5, 1900" is kept as a phrase.
    written.value = parsed.toGedcom(version);
    // The text as the user wrote it stays beside the date that stands for it.
    if (m_gedcom7 && !m_exporter.m_convertDates && written.value.compare(date, Qt::CaseInsensitive) != 0)
        written.phrase = date;
    else if (m_gedcom7 && parsed.hasPhrase())
        written.phrase = parsed.phrase();
    return written;
}

void GedcomExporter::Writer::writePlace(int level, Place *place)
{
    if (!place)
        return;
    // Places are shared by many events: each one's text is made once.
    auto known = m_placeTexts.constFind(place);
    // All four fields are joined even when empty, because their position says what they are: a
    // place with nothing but a country gives ", , , Norway".
    if (known == m_placeTexts.cend()) {
        known = m_placeTexts.insert(place,
            QStringList({place->place().trimmed(), place->county().trimmed(), place->state().trimmed(),
                            place->country().trimmed()})
                .join(QStringLiteral(", ")));
    }
    const QString &text = *known;
    const Coordinate *coordinate = place->coordinate();
    // This is what four empty fields look like once joined. With coordinates the line is still
    // written, since MAP needs a PLAC to stand under. A place left out here is not marked as
    // written either.
    if (text == QStringLiteral(", , , ") && !coordinate)
        return;
    line(level, Tag::PLAC, text);
    if (coordinate) {
        const double latitude = coordinate->latitude();
        const double longitude = coordinate->longitude();
        plainLine(level + 1, Tag::MAP, QString());
        // GEDCOM puts the direction in a letter and not in a sign: a latitude of -33.5 becomes
        // "S33.500000". Zero counts as north, and in the same way as east.
        plainLine(
            level + 2, Tag::LATI, (latitude < 0 ? u'S' : u'N') + QString::number(std::abs(latitude), 'f', 6));
        plainLine(level + 2, Tag::LONG,
            (longitude < 0 ? u'W' : u'E') + QString::number(std::abs(longitude), 'f', 6));
    }
    // A place's notes and citations go with its first mention: the importer takes them from there.
    if (!m_placesWritten.contains(place)) {
        m_placesWritten.insert(place);
        writeNotes(level + 1, place);
        // GEDCOM 7 places hold no citations: ours go out as _SOUR, which the importer reads.
        writeCitations(level + 1, place, m_gedcom7 ? Tag::Vendor::SOUR : Tag::SOUR);
    }
}

void GedcomExporter::Writer::writeEvent(int level, Event *event, bool onFamily)
{
    // An event takes one of four forms, chosen by its type: a generic EVEN, the number of
    // children, an LDS ordinance or an ordinary standard tag. The lines that follow the choice are
    // common to all four.
    const ConclusionType *type = event->conclusionType();
    const QString identifier = type ? type->identifier() : QString();
    // Null for a type the user made and for an event without a type. Both are written as EVEN.
    const GedcomEventType *standard = GedcomEventTypes::typeForIdentifier(identifier);
    const bool generic = !standard || standard->tag == Tag::EVEN;
    const QString description = event->userDescription().trimmed();
    const bool hasDate = !event->date().trimmed().isEmpty();
    const bool hasPlace = event->assignedPlace() != nullptr;
    if (generic) {
        line(level, Tag::EVEN, description);
        // The name of a user's own type goes into TYPE, from where it can be read back. The
        // standard generic type has no name worth keeping, so it is cleared below. GEDCOM 7
        // demands a TYPE under EVEN, and "Event" fills it when there is nothing better.
        QString typeName = type ? type->localizedTypeNameStringForDisplay() : QString();
        if (standard
            && identifier
                == QLatin1String(
                    onFamily ? GedcomEventTypes::genericFamilyEvent : GedcomEventTypes::genericPersonEvent))
            typeName.clear();
        if (!typeName.isEmpty())
            line(level + 1, Tag::TYPE, typeName);
        else if (m_gedcom7)
            line(level + 1, Tag::TYPE, QStringLiteral("Event"));
    } else if (standard->tag == Tag::NCHI) {
        // The number of children is the payload; anything said beside it stays in TYPE.
        static const QRegularExpression count(QStringLiteral("^(\\d+)(?: \\((.*)\\))?$"));
        // Splits the description into a number and a remark in parentheses: "3 (two died young)"
        // gives the payload 3 and the TYPE "two died young". A text like "several" does not match,
        // so the payload stays empty and the whole text goes into TYPE.
        const QRegularExpressionMatch match = count.match(description);
        plainLine(level, standard->tag.name(), match.hasMatch() ? match.captured(1) : QString());
        const QString rest = match.hasMatch() ? match.captured(2) : description;
        if (!rest.isEmpty())
            line(level + 1, Tag::TYPE, rest);
    } else if (standard->isLDS) {
        // Ordinances take no payload, type, restriction or identifier (GEDCOM 7 and 5.5.1 alike): our
        // own tags hold them.
        plainLine(level, standard->tag.name(), QString());
        if (!description.isEmpty())
            line(level + 1, Tag::Vendor::DESC, description);
        // A child's sealing must name a family; the database keeps none for it (5.5.1 cannot say so).
        if (standard->tag == Tag::SLGC && m_gedcom7)
            pointerLine(level + 1, Tag::FAMC, QString::fromUtf16(Tag::voidPointer));
    } else {
        // A bare tag would not say that the event took place. Without a date or place to show it,
        // the payload "Y" states it: "1 DEAT Y".
        plainLine(level, standard->tag.name(), hasDate || hasPlace ? QString() : QStringLiteral("Y"));
        if (!description.isEmpty())
            line(level + 1, Tag::TYPE, description);
    }
    // From here on the lines stand below the event's tag, whichever form it took, and those
    // without content are left out.
    writeDate(level + 1, event->date());
    writePlace(level + 1, event->assignedPlace());
    if (!event->address().trimmed().isEmpty())
        line(level + 1, Tag::ADDR, event->address().trimmed());
    if (!event->agency().trimmed().isEmpty())
        line(level + 1, Tag::AGNC, event->agency().trimmed());
    if (!event->cause().trimmed().isEmpty())
        line(level + 1, Tag::CAUS, event->cause().trimmed());
    // The null check matters: a type of the user's own has no standard entry.
    const bool ordinance = standard && standard->isLDS;
    if (ordinance && event->isPrivate())
        plainLine(level + 1, Tag::Vendor::PRIV, QStringLiteral("Y"));
    else
        writeRestriction(level + 1, event->isPrivate());
    writeNotes(level + 1, event);
    writeCitations(level + 1, event);
    writeMediaLinks(level + 1, event);
    // Written out here because writeUid would choose the standard UID tag in GEDCOM 7, which
    // ordinances do not take.
    if (ordinance)
        plainLine(level + 1, Tag::Vendor::UID, event->uniqueUuid().toString(QUuid::WithoutBraces).toUpper());
    else
        writeUid(level + 1, event);
}

void GedcomExporter::Writer::writeFact(int level, PersonFact *fact)
{
    // Works like writeEvent but with fewer forms: the value is the payload of the line itself, and
    // no date, place or identifier is written for a fact.
    const ConclusionType *type = fact->conclusionType();
    const GedcomEventType *standard =
        GedcomEventTypes::typeForIdentifier(type ? type->identifier() : QString());
    // A fact without a type and one of the user's own type both become FACT.
    const bool generic = !standard || standard->tag == Tag::FACT;
    line(level, generic ? Tag::FACT.name() : standard->tag.name(), fact->value().trimmed());
    // GEDCOM 7 wants the kind of an identification number; the database keeps none, so the tag's
    // own name stands for it (the importer takes a TYPE that repeats the tag as saying nothing).
    if (m_gedcom7 && standard && standard->tag == Tag::IDNO)
        line(level + 1, Tag::TYPE, Tag::IDNO.toString());
    if (generic) {
        QString typeName = type ? type->localizedTypeNameStringForDisplay() : QString();
        // Inside this branch a standard entry can only be the generic fact type itself, whose name
        // would say nothing, so just the names of the user's own types are kept.
        if (standard)
            typeName.clear();
        if (!typeName.isEmpty())
            line(level + 1, Tag::TYPE, typeName);
        else if (m_gedcom7)
            line(level + 1, Tag::TYPE, QStringLiteral("Fact"));
    }
    writeRestriction(level + 1, fact->isPrivate());
    writeNotes(level + 1, fact);
    writeCitations(level + 1, fact);
    writeMediaLinks(level + 1, fact);
}

void GedcomExporter::Writer::writeName(int level, const QString &given, const QString &surname,
    const QString &prefix, const QString &suffix, int additionalType)
{
    // Slashes mark the surname; inside the parts they would move it.
    const auto clean = [](QString text) {
        // A slash becomes a blank and runs of blanks shrink to one, so "Berg/Lund" goes out as
        // "Berg Lund" within the NAME line.
        return text.replace(u'/', u' ').simplified();
    };
    const QString g = clean(given);
    const QString s = clean(surname);
    const QString p = clean(prefix);
    const QString x = clean(suffix);
    QStringList text;
    if (!p.isEmpty())
        text << p;
    if (!g.isEmpty())
        text << g;
    // The slashes are written even around an empty surname, so that a reader does not take the
    // last given name for it: "Anna //". With all the parts the text is "Dr. Anna /Berg/ Jr.".
    text << u'/' + s + u'/';
    if (!x.isEmpty())
        text << x;
    line(level, Tag::NAME, text.join(u' '));
    if (additionalType >= 0) {
        // GEDCOM 7 allows a fixed set of values here and puts the exact wording in a PHRASE; in
        // 5.5.1 the TYPE is free text and can hold the wording itself.
        if (m_gedcom7) {
            plainLine(level + 1, Tag::TYPE, nameTypeEnum(additionalType));
            line(level + 2, Tag::PHRASE, nameTypeText(additionalType));
        } else {
            line(level + 1, Tag::TYPE, nameTypeText(additionalType));
        }
    }
    // The parts as they are: a slash there is no surname mark.
    const auto part = [&](const GedcomTag &tag, const QString &value, bool evenEmpty = false) {
        // Empty parts leave no line unless evenEmpty asks for one, as the call for the given names
        // does when there is a prefix.
        if (evenEmpty || !value.trimmed().isEmpty())
            line(level + 1, tag, value.trimmed());
    };
    part(Tag::NPFX, prefix);
    // Without given names the prefix would be read as them.
    part(Tag::GIVN, given, !p.isEmpty());
    part(Tag::SURN, surname);
    part(Tag::NSFX, suffix);
}

void GedcomExporter::Writer::writePerson(Person *person)
{
    // The order of the lines matters in one place: the main name stands before the additional
    // ones, because GEDCOM takes the first NAME as the preferred one.
    recordLine(m_xrefs.value(person), Tag::INDI.name());
    writeName(1, person->firstName(), person->lastName(), person->namePrefix(), person->nameSuffix(), -1);
    const bool details = showsDetails(person);
    if (details) {
        for (AdditionalName *name : person->additionalNames()) {
            // writeName reads a negative type as the mark of the main name, so an additional name
            // without a proper type is raised to 0 and keeps its TYPE line.
            writeName(1, name->firstName(), name->lastName(), name->namePrefix(), name->nameSuffix(),
                std::max(0, name->type()));
        }
    }
    switch (person->gender()) {
    case 0:
        plainLine(1, Tag::SEX, QStringLiteral("M"));
        break;
    case 1:
        plainLine(1, Tag::SEX, QStringLiteral("F"));
        break;
    // A value other than 0 or 1 is written as unknown rather than left out.
    default:
        plainLine(1, Tag::SEX, QStringLiteral("U"));
        break;
    }
    if (details) {
        if (!person->nameMiddle().trimmed().isEmpty())
            line(1, GedcomOwnTags::MiddleName, person->nameMiddle().trimmed());
        if (!person->marriedName().trimmed().isEmpty())
            line(1, GedcomOwnTags::MarriedName, person->marriedName().trimmed());
        for (PersonEvent *event : person->events()) {
            if (!isHidden(event))
                writeEvent(1, event, false);
        }
        for (PersonFact *fact : person->facts()) {
            if (!isHidden(fact))
                writeFact(1, fact);
        }
    }
    // Family links are written for living persons with withheld details too. The relation type
    // adds how the child belongs to the family; a type other than 1, 2 and 3 adds no line.
    for (ChildRelation *relation : person->childRelations()) {
        const QString xref = m_xrefs.value(relation->family());
        if (xref.isEmpty())
            continue;
        pointerLine(1, Tag::FAMC, xref);
        switch (relation->type()) {
        case 1:
            plainLine(2, Tag::PEDI, m_gedcom7 ? QStringLiteral("ADOPTED") : QStringLiteral("adopted"));
            break;
        // PEDI has no value for a stepchild. GEDCOM 7 can say so with OTHER and a phrase, while in
        // 5.5.1 two tags of our own state it, one for each parent.
        case 2:
            if (m_gedcom7) {
                plainLine(2, Tag::PEDI, QStringLiteral("OTHER"));
                plainLine(3, Tag::PHRASE, QStringLiteral("step"));
            } else {
                plainLine(2, Tag::Vendor::FREL, QStringLiteral("Step"));
                plainLine(2, Tag::Vendor::MREL, QStringLiteral("Step"));
            }
            break;
        case 3:
            plainLine(2, Tag::PEDI, m_gedcom7 ? QStringLiteral("FOSTER") : QStringLiteral("foster"));
            break;
        default:
            break;
        }
    }
    for (Family *family : person->familiesWithPersonAsParent()) {
        const QString xref = m_xrefs.value(family);
        if (!xref.isEmpty())
            pointerLine(1, Tag::FAMS, xref);
    }
    // The record of a living person with withheld details ends here, before associates, reference
    // numbers, notes, citations and media.
    if (!details) {
        writeUid(1, person);
        return;
    }
    writeAssociates(1, person);
    if (!person->referenceNumberID().trimmed().isEmpty())
        line(1, Tag::REFN, person->referenceNumberID().trimmed());
    const QString afn = person->ancestralFileNumberID().trimmed();
    const QString familySearch = person->familySearchID().trimmed();
    // GEDCOM 7 has one tag for identifiers given by others, EXID, and tells them apart by the URI
    // in TYPE. 5.5.1 uses AFN for the one and a vendor tag for the other.
    if (m_gedcom7) {
        if (!afn.isEmpty()) {
            line(1, Tag::EXID, afn);
            plainLine(2, Tag::TYPE, extensionTagUri(QStringLiteral("AFN")));
        }
        if (!familySearch.isEmpty()) {
            line(1, Tag::EXID, familySearch);
            plainLine(2, Tag::TYPE, QStringLiteral("https://www.familysearch.org/tree/person/"));
        }
    } else {
        if (!afn.isEmpty())
            line(1, Tag::AFN, afn);
        if (!familySearch.isEmpty())
            line(1, Tag::Vendor::FSFTID, familySearch);
    }
    writeRecordCommon(1, person, true);
}

void GedcomExporter::Writer::writeFamily(Family *family)
{
    recordLine(m_xrefs.value(family), Tag::FAM.name());
    // A family without one of its partners looks up a null pointer, which is never a key in
    // m_xrefs, so the result is empty and no line is written. The same happens for a partner who
    // is not exported.
    const QString man = m_xrefs.value(family->man());
    const QString woman = m_xrefs.value(family->woman());
    if (!man.isEmpty())
        pointerLine(1, Tag::HUSB, man);
    if (!woman.isEmpty())
        pointerLine(1, Tag::WIFE, woman);
    for (ChildRelation *relation : family->childRelations()) {
        const QString xref = m_xrefs.value(relation->child());
        if (!xref.isEmpty())
            pointerLine(1, Tag::CHIL, xref);
    }
    // The details of a family with a living partner are the partners' own.
    const bool details = !m_livingHidden.contains(family->man()) && !m_livingHidden.contains(family->woman());
    // The partners and children are already written, so the family still holds its members
    // together; its events, associates, notes and links stay out.
    if (!details) {
        writeUid(1, family);
        return;
    }
    for (FamilyEvent *event : family->events()) {
        if (!isHidden(event))
            writeEvent(1, event, true);
    }
    writeAssociates(1, family);
    writeRecordCommon(1, family, true);
}

void GedcomExporter::Writer::writeSource(Source *source)
{
    recordLine(m_xrefs.value(source), Tag::SOUR.name());
    // For the plain text fields below: trims the value and leaves the line out when nothing
    // remains.
    const auto text = [&](const GedcomTag &tag, const QString &value) {
        if (!value.trimmed().isEmpty())
            line(1, tag, value.trimmed());
    };
    const QString date = source->date().trimmed();
    const QString place = source->place().trimmed();
    // DATA has no payload, so it is opened just when at least one of the three values below it is
    // there.
    if (!date.isEmpty() || !place.isEmpty() || !source->agency().trimmed().isEmpty()) {
        plainLine(1, Tag::DATA, QString());
        if (!date.isEmpty() || !place.isEmpty()) {
            // The model does not keep which events a source records, so the general EVEN stands
            // for them; it is needed as the parent of the date and place.
            plainLine(2, Tag::EVEN, QStringLiteral("EVEN"));
            if (!date.isEmpty()) {
                if (m_gedcom7) {
                    // GEDCOM 7 accepts only a period in this place. "FROM 1850 TO 1900" can be the
                    // payload, while a single year, though a valid date elsewhere, goes into a
                    // PHRASE under an empty DATE.
                    const GenealogicalDate parsed = DateParser::genealogicalDateFromString(date);
                    const QString written = parsed.isValid() && !parsed.isPhraseOnly()
                        ? parsed.toGedcom(GenealogicalDate::GedcomVersion::Gedcom7)
                        : QString();
                    if (written.startsWith(QLatin1String("FROM"))
                        || written.startsWith(QLatin1String("TO"))) {
                        plainLine(3, Tag::DATE, written);
                    } else {
                        plainLine(3, Tag::DATE, QString());
                        line(4, Tag::PHRASE, date);
                    }
                } else {
                    plainLine(3, Tag::DATE, date);
                }
            }
            if (!place.isEmpty())
                line(3, Tag::PLAC, place);
        }
        if (!source->agency().trimmed().isEmpty())
            line(2, Tag::AGNC, source->agency().trimmed());
    }
    text(Tag::AUTH, source->author());
    text(Tag::TITL, source->title());
    text(Tag::ABBR, source->abbreviation());
    text(Tag::PUBL, source->publication());
    text(Tag::TEXT, source->text());
    // Empty when the source has no repository or when that repository is hidden.
    if (const QString repository = m_xrefs.value(source->sourceRepository()); !repository.isEmpty())
        pointerLine(1, Tag::REPO, repository);
    if (!source->referenceNumber().trimmed().isEmpty()) {
        line(1, Tag::REFN, source->referenceNumber().trimmed());
        if (!source->referenceType().trimmed().isEmpty())
            line(2, Tag::TYPE, source->referenceType().trimmed());
    }
    // Written here and not by writeRecordCommon, which gets false below: a source record has no
    // citations, so the set of links written for other records does not fit.
    writeNotes(1, source);
    writeMediaLinks(1, source);
    writeRecordCommon(1, source, false);
}

void GedcomExporter::Writer::writeRepository(SourceRepository *repository)
{
    recordLine(m_xrefs.value(repository), Tag::REPO.name());
    // A repository must have a NAME, so the general description of the object stands in when the
    // name is blank.
    line(1, Tag::NAME,
        repository->name().trimmed().isEmpty() ? repository->objectDescription() : repository->name());
    writeRecordCommon(1, repository, false);
}

void GedcomExporter::Writer::writeMedium(BaseMedia *medium)
{
    recordLine(m_xrefs.value(medium), Tag::OBJE.name());
    const MediaKinds::Kind kind = MediaKinds::kindOfEntity(medium->entityName());
    // This call may copy the file or note it for the archive, so it is made once for a medium.
    QString path = mediumFilePath(medium);
    // Taken from the plain path, before it is turned into a URI below.
    const QString extension = QFileInfo(path).suffix();
    // Percent-encoding leaves the slashes alone: "media/my photo.jpg" becomes
    // "media/my%20photo.jpg". In an archive the entry itself keeps its plain name, and the reader
    // decodes the reference to find it.
    if (m_gedcom7 && kind != MediaKinds::Kind::URL) {
        // GEDCOM 7 writes a file as a URI reference.
        if (QFileInfo(path).isAbsolute())
            path = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        else
            path = QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
    }
    line(1, Tag::FILE, path);
    if (m_gedcom7) {
        plainLine(2, Tag::FORM, mediaTypeForExtension(extension, kind));
    } else {
        // 5.5.1 names a format by the file's extension, not by a media type. Without an extension
        // the usual one of the kind is used.
        const QString form = kind == MediaKinds::Kind::URL ? QStringLiteral("url")
            : extension.isEmpty()                          ? mediaExtensionForKind(kind)
                                                           : extension.toLower();
        plainLine(2, Tag::FORM, form);
    }
    if (!medium->title().trimmed().isEmpty())
        line(2, Tag::TITL, medium->title().trimmed());
    writeRecordCommon(1, medium, true);
}

void GedcomExporter::Writer::writeToDo(ToDo *toDo, const QString &xref)
{
    // To-dos are records under a tag of our own, to which the records they are assigned to point.
    recordLine(xref, QString::fromLatin1(GedcomOwnTags::ToDo));
    if (!toDo->title().trimmed().isEmpty())
        line(1, Tag::TITL, toDo->title());
    if (!toDo->dueDate().trimmed().isEmpty())
        line(1, Tag::Vendor::DATE.name(), toDo->dueDate().trimmed());
    // Part of the to-do itself and not a Note object, so it goes out even when the export of notes
    // is turned off.
    if (!toDo->note().trimmed().isEmpty())
        line(1, Tag::NOTE, toDo->note());
    // Written as the model's bare numbers, which therefore must keep their meaning for files
    // already exported.
    plainLine(1, GedcomOwnTags::Status, QString::number(toDo->status()));
    plainLine(1, GedcomOwnTags::Priority, QString::number(toDo->priority()));
    plainLine(1, GedcomOwnTags::Type, QString::number(toDo->type()));
    writeRestriction(1, toDo->isPrivate());
    writeUid(1, toDo);
    writeChangeDates(1, toDo);
}

bool GedcomExporter::Writer::run(Message *error)
{
    // The callback merely sets a flag. Breaking off is left to the loops below and the check at
    // the end.
    const ProgressCancelGuard cancelGuard(m_exporter.m_progress, [this]() { m_cancelled = true; });
    // For a target "tree.ged" the media go to "tree_media" in the same directory. The FILE lines
    // use the relative name, so the file and its folder can be moved together.
    if (m_mediaMode == MediaCopiedBeside) {
        const QFileInfo target(m_exporter.m_filePath);
        m_mediaFolder = target.completeBaseName() + QStringLiteral("_media");
        m_mediaFolderPath = QDir(target.absolutePath()).filePath(m_mediaFolder);
    } else if (m_mediaMode == MediaInArchive) {
        // The folder inside the archive; it exists nowhere on disk.
        m_mediaFolder = QStringLiteral("media");
    }
    // Has to come first: the records point forward to others, so all the identifiers must be
    // settled before the first line is written.
    collect();
    writeHeader();
    for (Person *person : std::as_const(m_persons)) {
        writePerson(person);
        progress(++m_done);
        // Checked after each person, since persons usually make up the bulk of the file.
        if (m_cancelled || m_writeFailed)
            break;
    }
    for (Family *family : std::as_const(m_families)) {
        if (m_cancelled || m_writeFailed)
            break;
        writeFamily(family);
        progress(++m_done);
    }
    for (Source *source : std::as_const(m_sources)) {
        writeSource(source);
        progress(++m_done);
    }
    for (SourceRepository *repository : std::as_const(m_repositories))
        writeRepository(repository);
    // Writing a medium is what chooses its file name and fills m_copiedMedia, so that map is
    // complete after this loop.
    for (BaseMedia *medium : std::as_const(m_media)) {
        writeMedium(medium);
        progress(++m_done);
    }
    for (ToDo *toDo : std::as_const(m_toDos))
        writeToDo(toDo, m_xrefs.value(toDo));
    // The submitter that the 5.5.1 header points to. GEDCOM 7 gets no such pointer here and so
    // needs no such record.
    if (!m_gedcom7) {
        recordLine(QStringLiteral("U1"), Tag::SUBM.name());
        line(1, Tag::NAME, QLatin1String(kProductName));
    }
    rawLine(QStringLiteral("0 TRLR"));
    // Sends out the last piece, which is usually shorter than kFlushSize. It must come before the
    // lines below, as lost characters are found and write errors noticed while flushing.
    flush();
    m_exporter.m_lostCharacters = m_lostInOrder;
    m_exporter.m_exportedPersons = int(m_persons.size());
    m_exporter.m_exportedFamilies = int(m_families.size());
    m_exporter.m_exportedSources = int(m_sources.size());
    // Looked at once more after the trailer, so that a cancellation at any point makes run() fail
    // and exportFile throw the written text away.
    if (m_cancelled)
        return failWith(error, Message::make(GedcomExportKey::Table, GedcomExportKey::ErrorCancelled));
    if (m_writeFailed) {
        return failWith(error,
            Message::make(GedcomExportKey::Table, GedcomExportKey::ErrorCannotWrite, m_exporter.m_filePath)
                .withDetail(m_file.errorString()),
            lcGedcom());
    }
    return true;
}

// --- The exporter ---------------------------------------------------------------------------

namespace {

// A GEDZIP archive: the GEDCOM text as "gedcom.ged" and the media under the relative paths its FILE
// lines give. Made beside the target under a temporary name and renamed when complete.
bool writeGedzip(
    const QString &target, const QString &gedcomPath, const QHash<QString, QString> &media, QString *why)
{
    const QFileInfo info(target);
    // In the target's own folder, because rename() cannot move a file from one file system to
    // another.
    QTemporaryFile temporary(
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        *why = temporary.errorString();
        return false;
    }
    // Closed so that libzip can open it by name. The object still owns the file and deletes it
    // when it goes out of scope, which clears up after a failure; after the rename nothing is left
    // under that name.
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
    int openError = 0;
    // The temporary file already exists and is empty, hence ZIP_TRUNCATE: libzip is to start a new
    // archive and not to read an old one.
    zip_t *zip = zip_open(temporaryName.constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!zip) {
        // Without a zip handle there is nothing to ask for the error text, so it is made from the
        // code that zip_open gave back.
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        *why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    // Only registers a file. libzip reads it when the archive is closed, so the file on disk must
    // still be there at that time.
    const auto add = [zip](const QString &path, const QString &name) {
        zip_source_t *source = zip_source_file(zip, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return false;
        // Once added, the source belongs to the archive. When adding fails it still belongs to
        // this code and has to be freed here.
        if (zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            return false;
        }
        return true;
    };
    // Nothing more is added after the first failure, and the archive is then not closed either.
    bool added = add(gedcomPath, QStringLiteral("gedcom.ged"));
    for (auto medium = media.cbegin(); added && medium != media.cend(); ++medium)
        added = add(medium.key(), medium.value());
    // zip_close does the actual reading and writing, so an unreadable medium can show itself as
    // late as here. After a failure the handle is still open, and zip_discard releases it without
    // writing.
    if (!added || zip_close(zip) < 0) {
        *why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return false;
    }
    // rename() replaces the target in one step: a reader sees the old archive or the new one.
    if (std::rename(temporaryName.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

// A missing controller leaves the context null, which exportFile reports as an error instead of
// starting.
GedcomExporter::GedcomExporter(const QString &filePath, CoreDataPackageController *packageController)
    : m_filePath(filePath)
    , m_context(packageController ? packageController->managedObjectContext() : nullptr)
{
}

GedcomExporter::GedcomExporter(const QString &filePath, ManagedObjectContext *context)
    : m_filePath(filePath)
    , m_context(context)
{
}

GedcomExporter::~GedcomExporter() = default;

// Gives the encoding that will really be used. GEDCOM 7 is UTF-8 by definition whatever was asked
// for; in 5.5.1 a value not listed falls back to UTF-8.
GedcomEncoding GedcomExporter::effectiveEncoding(GedcomEncoding requested, Version version)
{
    if (version == Version::Gedcom70)
        return GedcomEncoding::Utf8;
    switch (requested) {
    case GedcomEncoding::Utf8:
    case GedcomEncoding::Utf16:
    case GedcomEncoding::Ascii:
    case GedcomEncoding::MacRoman:
    case GedcomEncoding::Windows1252:
        return requested;
    default:
        return GedcomEncoding::Utf8;
    }
}

// The words that the 5.5.1 CHAR line uses. They must agree with the bytes flush() writes, or a
// reader will decode the text with the wrong table.
QString GedcomExporter::charsetName(GedcomEncoding encoding)
{
    switch (encoding) {
    case GedcomEncoding::Utf16:
        return QStringLiteral("UNICODE");
    case GedcomEncoding::Ascii:
        return QStringLiteral("ASCII");
    case GedcomEncoding::MacRoman:
        return QStringLiteral("MACINTOSH");
    case GedcomEncoding::Windows1252:
        return QStringLiteral("ANSI");
    default:
        return QStringLiteral("UTF-8");
    }
}

// The leading underscore is not part of the address: "_MIDN" ends in "MIDN", while a name without
// one, such as "AFN", is appended whole.
QString GedcomExporter::extensionTagUri(const QString &tag)
{
    return QLatin1String(kExtensionUriBase) + QString(tag).remove(0, tag.startsWith(u'_') ? 1 : 0);
}

bool GedcomExporter::exportFile(Message *result)
{
    // Cleared so that an exporter used a second time does not report the characters of its first
    // run.
    m_lostCharacters.clear();
    if (!m_context)
        return failWith(
            result, Message::make(GedcomExportKey::Table, GedcomExportKey::ErrorNoDatabase), lcGedcom());
    // An archive gets its GEDCOM text from a file of its own, made in a folder for the export.
    const bool archive = m_mediaMode == MediaInArchive && m_version == Version::Gedcom70;
    // Declared before the file in it and thus destroyed after it. The folder and its contents
    // vanish when this method returns, so the archive has to be packed before then.
    QTemporaryDir stage;
    // Asked at the start, so that a large tree is not written in full just to fail when the
    // archive is made.
    if (archive && !QFileInfo(QFileInfo(m_filePath).absolutePath()).isWritable()) {
        return failWith(result,
            Message::make(GedcomExportKey::Table, GedcomExportKey::ErrorArchive, m_filePath), lcGedcom());
    }
    // For an archive this is the text inside the temporary folder, and the real target is not
    // touched until writeGedzip. Otherwise it is the target itself.
    QSaveFile file(archive ? stage.filePath(QStringLiteral("gedcom.ged")) : m_filePath);
    // Written under a temporary name beside the target and renamed when complete.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return failWith(result,
            Message::make(GedcomExportKey::Table, GedcomExportKey::ErrorCannotWrite, m_filePath)
                .withDetail(file.errorString()),
            lcGedcom());
    }
    if (m_progress) {
        m_progress->setHeadlineTextString(L(GedcomExportKey::Table, GedcomExportKey::ProgressHeadline));
        m_progress->setProgress(0);
    }
    // Has to live until the archive is packed, because the list of media files is kept in it.
    Writer writer(*this, file);
    // run() has already put the reason into result. Cancelling the write leaves a file that was at
    // the target before as it was.
    if (!writer.run(result)) {
        file.cancelWriting();
        return false;
    }
    // Until this succeeds the text has not appeared under its own name; a disk that filled up can
    // still make it fail.
    if (!file.commit()) {
        return failWith(result,
            Message::make(GedcomExportKey::Table, GedcomExportKey::ErrorCannotWrite, m_filePath)
                .withDetail(file.errorString()),
            lcGedcom());
    }
    QString why;
    // Comes after the commit, since gedcom.ged does not exist under that name before it.
    if (archive && !writeGedzip(m_filePath, file.fileName(), writer.m_copiedMedia, &why)) {
        return failWith(result,
            Message::make(GedcomExportKey::Table, GedcomExportKey::ErrorArchive, m_filePath).withDetail(why),
            lcGedcom());
    }
    // A success fills result too. Lost characters do not make the export fail; they change the
    // message, which then lists them.
    if (result) {
        *result = m_lostCharacters.isEmpty()
            ? Message::make(GedcomExportKey::Table, GedcomExportKey::Written, m_filePath)
            : Message::make(GedcomExportKey::Table, GedcomExportKey::WrittenWithLostCharacters, m_filePath,
                m_lostCharacters);
    }
    qCInfo(lcGedcom).noquote() << "GEDCOM export:" << m_exportedPersons << "persons written to" << m_filePath;
    return true;
}
