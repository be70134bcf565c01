/*
 * Writes the contents of a GEDCOM file into a ManagedObjectContext as persons, families, events,
 * places, sources and media. The file is either interpreted while it is read, with its persons
 * written batch by batch, or read whole and written afterwards. Both ways go through beginWriting,
 * startWriting, writeRecords, writePersons, writeFamilies and finishWriting in that order, and
 * they share the members that map the file's indexes and identifiers to the objects made. What
 * can't be decided at once waits in members: associates until the persons exist, and competing
 * unique identifiers until everything is written. A cancelled import still runs through the last
 * steps, since these remove what it made and end the bulk change.
 */
#include "KinweaveCore/Gedcom/GedcomImporter.h"

#include "KinweaveCore/Gedcom/GedcomEventTypes.h"
#include "KinweaveCore/Gedcom/GedcomExporter.h"
#include "KinweaveCore/Gedcom/GedcomInterpreter.h"
#include "KinweaveCore/Gedcom/GedcomIssue.h"
#include "KinweaveCore/Gedcom/GedcomLogging.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"
#include "KinweaveCore/Gedcom/GedcomUnparsableTag.h"
#include "KinweaveCore/Media/MediaKinds.h"

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/AssociateContainer.h"
#include "KinweaveCore/Model/Entities/AssociateRelation.h"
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
#include "KinweaveCore/Model/ModelConstants.h"
#include "KinweaveCore/Model/StringColumn.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"
#include "KinweaveCore/Support/Parallel.h"
#include "KinweaveCore/Support/Prefetch.h"
#include "KinweaveCore/Support/ProgressWindowProtocol.h"
#include "KinweaveCore/Support/SystemMemory.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <type_traits>
#include <vector>

namespace {

// The model's entity for the types of a kind. The return after the switch covers a value outside
// the enumeration and treats it as a person event.
const char *entityForKind(GedcomConclusionKind kind)
{
    switch (kind) {
    case GedcomConclusionKind::PersonEvent:
        return "ConclusionPersonEventType";
    case GedcomConclusionKind::FamilyEvent:
        return "ConclusionFamilyEventType";
    case GedcomConclusionKind::PersonFact:
        return "ConclusionPersonFactType";
    }
    return "ConclusionPersonEventType";
}

// Two places are the same when their four parts agree once trimmed and folded. The separator
// U+001F keeps the parts apart: place "Ab" with county "c" must not give the key of place "A" with
// county "bc".
QString placeKey(const QString &place, const QString &county, const QString &state, const QString &country)
{
    return StringColumn::foldedText(place.trimmed()) + QChar(0x1f)
        + StringColumn::foldedText(county.trimmed()) + QChar(0x1f) + StringColumn::foldedText(state.trimmed())
        + QChar(0x1f) + StringColumn::foldedText(country.trimmed());
}

// A record's unique identifier from GEDCOM: 32 hex digits, often with a 4-digit checksum, in
// any grouping by dashes and braces. Read digit by digit: files carry one on nearly every line
// that starts a record or an event.
QUuid uuidFromGedcom(QStringView uid)
{
    uchar bytes[16] = {};
    int digits = 0;
    for (const QChar c : uid.trimmed()) {
        // Skipped before counting, so "{" and dashes may stand anywhere without shifting the
        // digits that follow.
        if (c == u'-' || c == u'{' || c == u'}')
            continue;
        if (++digits > 36)
            return QUuid();
        if (digits > 32)
            continue; // the checksum
        const char16_t u = c.unicode();
        int value = -1;
        if (u >= '0' && u <= '9')
            value = u - '0';
        else if (u >= 'a' && u <= 'f')
            value = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            value = u - 'A' + 10;
        if (value < 0)
            return QUuid();
        // Odd digits fill the upper half of a byte and even ones the lower half. For a text
        // starting "A1", digit 1 puts 0xA0 into byte 0 and digit 2 adds 0x01, which makes 0xA1.
        bytes[(digits - 1) / 2] |= uchar(digits % 2 ? value << 4 : value);
    }
    // Only the bare 32 digits or 32 with a full 4-digit checksum are accepted; anything else gives
    // a null identifier, which applyUniqueIdentifier ignores.
    if (digits != 32 && digits != 36)
        return QUuid();
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes), 16));
}

// The text without blanks at either end. The interpreter hands on values trimmed already, so the
// text is nearly always itself, told by its two ends without a call.
inline QString trimmedText(const QString &text)
{
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return text;
    return text.trimmed();
}

// Kept out of line so that appendLine, which is inlined at each field, stays a mere test for
// emptiness. A value of blanks alone adds no line here either.
[[gnu::noinline]] void appendFilledLine(QStringList &lines, const char *labelKey, const QString &value)
{
    if (!QStringView(value).trimmed().isEmpty())
        lines.append(L(GedcomIssueKey::Table, labelKey) + QStringLiteral(": ") + trimmedText(value));
}

// One "Label: value" line of a note that keeps what an object has no field for; the label is a key of
// the GEDCOM table, since the note is the user's to read.
inline void appendLine(QStringList &lines, const char *labelKey, const QString &value)
{
    // Most of the fields are empty: told here, where the caller asks of every field, and the line
    // made apart.
    if (!value.isEmpty())
        appendFilledLine(lines, labelKey, value);
}

// Sets a text of an object the import has just made. An empty text, trimmed or not, leaves the
// attribute unset, as the setter would: nearly every optional field of a large file is empty, and
// the call is spared.
template<class Object>
void setTrimmed(Object *object, void (Object::*setter)(const QString &), const QString &text)
{
    // Tested before trimming, since this is the common case; the second test below catches a text
    // that consisted of blanks.
    if (text.isEmpty())
        return;
    const QString trimmed = trimmedText(text);
    if (!trimmed.isEmpty())
        (object->*setter)(trimmed);
}

// Asks for the lines of memory [p, p + size) to be brought into the cache, for reading soon.
inline void prefetchBytes(const void *p, size_t size)
{
    // Asks once for each 64 bytes: a block of 200 bytes takes four requests, at offsets 0, 64, 128
    // and 192. It affects speed only, not what is written.
    const auto *bytes = static_cast<const char *>(p);
    for (size_t offset = 0; offset < size; offset += 64)
        prefetchForRead(bytes + offset);
}

template<class T>
inline void prefetchList(const QList<T> &list)
{
    // Covers the elements themselves, not the texts or lists they point to in turn. constData()
    // also leaves a shared list undetached.
    if (!list.isEmpty())
        prefetchBytes(list.constData(), size_t(list.size()) * sizeof(T));
}

} // namespace

// Freeing the large structures of a big file takes a noticeable part of the import: it is
// done beside it by the shared workers while the import goes on (no thread is started for it), and
// waited for when the import returns.
struct GedcomImporter::Releases
{
    std::mutex mutex;
    std::condition_variable released;
    // Values handed over but not freed yet; read and changed under the mutex.
    int pending = 0;

    // The tasks hold a pointer to this object, so it must not go away before the last of them has
    // reported back.
    ~Releases()
    {
        std::unique_lock lock(mutex);
        released.wait(lock, [this] { return pending == 0; });
    }
    // Takes the value over when it is passed with std::move; the caller must not use its contents
    // afterwards. The destruction then runs on a worker instead of the importing thread.
    template<class T>
    void release(T &&value)
    {
        using Value = std::decay_t<T>;
        auto holder = std::make_shared<Value>(std::forward<T>(value));
        {
            // Counted before the task is handed over. Counted inside the task, a destructor
            // running in between would see zero and stop waiting too early.
            const std::lock_guard lock(mutex);
            ++pending;
        }
        Parallel::submit([this, holder = std::move(holder)]() mutable {
            holder.reset();
            // What was freed goes back to the shared heap, as when a thread ends: the objects made
            // next use it again.
            SystemMemory::releaseThreadCache();
            // Told under the lock: the waiting thread may end the import once it has it.
            const std::lock_guard lock(mutex);
            --pending;
            released.notify_all();
        });
    }
};

GedcomImporter::GedcomImporter(ManagedObjectContext *context)
    : m_context(context)
{
}

// Defined here because Releases is declared in the header but complete only in this file, and
// destroying the pointer to it needs the complete type.
GedcomImporter::~GedcomImporter() = default;

// Issues met while writing collect in m_writeIssues, apart from those of reading.
// settleUniqueIdentifiers relies on positions in this list, so nothing may be removed from it or
// put in front before that has run.
void GedcomImporter::addIssue(
    GedcomIssue::Kind kind, int line, const QString &tag, const char *key, const QStringList &arguments)
{
    GedcomIssue issue;
    issue.kind = kind;
    issue.line = line;
    issue.tag = tag;
    issue.key = QLatin1String(key);
    issue.arguments = arguments;
    m_writeIssues.append(issue);
}

void GedcomImporter::reportProgress(int done, int total)
{
    // A total of 0 would divide by zero, so nothing is reported then. With 25 of 200 records done,
    // the window gets 12.5.
    if (m_progress && total > 0)
        m_progress->setProgress(100.0 * done / total);
}

GedcomEncoding GedcomImporter::previouslyUsedCustomEncoding()
{
    return GedcomEncoding(quint64(
        UserDefaults::standardUserDefaults()->integerForKey(QLatin1String(previouslyUsedCustomEncodingKey))));
}

// The encoding used last time is only an offer for the question, so without a question the reader
// is not told of it either.
void GedcomImporter::prepareReader(GedcomReader &reader) const
{
    if (!m_askForEncoding)
        return;
    reader.setAskForCustomEncoding(m_askForEncoding);
    reader.setPreviouslyUsedEncoding(previouslyUsedCustomEncoding());
}

void GedcomImporter::rememberCustomEncoding(const GedcomReader &reader)
{
    // The user's answer is offered again for the next file that leaves the question open.
    if (reader.customEncodingChosen() != GedcomEncoding::None) {
        UserDefaults::standardUserDefaults()->setIntegerForKey(
            qint64(reader.customEncodingChosen()), QLatin1String(previouslyUsedCustomEncodingKey));
    }
}

// The file's own folder is remembered because copyMediaFile looks for media there. The choice of
// encoding is stored before the import starts, so it is kept even when the import fails, and the
// time covers reading and writing on success and failure alike.
bool GedcomImporter::importFileAtPath(const QString &path, Message *error)
{
    m_fileName = QFileInfo(path).fileName();
    m_gedcomFolder = QFileInfo(path).absolutePath();
    QElapsedTimer timer;
    timer.start();
    GedcomReader reader;
    prepareReader(reader);
    if (m_progress)
        m_progress->setProgress(-1);
    std::unique_ptr<GedcomRecordStream> stream = reader.openFile(path);
    rememberCustomEncoding(reader);
    const bool ok = importStream(std::move(stream), error);
    m_seconds = timer.nsecsElapsed() / 1e9;
    return ok;
}

// Data has no folder of its own, so this way sets only the name, which fail puts into the
// messages.
bool GedcomImporter::importData(const QByteArray &data, const QString &fileName, Message *error)
{
    m_fileName = fileName;
    QElapsedTimer timer;
    timer.start();
    GedcomReader reader;
    prepareReader(reader);
    std::unique_ptr<GedcomRecordStream> stream = reader.openData(data);
    rememberCustomEncoding(reader);
    const bool ok = importStream(std::move(stream), error);
    m_seconds = timer.nsecsElapsed() / 1e9;
    return ok;
}

bool GedcomImporter::fail(Message *error, const Message &message) const
{
    // The file's name goes in front of whatever detail there is: detail "disk full" for tree.ged
    // becomes "tree.ged: disk full", and no detail becomes "tree.ged".
    const Message logged = message.withDetail(
        message.detail().isEmpty() ? m_fileName : m_fileName + QStringLiteral(": ") + message.detail());
    // Cancelling is the user's own doing and is logged as information, not as a warning.
    if (message.key() == QLatin1String(GedcomIssueKey::ErrorCancelled))
        qCInfo(lcGedcom).noquote() << logged.logLine();
    else
        qCWarning(lcGedcom).noquote() << logged.logLine();
    return failWith(error, logged);
}

bool GedcomImporter::importStream(std::unique_ptr<GedcomRecordStream> stream, Message *error)
{
    m_anyDataImported = false;
    m_cancelled = false;
    m_eventsWithDateIssues.clear();
    m_eventsWithUnreadableDates.clear();
    // Sets a flag and nothing more. The loops over persons and families look at it between
    // records, so a record once begun is written to its end.
    const ProgressCancelGuard cancelGuard(m_progress, [this]() { m_cancelled = true; });
    const GedcomDocument &opened = stream->document();
    m_issues = opened.issues;
    if (!opened.isOk())
        return fail(error, opened.errorMessage());
    // A file that holds data and starts with its header is read record by record, its persons
    // written as they are read; any other is read whole (it has little to write, or its header's
    // place form would reach back).
    const auto &records = stream->records();
    const bool holdsData =
        std::any_of(records.begin(), records.end(), [](const GedcomRecordStream::Record &r) {
            return r.tagKey == GedcomTags::INDI || r.tagKey == GedcomTags::FAM || r.tagKey == GedcomTags::SOUR
                || GedcomTags::isNote(r.tagKey) || r.tagKey == GedcomTags::OBJE;
        });
    if (!holdsData || !GedcomInterpreter::canInterpretStream(*stream)) {
        GedcomLines lines;
        // Builds the lines of all records first, then takes the document with its header values
        // and issues, and joins the two. The stream is closed before the document is interpreted.
        stream->build(0, records.size(), lines);
        GedcomDocument document = stream->finish();
        document.records = std::move(lines.records);
        document.lineStores = std::move(lines.stores);
        stream.reset();
        return importDocument(std::move(document), error);
    }
    // Asked before beginWriting, so a refused import has changed nothing in the context.
    if (m_context->isReadOnly())
        return fail(error, Message::make(GedcomIssueKey::Table, GedcomIssueKey::ErrorReadOnly));
    // The four kinds counted here are those that report progress once written: persons, families,
    // sources and media. Repositories and note records are left out of both counts, so the
    // progress can reach 100.
    m_total = 0;
    size_t persons = 0, families = 0, sources = 0;
    for (const GedcomRecordStream::Record &r : records) {
        persons += r.tagKey == GedcomTags::INDI;
        families += r.tagKey == GedcomTags::FAM;
        sources += r.tagKey == GedcomTags::SOUR;
        m_total += r.tagKey == GedcomTags::INDI || r.tagKey == GedcomTags::FAM || r.tagKey == GedcomTags::SOUR
            || r.tagKey == GedcomTags::OBJE;
    }
    beginWriting();
    // Each person, family and source record becomes one object.
    m_context->expectInsertions({{Person::entityNameOfClass(), persons},
        {Family::entityNameOfClass(), families}, {Source::entityNameOfClass(), sources}});
    // The reader of the records writes them as they come.
    class Writer : public GedcomStreamReceiver
    {
    public:
        explicit Writer(GedcomImporter &importer)
            : m_importer(importer)
        {
        }
        // Called before the first persons arrive. startWriting has to come first because it sets
        // the counters that writeRecords continues from.
        void recordsRead(GedcomData &data) override
        {
            m_importer.startWriting(data);
            m_importer.writeRecords(data);
        }
        // Receives one batch of persons; first is the place of the batch's first person among all
        // persons of the file. Their counts are added up here because the persons leave the data
        // with the batch. writeRecords runs again before the persons, so that sources or media
        // that have joined the data since exist when a person names them. Returning false asks the
        // reader to stop.
        bool personsRead(GedcomData &data, std::vector<GedcomPerson> &persons, size_t first) override
        {
            m_importer.m_personCounts.add(data.handedOutPersonCounts);
            m_importer.writeRecords(data);
            m_importer.writePersons(data, persons, first);
            // Freed beside the import: the objects made next reuse the memory.
            m_importer.m_releases->release(std::move(persons));
            return !m_importer.m_cancelled;
        }

    private:
        GedcomImporter &m_importer;
    } writer(*this);
    // The writer's callbacks run inside this call, so by the time it returns the persons are
    // written, and data still holds the families and what the batches did not take along.
    GedcomData data = GedcomInterpreter().interpretStream(*stream, writer);
    stream.reset();
    m_issues = data.issues;
    findKeepableRecords();
    // The writing so far knew only the issues found on opening. Now that the full list is there,
    // the set of records with lines to keep is made anew and matched with the objects already
    // written; families add themselves in applyRecord.
    findKeptLinesRecordsWritten(data);
    m_counts = data.counts();
    m_counts.add(m_personCounts);
    writeFamilies(data);
    m_releases->release(std::move(data));
    return finishWriting(error);
}

// The way for a document read whole. Its issues are complete before any object is made, so
// startWriting sees all of them and applyRecord can note each affected record as it goes.
bool GedcomImporter::importDocument(GedcomDocument document, Message *error)
{
    m_issues = document.issues;
    if (!document.isOk())
        return fail(error, document.errorMessage());
    GedcomData data = GedcomInterpreter().interpret(document);
    // The line tree is not needed once interpreted.
    document = GedcomDocument();
    m_issues = data.issues;
    m_counts = data.counts();
    // An empty file and a read-only database are both refused ahead of beginWriting, so there is
    // no bulk change to undo.
    if (data.isEmpty())
        return fail(error, Message::make(GedcomIssueKey::Table, GedcomIssueKey::ErrorNoRecords));
    if (m_context->isReadOnly())
        return fail(error, Message::make(GedcomIssueKey::Table, GedcomIssueKey::ErrorReadOnly));
    m_total = int(data.persons.size() + data.families.size() + data.sources.size() + data.media.size());
    beginWriting();
    startWriting(data);
    writeRecords(data);
    writePersons(data, data.persons, 0);
    writeFamilies(data);
    m_releases->release(std::move(data));
    return finishWriting(error);
}

// Opens the import. finishWriting is its counterpart and must follow on every way out from here,
// since it ends the bulk change and gives the context its setting for change dates back.
void GedcomImporter::beginWriting()
{
    m_releases = std::make_unique<Releases>();
    m_changeDates = m_context->automaticChangeDates();
    // Switched off so that the dates applyRecord takes from the file stand; the previous setting
    // is kept for finishWriting.
    m_context->setAutomaticChangeDates(false);
    // The identifiers the database has, asked before the bulk change: the context keeps no
    // identifier index through one.
    m_uuidsInDatabase.clear();
    for (const EntityDescription *entity : m_context->model().concreteEntities()) {
        for (ManagedObject *object : m_context->objectsOfEntity(entity->name())) {
            // Takes an object only under its own entity, so that one also listed under a parent
            // entity isn't taken twice.
            if (object->entity() == entity)
                m_uuidsInDatabase.push_back(object->uniqueUuid());
        }
    }
    // settleUniqueIdentifiers searches this list by halving, which needs it sorted.
    std::sort(m_uuidsInDatabase.begin(), m_uuidsInDatabase.end());
    m_uidClaims.clear();
    m_writeIssues.clear();
    m_personCounts = GedcomCounts();
    auto *defaults = UserDefaults::standardUserDefaults();
    m_citationQuality.source =
        int(defaults->integerForKey(QLatin1String(ModelKeys::DefaultSourceRelationQualityKey)));
    m_citationQuality.information =
        int(defaults->integerForKey(QLatin1String(ModelKeys::DefaultSourceRelationInformationKey)));
    m_citationQuality.evidence =
        int(defaults->integerForKey(QLatin1String(ModelKeys::DefaultSourceRelationEvidenceKey)));
    // Whatever was unsaved before the import must survive a cancel. With 5 unsaved objects now,
    // m_firstCreated is 5, and writeFamilies deletes only from position 5 on.
    m_context->beginBulkChanges();
    m_firstCreated = m_context->unsavedObjects().size();
}

// The order matters: our own extension lines are read back first, as to-dos can bring unique
// identifiers too; the identifiers are settled next, while the positions in m_writeIssues still
// hold; only then do the two lists of issues become one.
bool GedcomImporter::finishWriting(Message *error)
{
    if (m_ownFile && !m_cancelled)
        applyOwnExtensions();
    settleUniqueIdentifiers();
    m_issues.append(m_writeIssues);
    m_writeIssues.clear();
    m_context->endBulkChanges();
    collectEventsWithDateIssues();
    m_context->setAutomaticChangeDates(m_changeDates);
    m_releases.reset(); // waits for what is freed beside
    // Reported only now, after the bulk change has ended and the setting is restored.
    // m_anyDataImported stays false in this case.
    if (m_cancelled)
        return fail(error, Message::make(GedcomIssueKey::Table, GedcomIssueKey::ErrorCancelled));
    m_anyDataImported = true;
    m_counts.issues = int(m_issues.size());
    if (m_saveWhileImporting) {
        if (CoreDataPackageController *package = m_context->coreDataPackageController()) {
            Message saveError;
            // The objects are in the context by now, so a failed save returns an error although
            // m_anyDataImported is true.
            if (!package->save(&saveError))
                return fail(error, saveError);
        }
    }
    if (m_analyzerAction)
        m_analyzerAction(this);
    return true;
}

// Runs on the user's choice after an import and does nothing for an action other than keeping the
// lines as notes. A record is passed over when it was not written, can't hold notes, has been
// deleted since, or when the issue kept no lines.
void GedcomImporter::resolveUnparsableTag(const GedcomUnparsableTag &tag, const QVariantMap &action)
{
    if (action.value(QStringLiteral("actionIdentifier")).toString()
        != QLatin1String(GedcomUnparsableTag::importAsNoteAction))
        return;
    // Each occurrence becomes a note of its record, holding the lines as the file wrote them.
    for (const GedcomIssue &issue : tag.issues()) {
        auto *notes = dynamic_cast<NoteContainer *>(m_recordsForKeptLines.value(issue.recordXref));
        if (!notes || issue.lines.isEmpty() || notes->isDeleted())
            continue;
        notes->createEmptyNoteWithoutPlaceholder()->setText(issue.lines);
    }
}

// Turns the events noted by writeEvent into entries with names for display. This waits until the
// writing is over because an owner's name and the type's name are read from finished objects.
void GedcomImporter::collectEventsWithDateIssues()
{
    m_eventsWithDateIssues.reserve(qsizetype(m_eventsWithUnreadableDates.size()));
    // The member is emptied as the loop takes it over, so a further import does not list these
    // events again.
    for (const auto &[event, line] : std::exchange(m_eventsWithUnreadableDates, {})) {
        GedcomDateIssue issue;
        issue.line = line;
        issue.date = event->date();
        if (const ConclusionType *type = event->conclusionType())
            issue.eventName = type->localizedTypeNameStringForDisplay();
        if (auto *personEvent = dynamic_cast<PersonEvent *>(event)) {
            if (Person *person = personEvent->person())
                issue.ownerName = person->fullName();
        } else if (auto *familyEvent = dynamic_cast<FamilyEvent *>(event)) {
            if (Family *family = familyEvent->family())
                issue.ownerName = family->objectDescription();
        }
        m_eventsWithDateIssues.append(issue);
    }
}

// Finds or makes the conclusion type of an event and remembers it by kind. The steps go from cheap
// to costly: the address of the identifier's text, then the identifier as a key, then the
// database, and last a new type.
ConclusionType *GedcomImporter::typeFor(const GedcomEvent &event)
{
    auto &known = m_types[int(event.kind)];
    // Nearly every event is of a standard kind: found by its identifier's text without making a key.
    if (event.customTypeName.isEmpty()) {
        // Compares addresses, not characters. This works because the texts of standard types come
        // from GedcomEventTypes::identifierText, which gives out one and the same text for each; a
        // text stored elsewhere simply misses and goes on to the lookup below.
        const QChar *text = event.typeIdentifier.constData();
        for (const TypeByText &byText : m_typesByText) {
            if (byText.text.constData() == text && byText.text.size() == event.typeIdentifier.size()
                && byText.kind == event.kind)
                return byText.type;
        }
        if (ConclusionType *type = known.value(event.typeIdentifier)) {
            rememberTypeByText(event, type);
            return type;
        }
    }
    // A custom name made of blanks alone does not count, and the event falls back to its type
    // identifier. The prefix keeps the two sorts of key apart: " Knighthood " is remembered as
    // "name:knighthood".
    const bool custom = !trimmedText(event.customTypeName).isEmpty();
    const QString key =
        custom ? QStringLiteral("name:") + event.customTypeName.trimmed().toLower() : event.typeIdentifier;
    if (ConclusionType *type = known.value(key))
        return type;
    const QString entity = QLatin1String(entityForKind(event.kind));
    ConclusionType *type = nullptr;
    if (custom) {
        // A type the database already shows under this name is taken, whatever its case, so
        // importing a second file does not add "knighthood" beside "Knighthood". The first match
        // wins.
        for (ConclusionType *t : m_context->allConclusionTypesWithEntityName(entity)) {
            if (t->localizedTypeNameStringForDisplay().compare(
                    event.customTypeName.trimmed(), Qt::CaseInsensitive)
                == 0) {
                type = t;
                break;
            }
        }
        if (!type) {
            if (event.kind == GedcomConclusionKind::FamilyEvent)
                type = m_context->addNewFamilyEventConclusion();
            else if (event.kind == GedcomConclusionKind::PersonFact)
                type = m_context->addNewPersonFactConclusion();
            else
                type = m_context->addNewPersonEventConclusion();
            type->setTypeName(event.customTypeName.trimmed());
            type->setGedcomTag(event.tag);
        }
    } else {
        type = m_context->findConclusionTypeForIdentifier(event.typeIdentifier);
        if (!type) {
            // A standard kind this database lacks: make it, named as the file's table names it.
            type = m_context->insertNew<ConclusionType>(entity);
            // A text of its own: the event's shares the table's, which is not the model's to keep.
            type->setIdentifier(QString(event.typeIdentifier.constData(), event.typeIdentifier.size()));
            type->setGedcomTag(event.tag);
            if (const GedcomEventType *standard = GedcomEventTypes::typeForIdentifier(event.typeIdentifier))
                type->setTypeName(QString::fromUtf8(standard->englishName));
            type->setNaturalSortingOrder(500);
        }
    }
    // Remembered under the key used above, so the search through the database happens once for
    // each name or identifier of a kind.
    known.insert(key, type);
    // Custom types stay out of the list by text: their events may share a generic identifier,
    // which would then lead to the wrong custom type.
    if (!custom)
        rememberTypeByText(event, type);
    return type;
}

void GedcomImporter::rememberTypeByText(const GedcomEvent &event, ConclusionType *type)
{
    // A file names few types; a text of its own on every event would only lengthen the search.
    constexpr size_t kMostTypes = 32;
    if (m_typesByText.size() < kMostTypes && !event.typeIdentifier.isEmpty())
        m_typesByText.push_back({event.typeIdentifier, event.kind, type});
}

// Gives the object for a place of the file, made at its first use; a place that nothing names is
// therefore not created. An index out of range, such as -1 for no place, gives null.
Place *GedcomImporter::placeFor(const GedcomData &data, int index)
{
    if (index < 0 || size_t(index) >= data.places.size())
        return nullptr;
    // Read record by record, the file's places grow as the persons come.
    if (m_places.size() < data.places.size())
        m_places.resize(data.places.size(), nullptr);
    if (Place *place = m_places[size_t(index)])
        return place;
    const GedcomPlace &source = data.places[size_t(index)];
    const QString key = placeKey(source.place, source.county, source.state, source.country);
    // Two entries of the file that differ only in case or outer blanks meet in one object here, as
    // does a place the database had before.
    Place *place = m_existingPlaces.value(key);
    if (!place) {
        place = m_context->createNewPlace();
        place->setPlace(source.place.trimmed());
        place->setCounty(source.county.trimmed());
        place->setState(source.state.trimmed());
        place->setCountry(source.country.trimmed());
        m_existingPlaces.insert(key, place);
        addNotes(place, source.notes, data);
        addCitations(place, source.citations, data);
    }
    // A known place keeps the coordinate it has and takes the file's only when it has none. Its
    // notes and citations, in contrast, are added just when the place is made.
    if (source.hasCoordinate() && !place->coordinate()) {
        Coordinate *c = place->createCoordinate();
        c->setLatitude(*source.latitude);
        c->setLongitude(*source.longitude);
    }
    m_places[size_t(index)] = place;
    return place;
}

void GedcomImporter::addNotes(
    NoteContainer *container, const QList<GedcomNoteLink> &notes, const GedcomData &data)
{
    for (const GedcomNoteLink &link : notes) {
        const QString text = noteText(link, data);
        if (trimmedText(text).isEmpty())
            continue;
        Note *note = container->createEmptyNoteWithoutPlaceholder();
        note->setText(text);
    }
}

// Resolves a link to a note: text written in place is returned as it is, and a reference leads to
// the note record's text. When the record is not found, the link's own text is used.
QString GedcomImporter::noteText(const GedcomNoteLink &link, const GedcomData &data)
{
    if (link.noteXref.isEmpty())
        return link.text;
    const int index = data.noteIndex.value(link.noteXref, -1);
    if (index < 0 || size_t(index) >= data.notes.size())
        return link.text;
    // Marks the note record as used, which keeps it out of reportUnusedNotes. The size is checked
    // separately because the list was measured in startWriting and the notes may have grown since.
    if (size_t(index) < m_notesUsed.size())
        m_notesUsed[size_t(index)] = true;
    return data.notes[size_t(index)].text;
}

// Must run after the last note has been added anywhere, as any link resolved later would come too
// late to mark its record.
void GedcomImporter::reportUnusedNotes(const GedcomData &data)
{
    for (size_t i = 0; i < data.notes.size() && i < m_notesUsed.size(); ++i) {
        if (m_notesUsed[i])
            continue;
        const GedcomNote &note = data.notes[i];
        GedcomIssue issue;
        issue.kind = GedcomIssue::Kind::NotTaken;
        issue.line = note.line;
        issue.tag = note.isShared ? GedcomTags::SNOTE.toString() : GedcomTags::NOTE.toString();
        issue.path = issue.tag;
        issue.recordXref = note.xref;
        issue.value = GedcomIssue::shortenedValue(note.text);
        // The text itself, so that what was left out can still be read and copied.
        issue.lines = note.text;
        // A text without a line break counts as one line, "a\nb" as two.
        issue.lineCount = int(note.text.count(QLatin1Char('\n'))) + 1;
        issue.key = QString::fromLatin1(GedcomIssueKey::NoteRecordNotReferenced);
        issue.arguments = {note.xref};
        m_writeIssues.append(issue);
    }
}

// Makes one relation between the source and the container for each citation. A citation whose
// source was not written is dropped, so the sources must exist before anything that cites them.
void GedcomImporter::addCitations(
    SourceContainer *container, const QList<GedcomCitation> &citations, const GedcomData &data)
{
    for (const GedcomCitation &citation : citations) {
        // A large file cites a source on nearly every event: found by its place where the reader
        // gave it.
        Source *source = madeSource(citation.sourceIndex);
        if (!source)
            source = m_sources.value(citation.sourceXref);
        if (!source)
            continue;
        // As the context makes new citations, with the defaults read once.
        auto *relation = m_context->insertNew<SourceRelation>();
        if (!relation)
            continue;
        // The user's default ratings come first and are replaced as a group when the file rates
        // the citation itself.
        relation->setQualitySource(m_citationQuality.source);
        relation->setQualityInformation(m_citationQuality.information);
        relation->setQualityEvidence(m_citationQuality.evidence);
        relation->setSource(source);
        relation->setSourceContainer(container);
        setTrimmed<SourceRelation>(relation, &SourceRelation::setPage, citation.page);
        if (citation.quality.isSet()) {
            relation->setQualitySource(citation.quality.source);
            relation->setQualityInformation(citation.quality.information);
            relation->setQualityEvidence(citation.quality.evidence);
        }
        // The relation has fields for the page and the ratings; the rest is gathered in a single
        // note, one line for each value that is filled.
        QStringList details;
        appendLine(details, "_GedcomImport_NoteLabel_Text", citation.text);
        appendLine(details, "_GedcomImport_NoteLabel_EntryDate", citation.dataDate);
        appendLine(details, "_GedcomImport_NoteLabel_Event", citation.eventType);
        appendLine(details, "_GedcomImport_NoteLabel_Role", citation.role);
        appendLine(details, "_GedcomImport_NoteLabel_Link", citation.webLink);
        if (!details.isEmpty())
            relation->createEmptyNoteWithoutPlaceholder()->setText(details.join(QLatin1Char('\n')));
        addNotes(relation, citation.notes, data);
        Q_UNUSED(data);
    }
}

void GedcomImporter::addMedia(MediaContainer *container, const QList<GedcomMediaLink> &links)
{
    // Primary media move to the front. The links A, B (primary), C become B, A, C; with B and C
    // both primary, the later one ends up first: C, B, A.
    QList<const GedcomMediaLink *> ordered;
    for (const GedcomMediaLink &link : links)
        (link.isPrimary ? ordered.prepend(&link) : ordered.append(&link));
    for (const GedcomMediaLink *link : std::as_const(ordered)) {
        // The cast holds because mediaFor makes BaseMedia objects only. An unknown reference gives
        // null and is skipped, as is a medium whose kind could not be taken.
        auto *media = static_cast<BaseMedia *>(m_media.value(link->mediaXref));
        if (media)
            container->addMedia(media);
    }
}

// Told by the record's class, not asked of each object: a large file has a record for every person.
template<class Record>
void GedcomImporter::applyRecord(Record *object, const GedcomRecord &record, const GedcomData &data)
{
    // Applies what the records have in common: privacy, identifier, notes, citations, media and
    // dates. Which of these a class can take is decided at compile time, so calling it for a new
    // class needs no change here as long as that class derives from the matching containers.
    static_assert(std::is_base_of_v<BaseObject, Record>);
    if (!object)
        return;
    // Only records with lines to keep are entered, which leaves the table small even for a large
    // file. resolveUnparsableTag and applyOwnExtensions find their objects in it.
    if (m_keepableXrefs.contains(record.xref))
        m_recordsForKeptLines.insert(record.xref, object);
    if (record.isPrivate)
        object->setIsPrivate(true);
    applyUniqueIdentifier(object, record.uid, record.line);
    if constexpr (std::is_base_of_v<NoteContainer, Record>)
        addNotes(object, record.notes, data);
    if constexpr (std::is_base_of_v<SourceContainer, Record>)
        addCitations(object, record.citations, data);
    if constexpr (std::is_base_of_v<MediaContainer, Record>)
        addMedia(object, record.media);
    // A date missing from the file leaves the object's own untouched.
    if (record.created.dateTime.isValid())
        object->setCreationDate(record.created.dateTime);
    if (record.changed.dateTime.isValid())
        object->setChangeDate(record.changed.dateTime);
}

// Sets the identifier at once and records a claim to it. The claim holds the current length of
// m_writeIssues, so a later message about a duplicate can be put where this object was written.
void GedcomImporter::applyUniqueIdentifier(ManagedObject *object, const QString &uid, int line)
{
    if (uid.isEmpty())
        return;
    const QUuid uuid = uuidFromGedcom(uid);
    if (uuid.isNull())
        return;
    // Kept for now; which line keeps an identifier two bring is settled once all are written.
    object->setUniqueUuid(uuid);
    m_uidClaims.push_back({uuid, line, int(m_writeIssues.size()), m_uidClaims.size(), object});
}

namespace {

// One line of a structure not taken, its CONT lines joined.
struct KeptLine
{
    int level = 0;
    QString tag;
    QString value;
    QString pointer;
};

// Takes apart the text of lines kept in an issue. "1 _LABL Cousins" gives level 1, tag "_LABL" and
// value "Cousins"; in "0 @T1@ _TODO" the second part is the record's identifier, so the tag is the
// third.
QList<KeptLine> parseKeptLines(const QString &lines)
{
    QList<KeptLine> result;
    for (const QString &text : lines.split(QLatin1Char('\n'))) {
        const QStringList parts = text.split(QLatin1Char(' '));
        if (parts.size() < 2)
            continue;
        KeptLine line;
        line.level = parts.at(0).toInt();
        qsizetype next = 1;
        if (parts.at(1).startsWith(QLatin1Char('@')) && parts.size() > 2)
            ++next; // a record's identifier
        line.tag = parts.at(next);
        // Joined again with the blank it was split at, which restores runs of several blanks
        // inside the value.
        line.value = parts.mid(next + 1).join(QLatin1Char(' '));
        // Continuation lines go into the line before them, whatever their level, so callers that
        // filter by level still get the full text.
        if (line.tag == GedcomTags::CONT.name() && !result.isEmpty()) {
            result.last().value += QLatin1Char('\n') + line.value;
            continue;
        }
        // "@T1@" becomes the pointer "T1" with an empty value, in the form the to-dos are keyed
        // by. A value starting "@@" is an escaped at sign and stays text.
        if (line.value.size() > 2 && line.value.startsWith(QLatin1Char('@'))
            && line.value.endsWith(QLatin1Char('@')) && !line.value.startsWith(QLatin1String("@@"))) {
            line.pointer = line.value.mid(1, line.value.size() - 2);
            line.value.clear();
        }
        result.append(line);
    }
    return result;
}

} // namespace

// Reads back the extension lines GedcomExporter writes. The interpreter reports them as lines not
// taken, so the issues are the input here. It runs when all records are written, because labels,
// bookmarks and to-dos attach to finished objects.
void GedcomImporter::applyOwnExtensions()
{
    // The to-do records first: records name them.
    QHash<QString, ToDo *> toDos;
    QHash<QString, Label *> labels;
    for (Label *label : m_context->allLabelsInContext())
        labels.insert(label->title(), label);
    QList<qsizetype> applied;
    for (qsizetype i = 0; i < m_issues.size(); ++i) {
        const GedcomIssue &issue = m_issues.at(i);
        // The bare tag as the path means a to-do record of its own. A to-do line inside another
        // record has a longer path and is handled in the second pass.
        if (issue.kind != GedcomIssue::Kind::NotTaken || issue.path != QLatin1String(GedcomOwnTags::ToDo))
            continue;
        ToDo *toDo = m_context->createNewToDo();
        if (!toDo)
            continue;
        for (const KeptLine &line : parseKeptLines(issue.lines)) {
            // The record's own line has level 0 and carries nothing to set.
            if (line.level != 1)
                continue;
            if (line.tag == GedcomTags::TITL.name())
                toDo->setTitle(line.value);
            else if (line.tag == GedcomTags::Vendor::DATE.name())
                toDo->setDueDate(line.value);
            else if (line.tag == GedcomTags::NOTE.name())
                toDo->setNote(line.value);
            else if (line.tag == QLatin1String(GedcomOwnTags::Status))
                toDo->setStatus(line.value.toInt());
            else if (line.tag == QLatin1String(GedcomOwnTags::Priority))
                toDo->setPriority(line.value.toInt());
            else if (line.tag == QLatin1String(GedcomOwnTags::Type))
                toDo->setType(line.value.toInt());
            else if (line.tag == GedcomTags::RESN.name())
                toDo->setIsPrivate(true);
            else if (GedcomTags::isUniqueId(gedcomTagKey(line.tag)))
                applyUniqueIdentifier(toDo, line.value, issue.line);
        }
        toDos.insert(issue.recordXref, toDo);
        applied.append(i);
    }
    for (qsizetype i = 0; i < m_issues.size(); ++i) {
        const GedcomIssue &issue = m_issues.at(i);
        // One dot in the path means a line directly below a record, such as "INDI._LABL". Deeper
        // lines are left among the issues.
        if (issue.kind != GedcomIssue::Kind::NotTaken || issue.path.count(QLatin1Char('.')) != 1)
            continue;
        auto *object = m_recordsForKeptLines.value(issue.recordXref);
        if (!object || object->isDeleted())
            continue;
        const QList<KeptLine> lines = parseKeptLines(issue.lines);
        if (lines.isEmpty())
            continue;
        const KeptLine &line = lines.first();
        if (line.tag == QLatin1String(GedcomOwnTags::Label)) {
            // Labels are matched by title with those the database has and those made earlier in
            // this loop. The colour in the file is used only for a new label; an existing one
            // keeps its own.
            Label *label = labels.value(line.value);
            if (!label) {
                label = m_context->insertNew<Label>();
                if (!label)
                    continue;
                label->setTitle(line.value);
                if (lines.size() > 1 && lines.at(1).tag == QLatin1String(GedcomOwnTags::Color))
                    label->setColorString(lines.at(1).value);
                labels.insert(line.value, label);
            }
            object->addLabel(label);
        } else if (line.tag == QLatin1String(GedcomOwnTags::Bookmark)) {
            object->setIsBookmarked(true);
        } else if (line.tag == QLatin1String(GedcomOwnTags::ToDo) && toDos.contains(line.pointer)) {
            // A reference to a to-do that was not read is not applied and stays listed as an
            // issue.
            toDos.value(line.pointer)->addObjectsToToDo({object});
        } else if (line.tag == QLatin1String(GedcomOwnTags::MiddleName) && dynamic_cast<Person *>(object)) {
            static_cast<Person *>(object)->setNameMiddle(line.value);
        } else if (line.tag == QLatin1String(GedcomOwnTags::MarriedName) && dynamic_cast<Person *>(object)) {
            static_cast<Person *>(object)->setMarriedName(line.value);
        } else {
            continue;
        }
        applied.append(i);
    }
    // What was read back is no issue.
    std::sort(applied.begin(), applied.end());
    // Removed from the back, so the remaining positions stay right. If the first pass applied
    // issue 5 and the second issue 2, the sorted list is 2, 5, and 5 goes before 2.
    for (auto it = applied.crbegin(); it != applied.crend(); ++it)
        m_issues.removeAt(*it);
}

void GedcomImporter::settleUniqueIdentifiers()
{
    // Sorted, equal identifiers stand together with the first line in the file first: it keeps the
    // identifier unless an object of the database has it already; the others get new ones.
    std::sort(m_uidClaims.begin(), m_uidClaims.end(), [](const UidClaim &a, const UidClaim &b) {
        return a.uuid < b.uuid || (a.uuid == b.uuid && a.line < b.line);
    });
    // These pointers lead into m_uidClaims, which must not grow or be sorted again until the loop
    // below is done.
    std::vector<const UidClaim *> refused;
    for (size_t i = 0; i < m_uidClaims.size();) {
        size_t end = i + 1;
        while (end < m_uidClaims.size() && m_uidClaims[end].uuid == m_uidClaims[i].uuid)
            ++end;
        const bool inDatabase =
            std::binary_search(m_uuidsInDatabase.begin(), m_uuidsInDatabase.end(), m_uidClaims[i].uuid);
        // Starting one further leaves the first claim out of the refused; with the identifier in
        // the database already, the first is refused as well.
        for (size_t k = inDatabase ? i : i + 1; k < end; ++k)
            refused.push_back(&m_uidClaims[k]);
        i = end;
    }
    // Each issue goes where the object was written among the import's issues: the later ones
    // first, so the places of the earlier stay.
    std::stable_sort(refused.begin(), refused.end(),
        [](const UidClaim *a, const UidClaim *b) { return a->issuePosition > b->issuePosition; });
    for (auto it = refused.begin(); it != refused.end();) {
        auto end = it;
        while (end != refused.end() && (*end)->issuePosition == (*it)->issuePosition)
            ++end;
        // Claims written at one place keep their order there.
        std::sort(it, end, [](const UidClaim *a, const UidClaim *b) { return a->order < b->order; });
        // Walked backwards because each insertion at the same position pushes the earlier ones
        // down: inserting claim 2 and then claim 1 at position 4 leaves claim 1 at 4 and claim 2
        // at 5.
        for (auto claim = std::make_reverse_iterator(end); claim != std::make_reverse_iterator(it); ++claim) {
            (*claim)->object->setUniqueUuid(QUuid::createUuid());
            GedcomIssue issue;
            issue.kind = GedcomIssue::Kind::Repaired;
            issue.line = (*claim)->line;
            issue.tag = GedcomTags::Vendor::UID.toString();
            issue.key = QLatin1String(GedcomIssueKey::DuplicateUniqueId);
            issue.arguments = {(*claim)->uuid.toString(QUuid::WithoutBraces).toUpper()};
            m_writeIssues.insert((*claim)->issuePosition, issue);
        }
        it = end;
    }
    m_uidClaims = {};
    m_uuidsInDatabase = {};
}

// Writes one event of a person or family; facts take a shorter way of their own in writePersons.
// Values are sorted into fields of the event first, and what is left over goes into a note.
void GedcomImporter::writeEvent(Event *event, const GedcomEvent &source, const GedcomData &data)
{
    if (!event)
        return;
    applyUniqueIdentifier(event, source.uid, source.line);
    event->setConclusionType(typeFor(source));
    // A date that is a phrase alone (GEDCOM 7) is the phrase; this program writes the text as the
    // user typed it as the phrase of the date that stands for it.
    const QString phrase = trimmedText(source.details().datePhrase);
    // With no date and the phrase "after the harvest", the phrase becomes the date. With "1 JAN
    // 1900" and the phrase "New Year" from another program, the date stays and the phrase goes
    // into the note below. In a file of our own the phrase wins in both cases.
    const bool phraseIsDate = !phrase.isEmpty() && (m_ownFile || trimmedText(source.date).isEmpty());
    const QString date = phraseIsDate ? phrase : trimmedText(source.date);
    // The date read beforehand belongs to the exact text in source.date. It is passed along only
    // if neither trimming nor a phrase has changed that text.
    if (!phraseIsDate && date == source.date)
        event->setDate(date, source.dateRead); // read on the workers, not again for the caches
    else
        event->setDate(date);
    // Only noted here; collectEventsWithDateIssues looks up the names once the objects are
    // complete.
    if (source.dateUnreadable)
        m_eventsWithUnreadableDates.emplace_back(event, source.line);
    const GedcomEventDetails &details = source.details();
    QString description = source.description();
    QStringList lds;
    appendLine(lds, "_GedcomImport_NoteLabel_Temple", details.templeCode);
    appendLine(lds, "_GedcomImport_NoteLabel_Status", details.ldsStatus);
    appendLine(lds, "_GedcomImport_NoteLabel_StatusDate", details.ldsStatusDate);
    if (!details.adoptedBy.isEmpty()) {
        const QString by = details.adoptedBy.toUpper();
        // The three known codes are shown in the user's language; any other text is kept as the
        // file wrote it.
        appendLine(lds, "_GedcomImport_NoteLabel_AdoptedBy",
            by == GedcomTags::HUSB.name()         ? L(GedcomIssueKey::Table, "_GedcomImport_AdoptedByHusband")
                : by == GedcomTags::WIFE.name()   ? L(GedcomIssueKey::Table, "_GedcomImport_AdoptedByWife")
                : by == GedcomTags::adoptedByBoth ? L(GedcomIssueKey::Table, "_GedcomImport_AdoptedByBoth")
                                                  : details.adoptedBy);
    }
    // There is one description field, so these lines are appended to the text with "; ", or stand
    // alone when there is none.
    if (!lds.isEmpty())
        description = description.isEmpty()
            ? lds.join(QStringLiteral("; "))
            : description + QStringLiteral("; ") + lds.join(QStringLiteral("; "));
    setTrimmed(event, &Event::setUserDescription, description);
    setTrimmed(event, &Event::setAddress, details.address.fullText());
    setTrimmed(event, &Event::setAgency, details.agency);
    setTrimmed(event, &Event::setCause, details.cause);
    event->setAssignedPlace(placeFor(data, source.placeIndex));
    if (source.isPrivate)
        event->setIsPrivate(true);
    // What the event keeps no field for is kept as a note, so nothing is lost.
    QStringList extra;
    appendLine(extra, "_GedcomImport_NoteLabel_Age", details.age.isEmpty() ? details.agePhrase : details.age);
    appendLine(extra, "_GedcomImport_NoteLabel_AgeOfHusband", details.husbandAge);
    appendLine(extra, "_GedcomImport_NoteLabel_AgeOfWife", details.wifeAge);
    appendLine(extra, "_GedcomImport_NoteLabel_Religion", details.religion);
    appendLine(extra, "_GedcomImport_NoteLabel_Time", details.time);
    // Left out when the phrase already serves as the date, so it is not stored twice.
    if (!phraseIsDate)
        appendLine(extra, "_GedcomImport_NoteLabel_DatePhrase", details.datePhrase);
    if (!extra.isEmpty())
        event->createEmptyNoteWithoutPlaceholder()->setText(extra.join(QLatin1Char('\n')));
    addNotes(event, source.notes, data);
    addCitations(event, source.citations, data);
    addMedia(event, source.media);
}

// The setting is in megabytes, so 50 allows 52,428,800 bytes. hasKey tells a stored 0 from no
// setting at all; a negative number counts as 0, which lets only empty files through the size
// test.
qint64 GedcomImporter::mediaSizeLimitBytes()
{
    const UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(mediaSizeLimitKey);
    const qint64 megabytes =
        defaults->hasKey(key) ? defaults->integerForKey(key) : defaultMediaSizeLimitMegabytes;
    return std::max<qint64>(megabytes, 0) * 1024 * 1024;
}

namespace {
// Whether path, links resolved, lies in one of the folders (given resolved).
bool liesInOneOf(const QString &path, const QStringList &folders)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // The resolved path is empty when the file does not exist, and then it lies in no folder.
    if (resolved.isEmpty())
        return false;
    return std::any_of(folders.begin(), folders.end(), [&resolved](const QString &folder) {
        // The slash ends the folder's name: "/data/tree" covers "/data/tree/a.jpg" but not
        // "/data/tree2/a.jpg".
        return resolved.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    });
}

MediaKinds::Kind claimedKind(GedcomMediaKind kind)
{
    switch (kind) {
    case GedcomMediaKind::Picture:
        return MediaKinds::Kind::Picture;
    case GedcomMediaKind::PDF:
        return MediaKinds::Kind::PDF;
    case GedcomMediaKind::Video:
        return MediaKinds::Kind::Video;
    case GedcomMediaKind::Audio:
        return MediaKinds::Kind::Audio;
    default:
        return MediaKinds::Kind::None;
    }
}
} // namespace

// Copies a medium into the package's media folder and returns the name of the copy, or an empty
// text if none was made. When copying is switched off, the database has no package or the path is
// empty, it returns without an issue; once the search has begun, finding nothing usable is
// reported.
QString GedcomImporter::copyMediaFile(const GedcomMediaFile &file, GedcomMediaKind kind, int line)
{
    CoreDataPackageController *package = m_context->coreDataPackageController();
    if (!m_importMedia || !package || file.path.isEmpty())
        return QString();
    // The user is asked once, at the first file, whether media are copied at all.
    if (m_askToCopyMedia) {
        // The answer replaces m_importMedia for the rest of the import and the question is
        // dropped, so a "no" ends each later call at the first test.
        m_importMedia = m_askToCopyMedia();
        m_askToCopyMedia = nullptr;
        if (!m_importMedia)
            return QString();
    }
    const QString mediaFolder = package->mediaFolderPath();
    if (mediaFolder.isEmpty())
        return QString();
    // A GEDCOM file names any path: only files in its own folder and the folders the user chose are
    // copied (a copied file leaves with every shared or published tree).
    QStringList allowed;
    for (const QString &folder : {m_mediaFolder, m_gedcomFolder}) {
        const QString resolved = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        if (!resolved.isEmpty())
            allowed.append(resolved);
    }
    const QString name = QFileInfo(file.path).fileName();
    // Candidates in the order they are tried. For "photos/a.jpg" these are photos/a.jpg and a.jpg
    // in the chosen media folder, then the same two in the GEDCOM file's folder. An absolute path
    // is tried first as it stands, then by its bare name in both folders.
    QStringList candidates;
    for (const QString &folder : std::as_const(allowed)) {
        if (!QFileInfo(file.path).isAbsolute())
            candidates << QDir(folder).filePath(file.path);
        candidates << QDir(folder).filePath(name);
    }
    if (QFileInfo(file.path).isAbsolute())
        candidates.prepend(file.path);
    const MediaKinds::Kind expected = claimedKind(kind);
    const qint64 limit = mediaSizeLimitBytes();
    // Holds the reason for the issue if no candidate succeeds. A missing candidate does not change
    // it, so a file found but too large is reported as such even if the next place has none; among
    // several refusals the last one counts.
    const char *refusal = GedcomIssueKey::MediaFileMissing;
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (!info.isFile() || !info.isReadable())
            continue;
        if (!liesInOneOf(candidate, allowed)) {
            refusal = GedcomIssueKey::MediaFileOutsideFolders;
            continue;
        }
        if (info.size() > limit) {
            refusal = GedcomIssueKey::MediaFileTooLarge;
            continue;
        }
        if (!MediaKinds::fileIsOfKind(candidate, expected)) {
            refusal = GedcomIssueKey::MediaFileNotOfKind;
            continue;
        }
        // The copy gets a name of its own; the original name only supplies the extension.
        const QString suffix =
            info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix().toLower();
        // A fresh identifier as the name keeps two files called portrait.jpg from colliding in the
        // folder, where QFile::copy would refuse to overwrite the first.
        const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
        QDir().mkpath(mediaFolder);
        if (QFile::copy(info.canonicalFilePath(), QDir(mediaFolder).filePath(identifier)))
            return identifier;
    }
    addIssue(GedcomIssue::Kind::NotTaken, line, GedcomTags::FILE.toString(), refusal, {file.path});
    return QString();
}

// Makes the object for a media record, or returns null with an issue when its kind has no entity.
// A file that can't be copied does not prevent the object: it still carries the title, notes and
// other details.
ManagedObject *GedcomImporter::mediaFor(const GedcomMedia &media, const GedcomData &data)
{
    const char *entity = nullptr;
    switch (media.kind()) {
    case GedcomMediaKind::Picture:
        entity = "MediaPicture";
        break;
    case GedcomMediaKind::PDF:
        entity = "MediaPDF";
        break;
    case GedcomMediaKind::URL:
        entity = "MediaURL";
        break;
    case GedcomMediaKind::Video:
        entity = "MediaVideo";
        break;
    case GedcomMediaKind::Audio:
        entity = "MediaAudio";
        break;
    case GedcomMediaKind::Other:
        break;
    }
    if (!entity) {
        addIssue(GedcomIssue::Kind::NotTaken, media.line, GedcomTags::OBJE.toString(),
            GedcomIssueKey::MediaKindUnknown, {media.files.isEmpty() ? QString() : media.files.first().path});
        return nullptr;
    }
    auto *object = m_context->insertNew<BaseMedia>(QLatin1String(entity));
    object->setTitle(media.title.trimmed());
    if (!media.files.isEmpty()) {
        // An object holds one file, so the first of the record is taken.
        const GedcomMediaFile &file = media.files.first();
        if (media.kind() == GedcomMediaKind::URL) {
            object->setAttributeValue(QStringLiteral("url"), file.path);
        } else {
            const QString identifier = copyMediaFile(file, media.kind(), media.line);
            if (!identifier.isEmpty()) {
                object->setFileIdentifier(identifier);
                if (media.kind() == GedcomMediaKind::Picture)
                    object->setAttributeValue(QStringLiteral("pictureFileIdentifier"), identifier);
            }
        }
    }
    applyRecord(object, media, data);
    return object;
}

// Links the interpreter checked name the person by index; others by identifier.
Person *GedcomImporter::personFor(const GedcomData &data, int index, const QString &xref) const
{
    // An unknown identifier leaves the index at -1, which the test below turns into null. A slot
    // can also be null when a cancel stopped the writing before that person.
    if (index < 0 && !xref.isEmpty())
        index = data.personIndex.value(xref, -1);
    return index >= 0 && size_t(index) < m_persons.size() ? m_persons[size_t(index)] : nullptr;
}

// The other person is looked up by identifier and must have been written already, which is why
// associates of persons wait in m_pendingAssociates. An associate who isn't in the file is
// dropped.
void GedcomImporter::addAssociate(
    AssociateContainer *holder, const GedcomAssociate &associate, const GedcomData &data)
{
    Person *other = personFor(data, -1, associate.personXref);
    if (!other)
        return;
    const int type = GedcomTags::associateTypeForRole(associate.role, associate.relation);
    holder->createNewAssociateRelationToPerson(other, type);
    // The relation has no notes or citations of its own, nor a text for a kind it does not know:
    // they go to the object that holds it.
    const bool keepRelationText = type == 0 && !associate.relation.trimmed().isEmpty();
    if (!associate.notes.isEmpty() || keepRelationText) {
        // The note names the other person first, since on the holder it would not be clear
        // otherwise whom the text concerns.
        QStringList lines;
        appendLine(lines, "_GedcomImport_NoteLabel_Associate", other->fullName());
        if (keepRelationText)
            appendLine(lines, "_GedcomImport_NoteLabel_Relation", associate.relation);
        for (const GedcomNoteLink &note : associate.notes) {
            const QString text = noteText(note, data);
            if (!text.trimmed().isEmpty())
                lines.append(text);
        }
        holder->createEmptyNoteWithoutPlaceholder()->setText(lines.join(QLatin1Char('\n')));
    }
    addCitations(holder, associate.citations, data);
}

// Called once by startWriting and again after reading record by record, when the list of issues is
// complete. The second call starts over, so the objects have to be matched again afterwards.
void GedcomImporter::findKeepableRecords()
{
    // The records whose lost lines the user may keep as notes afterwards.
    m_keepableXrefs.clear();
    m_recordsForKeptLines.clear();
    for (const GedcomIssue &issue : std::as_const(m_issues)) {
        if (issue.kind == GedcomIssue::Kind::NotTaken && !issue.recordXref.isEmpty()
            && !issue.lines.isEmpty())
            m_keepableXrefs.insert(issue.recordXref);
    }
}

void GedcomImporter::findKeptLinesRecordsWritten(const GedcomData &data)
{
    // Read record by record, the issues are known once every person is written: the records
    // written so far are found again; the families are written after.
    for (const QString &xref : std::as_const(m_keepableXrefs)) {
        // An identifier belongs to a person, a source or a medium; they are tried in this order
        // until one is found.
        const int person = data.personIndex.value(xref, -1);
        BaseObject *object = nullptr;
        if (person >= 0 && size_t(person) < m_persons.size())
            object = m_persons[size_t(person)];
        if (!object)
            object = m_sources.value(xref);
        if (!object)
            object = dynamic_cast<BaseObject *>(m_media.value(xref));
        if (object)
            m_recordsForKeptLines.insert(xref, object);
    }
}

void GedcomImporter::startWriting(const GedcomData &data)
{
    // Set before anything is written, because writeEvent reads phrases differently for a file of
    // our own and finishWriting looks for the extension lines only then.
    m_ownFile =
        data.header.sourceSystem.compare(QLatin1String(GedcomOwnTags::System), Qt::CaseInsensitive) == 0;
    findKeepableRecords();
    // Done ahead of the first event, so that typeFor finds the standard types in the database
    // instead of making its own.
    ConclusionType::addOrUpdateStandardConclusionTypes(m_context, false);
    // Enters the places the database has, under the key placeFor uses, so that the import joins
    // them instead of doubling them.
    for (ManagedObject *o : m_context->objectsOfEntity(QStringLiteral("Place"))) {
        auto *p = static_cast<Place *>(o);
        m_existingPlaces.insert(placeKey(p->place(), p->county(), p->state(), p->country()), p);
    }
    m_notesUsed.assign(data.notes.size(), false);
    m_done = 0;
    m_writtenRepositories = 0;
    m_writtenSources = 0;
    m_sourcesByIndex.clear();
    m_writtenMedia = 0;
}

// Writes the records that persons and families refer to. It can be called repeatedly with the same
// growing data: the counters in the members remember how far each list is written, and a call with
// nothing new does nothing.
void GedcomImporter::writeRecords(const GedcomData &data)
{
    // Repositories and sources first: everything else cites them.
    for (; m_writtenRepositories < data.repositories.size(); ++m_writtenRepositories) {
        const GedcomRepository &r = data.repositories[m_writtenRepositories];
        SourceRepository *repository = m_context->createNewSourceRepository();
        repository->setName(r.name.trimmed());
        if (r.isPrivate)
            repository->setIsPrivate(true);
        m_repositories.insert(r.xref, repository);
    }
    // Where this call's new sources begin; the last loop returns to them.
    const size_t firstSource = m_writtenSources;
    for (; m_writtenSources < data.sources.size(); ++m_writtenSources) {
        const GedcomSource &s = data.sources[m_writtenSources];
        Source *source = m_context->createNewSource();
        source->setTitle(s.title.trimmed());
        source->setAuthor(s.author.trimmed());
        source->setPublication(s.publication.trimmed());
        source->setAbbreviation(s.abbreviation.trimmed());
        source->setText(s.text);
        source->setDate(s.date.trimmed());
        source->setPlace(s.place.trimmed());
        source->setAgency(s.agency.trimmed());
        // The source has room for one number with its type. The first reference number is
        // preferred, and the call number of the repository is used only when there is none.
        if (!s.referenceNumbers.isEmpty()) {
            source->setReferenceNumber(s.referenceNumbers.first().number);
            source->setReferenceType(s.referenceNumbers.first().type);
        } else if (!s.callNumber.isEmpty()) {
            source->setReferenceNumber(s.callNumber);
            source->setReferenceType(s.callNumberMedium);
        }
        source->setSourceRepository(m_repositories.value(s.repositoryXref));
        m_sources.insert(s.xref, source);
        // Appended in the file's order, so that a citation's sourceIndex leads straight to its
        // source.
        m_sourcesByIndex.push_back(source);
    }
    for (; m_writtenMedia < data.media.size(); ++m_writtenMedia) {
        const GedcomMedia &m = data.media[m_writtenMedia];
        if (ManagedObject *media = mediaFor(m, data))
            m_media.insert(m.xref, media);
        // Reported whether or not an object was made, since embedded data is not read in either
        // case.
        if (m.hadEmbeddedData)
            addIssue(GedcomIssue::Kind::NotTaken, m.line, GedcomTags::BLOB.toString(),
                GedcomIssueKey::EmbeddedMediaNotTaken, {});
        reportProgress(++m_done, m_total);
    }
    // Sources may carry notes, media and citations of their own once all exist.
    for (size_t i = firstSource; i < m_writtenSources; ++i) {
        const GedcomSource &s = data.sources[i];
        applyRecord(m_sources.value(s.xref), s, data);
        reportProgress(++m_done, m_total);
    }
}

void GedcomImporter::prefetchPerson(const GedcomPerson &person) const
{
    prefetchBytes(&person, sizeof(GedcomPerson));
    prefetchList(person.events);
    prefetchList(person.facts);
}

// Follows the person's lists to the places, sources and texts they name. It reads those lists
// itself, so it pays off only after prefetchPerson has asked for them some persons earlier.
void GedcomImporter::prefetchTargets(const GedcomPerson &person) const
{
    const auto citations = [this](const QList<GedcomCitation> &list) {
        prefetchList(list);
        for (const GedcomCitation &citation : list) {
            if (const Source *source = madeSource(citation.sourceIndex))
                prefetchForRead(source);
        }
    };
    const auto events = [&](const QList<GedcomEvent> &list) {
        for (const GedcomEvent &event : list) {
            if (const Place *place = madePlace(event.placeIndex))
                prefetchForRead(place);
            if (!event.date.isEmpty())
                prefetchForRead(event.date.constData());
            citations(event.citations);
            prefetchList(event.notes);
        }
    };
    events(person.events);
    events(person.facts);
    citations(person.citations);
    prefetchList(person.notes);
    prefetchList(person.familiesAsChild);
    if (!person.name.given.isEmpty())
        prefetchForRead(person.name.given.constData());
    if (!person.name.surname.isEmpty())
        prefetchForRead(person.name.surname.constData());
    if (!person.xref.isEmpty())
        prefetchForRead(person.xref.constData());
}

// Writes a batch whose first person has the number first in the file. With first 200 and 100
// persons, m_persons grows to 300 and persons[5] is entered at 205, the index by which families
// name that person.
void GedcomImporter::writePersons(const GedcomData &data, std::vector<GedcomPerson> &persons, size_t first)
{
    if (m_persons.size() < first + persons.size())
        m_persons.resize(first + persons.size(), nullptr);
    // The persons were made on other threads and the places and sources they name lie all over
    // the memory: asked for a few persons ahead, the waits for them overlap the writing of the
    // persons before.
    constexpr size_t kPersonsAhead = 8;
    constexpr size_t kTargetsAhead = 4;
    // The loop asks for person k + 8 and for the targets of person k + 4. Persons 0 to 7 are asked
    // for here, and the targets of the first four are fetched as they are needed.
    for (size_t k = 0; k < std::min(kPersonsAhead, persons.size()); ++k)
        prefetchPerson(persons[k]);
    for (size_t k = 0; k < persons.size(); ++k) {
        if (m_cancelled)
            break;
        if (k + kPersonsAhead < persons.size())
            prefetchPerson(persons[k + kPersonsAhead]);
        if (k + kTargetsAhead < persons.size())
            prefetchTargets(persons[k + kTargetsAhead]);
        // Read through a const view: a list that is iterated as mutable is detached, and an empty
        // one is given storage of its own.
        const GedcomPerson &p = persons[k];
        Person *person = m_context->createNewPerson();
        // Entered before the person's details, so personFor can find this person from now on.
        m_persons[first + k] = person;
        person->setFirstName(trimmedText(p.name.given));
        person->setLastName(trimmedText(p.name.fullSurname()));
        setTrimmed(person, &Person::setNamePrefix, p.name.prefix);
        setTrimmed(person, &Person::setNameSuffix, p.name.suffix);
        person->setGender(p.gender);
        if (!p.xref.startsWith(QLatin1Char('#')))
            person->setGedcomID(p.xref);
        if (const QString number = p.referenceNumber(); !number.isEmpty())
            person->setReferenceNumberID(number);
        if (!p.ancestralFileNumber.isEmpty())
            person->setAncestralFileNumberID(p.ancestralFileNumber);
        // An ancestral file number given by its own tag goes first; the external identifiers are
        // searched only when there is none.
        if (p.ancestralFileNumber.isEmpty()) {
            // This program writes the number to GEDCOM 7 as an external identifier.
            for (const GedcomReferenceNumber &id : p.externalIds) {
                if (id.type == GedcomExporter::extensionTagUri(QStringLiteral("AFN")))
                    person->setAncestralFileNumberID(id.number);
            }
        }
        if (!p.familySearchId.isEmpty())
            person->setFamilySearchID(p.familySearchId);
        addNotes(person, p.name.notes, data);
        addCitations(person, p.name.citations, data);
        for (const GedcomName &n : p.additionalNames) {
            AdditionalName *name = person->addAdditionName();
            // A negative type, for a name without a known one, becomes 0. Notes and citations of
            // an additional name go to the person below.
            name->setType(std::max(0, n.additionalNameType));
            name->setFirstName(trimmedText(n.given));
            name->setLastName(trimmedText(n.fullSurname()));
            name->setNamePrefix(trimmedText(n.prefix));
            name->setNameSuffix(trimmedText(n.suffix));
            addNotes(person, n.notes, data);
            addCitations(person, n.citations, data);
        }
        for (const GedcomEvent &e : p.events)
            writeEvent(person->createNewPersonEvent(), e, data);
        // A fact is written apart from events because it has a value but no fields for date, place
        // or address; these become lines of its note.
        for (const GedcomEvent &f : p.facts) {
            PersonFact *fact = person->createNewPersonFact();
            fact->setConclusionType(typeFor(f));
            fact->setValue(trimmedText(f.value));
            // A fact keeps only its value; what else the file says of it is kept as a note.
            QStringList details;
            const GedcomEventDetails &d = f.details();
            // A TYPE that repeats the fact's own tag ("IDNO" on IDNO) says nothing.
            if (!d.descriptor.isEmpty() && d.descriptor.compare(f.tag, Qt::CaseInsensitive) != 0)
                appendLine(details, "_GedcomImport_NoteLabel_Type", d.descriptor);
            appendLine(details, "_GedcomImport_NoteLabel_Date", f.date);
            if (const GedcomPlace *place = data.place(f.placeIndex))
                appendLine(details, "_GedcomImport_NoteLabel_Place", place->text);
            appendLine(details, "_GedcomImport_NoteLabel_Address", d.address.fullText());
            appendLine(details, "_GedcomImport_NoteLabel_Agency", d.agency);
            appendLine(details, "_GedcomImport_NoteLabel_Cause", d.cause);
            appendLine(details, "_GedcomImport_NoteLabel_Age", d.age.isEmpty() ? d.agePhrase : d.age);
            if (!details.isEmpty())
                fact->createEmptyNoteWithoutPlaceholder()->setText(details.join(QLatin1Char('\n')));
            addNotes(fact, f.notes, data);
            addCitations(fact, f.citations, data);
            addMedia(fact, f.media);
        }
        for (const GedcomFamilyLink &link : p.familiesAsChild)
            addNotes(person, link.notes, data);
        applyRecord(person, p, data);
        // Associates once every person exists; those named on an event belong to its person.
        GedcomPerson &taken = persons[k];
        // Moved out because the batch is freed once written, while the associates are needed until
        // writeFamilies. Each is stored with its person's index in the file, not the position in
        // the batch.
        if (!p.associates.isEmpty()) {
            for (GedcomAssociate &a : taken.associates)
                m_pendingAssociates.emplace_back(first + k, std::move(a));
        }
        for (qsizetype i = 0; i < p.events.size(); ++i) {
            // Asked through the const view first: the access by taken.events[i] may detach the
            // list and copy it, which is spared for events without associates.
            if (p.events.at(i).associates.isEmpty())
                continue;
            for (GedcomAssociate &a : taken.events[i].associates)
                m_pendingAssociates.emplace_back(first + k, std::move(a));
        }
        reportProgress(++m_done, m_total);
    }
}

// The last writing step. It adds the waiting associates, then the families, and ends by either
// reporting unused notes or removing what a cancelled import made.
void GedcomImporter::writeFamilies(const GedcomData &data)
{
    for (const auto &[index, associate] : m_pendingAssociates) {
        // Null for a person a cancel kept from being written.
        if (Person *person = m_persons[index])
            addAssociate(person, associate, data);
    }
    m_pendingAssociates = {};
    // As with the persons: the families' partners and children lie all over the memory.
    constexpr size_t kFamiliesAhead = 8;
    constexpr size_t kTargetsAhead = 4;
    const auto prefetchFamily = [](const GedcomFamily &family) {
        prefetchBytes(&family, sizeof(GedcomFamily));
        prefetchList(family.children);
        prefetchList(family.events);
    };
    const auto prefetchPartners = [this](const GedcomFamily &family) {
        const auto person = [this](int index) {
            if (index >= 0 && size_t(index) < m_persons.size() && m_persons[size_t(index)])
                prefetchForRead(m_persons[size_t(index)]);
        };
        person(family.husbandIndex);
        person(family.wifeIndex);
        for (const GedcomChildLink &child : family.children)
            person(child.personIndex);
        for (const GedcomEvent &event : family.events) {
            if (const Place *place = madePlace(event.placeIndex))
                prefetchForRead(place);
        }
    };
    const std::vector<GedcomFamily> &families = data.families;
    for (size_t k = 0; k < std::min(kFamiliesAhead, families.size()); ++k)
        prefetchFamily(families[k]);
    for (size_t k = 0; k < families.size(); ++k) {
        const GedcomFamily &f = families[k];
        if (m_cancelled)
            break;
        if (k + kFamiliesAhead < families.size())
            prefetchFamily(families[k + kFamiliesAhead]);
        if (k + kTargetsAhead < families.size())
            prefetchPartners(families[k + kTargetsAhead]);
        Family *family = m_context->createNewFamily();
        family->setMan(personFor(data, f.husbandIndex, f.husbandXref));
        family->setWoman(personFor(data, f.wifeIndex, f.wifeXref));
        for (const GedcomChildLink &c : f.children) {
            // A child that can't be found is left out, while a missing partner simply leaves that
            // side of the family empty.
            if (Person *child = personFor(data, c.personIndex, c.personXref)) {
                ChildRelation *relation = family->addChildToFamily(child);
                relation->setType(c.relationType);
            }
        }
        for (const GedcomEvent &e : f.events)
            writeEvent(family->createNewFamilyEvent(), e, data);
        for (const GedcomAssociate &a : f.associates)
            addAssociate(family, a, data);
        // Event associates come in a loop of their own, after those of the family, and are
        // attached to the family as a whole.
        for (const GedcomEvent &e : f.events) {
            for (const GedcomAssociate &a : e.associates)
                addAssociate(family, a, data);
        }
        applyRecord(family, f, data);
        reportProgress(++m_done, m_total);
    }
    // After a cancel many notes are unmarked only because their records were not reached, so a
    // report would mislead.
    if (!m_cancelled)
        reportUnusedNotes(data);
    if (m_cancelled) {
        // Nothing of a cancelled import stays: what it made came after the unsaved objects it found.
        const std::vector<ManagedObject *> &unsaved = m_context->unsavedObjects();
        // A copy, since deleting changes the state of the context whose list this is. The minimum
        // keeps the start within the list if it has become shorter than it was in beginWriting.
        const std::vector<ManagedObject *> created(
            unsaved.begin() + ptrdiff_t(std::min(m_firstCreated, unsaved.size())), unsaved.end());
        for (ManagedObject *o : created) {
            // Deleting one object may already have taken others of the list with it; those are
            // passed over.
            if (o->isInserted() && !o->isDeleted())
                m_context->deleteObject(o);
        }
    }
}
