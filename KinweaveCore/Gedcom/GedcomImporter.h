#pragma once

#include "KinweaveCore/Gedcom/GedcomData.h"
#include "KinweaveCore/Gedcom/GedcomIssueProvider.h"
#include "KinweaveCore/Gedcom/GedcomReader.h"
#include "KinweaveCore/Support/Message.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

#include <functional>

class AssociateContainer;
class BaseObject;
class ConclusionType;
class Event;
class ManagedObject;
class ManagedObjectContext;
class MediaContainer;
class NoteContainer;
class Person;
class Place;
class ProgressWindowProtocol;
class Source;
class SourceContainer;
class SourceRepository;

// Reads a GEDCOM file into a context: a new database, the open one, or a merge's second database.
// The whole import is one bulk change of the context (no undo, one save at the end when asked), so
// a file of a hundred thousand persons takes seconds. What could not be taken is in the issues.
class GedcomImporter : public GedcomIssueProvider
{
public:
    explicit GedcomImporter(ManagedObjectContext *context);
    ~GedcomImporter() override;

    // Media files are copied only from the GEDCOM file's folder and the chosen one, only when their
    // content is of the kind the file claims, and only up to the size limit of the setting
    // mediaSizeLimitKey (in megabytes); what is not copied is listed in the issues with its path.
    void setShouldImportMedia(bool shouldImport) { m_importMedia = shouldImport; }
    // Where media files are looked for first (else beside the GEDCOM file).
    void setPathToImportMedia(const QString &path) { m_mediaFolder = path; }
    // Asked once, when the first media file is to be copied: whether media are copied at all.
    void setAskToCopyMedia(std::function<bool()> question) { m_askToCopyMedia = std::move(question); }
    static constexpr char mediaSizeLimitKey[] = "GedcomImportMediaSizeLimit";
    static constexpr qint64 defaultMediaSizeLimitMegabytes = 200;
    static qint64 mediaSizeLimitBytes();
    // The display of the imports to come. An import calls it only while it runs: its cancel action
    // is installed once the file is read and cleared when the import returns, whatever way.
    void setProgressWindow(ProgressWindowProtocol *progress) { m_progress = progress; }
    // Saves the package when the import ends (a new database).
    void setSaveWhileImporting(bool save) { m_saveWhileImporting = save; }
    // Called with the importer once the import ended with data (the issues analyser hook).
    void setAnalyzerAction(std::function<void(GedcomImporter *)> action)
    {
        m_analyzerAction = std::move(action);
    }
    // Asked when the file names no usable character set: proposed and previously used encodings
    // in, the encoding to read in out (None cancels). Asked only while a file is read, by a reader
    // that ends with the import. The answer is remembered as the previously used encoding of the
    // next question.
    void setAskForCustomGEDCOMEncoding(GedcomReader::EncodingQuestion question)
    {
        m_askForEncoding = std::move(question);
    }
    static constexpr char previouslyUsedCustomEncodingKey[] = "GedcomImporterPreviouslyUsedCustomEncoding";
    static GedcomEncoding previouslyUsedCustomEncoding();

    // Imports the file; false with a message when nothing could be imported (nothing is changed),
    // or when the import was cancelled or could not be saved.
    bool importFileAtPath(const QString &path, Message *error = nullptr);
    bool importData(const QByteArray &data, const QString &fileName, Message *error = nullptr);
    bool anyDataImported() const { return m_anyDataImported; }
    const GedcomCounts &counts() const { return m_counts; }
    double seconds() const { return m_seconds; }

    GedcomIssueList gedcomIssues() const override { return m_issues; }
    // Events whose date texts the date parser does not understand.
    GedcomDateIssueList eventsWithDateIssues() const override { return m_eventsWithDateIssues; }
    QString gedcomFileName() const override { return m_fileName; }
    // "Keep as a note" writes each occurrence's lines into a note of its record (the caller saves);
    // "ignore" does nothing.
    void resolveUnparsableTag(const GedcomUnparsableTag &tag, const QVariantMap &action) override;

private:
    void prepareReader(GedcomReader &reader) const;
    static void rememberCustomEncoding(const GedcomReader &reader);
    // A file read record by record, its persons written as they are read; or read whole.
    bool importStream(std::unique_ptr<GedcomRecordStream> stream, Message *error);
    bool importDocument(GedcomDocument document, Message *error);
    bool fail(Message *error, const Message &message) const;
    // Writing, in this order: the bulk change begins; the records other than persons and
    // families (again for those a later chunk of persons brings); the persons; their associates,
    // the families and what nothing used; the bulk change ends.
    void beginWriting();
    // The records with lines not taken, from the issues known so far; those of them written.
    void findKeepableRecords();
    void findKeptLinesRecordsWritten(const GedcomData &data);
    void startWriting(const GedcomData &data);
    void writeRecords(const GedcomData &data);
    void writePersons(const GedcomData &data, std::vector<GedcomPerson> &persons, size_t first);
    // What writing the person reads: the person and its lists; then the objects and texts its
    // lists name.
    void prefetchPerson(const GedcomPerson &person) const;
    void prefetchTargets(const GedcomPerson &person) const;
    // The place or source already made for an index the reader gave, or none.
    Place *madePlace(int index) const
    {
        return index >= 0 && size_t(index) < m_places.size() ? m_places[size_t(index)] : nullptr;
    }
    Source *madeSource(int index) const
    {
        return index >= 0 && size_t(index) < m_sourcesByIndex.size() ? m_sourcesByIndex[size_t(index)]
                                                                     : nullptr;
    }
    void writeFamilies(const GedcomData &data);
    bool finishWriting(Message *error);
    ConclusionType *typeFor(const GedcomEvent &event);
    void rememberTypeByText(const GedcomEvent &event, ConclusionType *type);
    Place *placeFor(const GedcomData &data, int index);
    void addNotes(NoteContainer *container, const QList<GedcomNoteLink> &notes, const GedcomData &data);
    void addCitations(
        SourceContainer *container, const QList<GedcomCitation> &citations, const GedcomData &data);
    void addMedia(MediaContainer *container, const QList<GedcomMediaLink> &links);
    template<class Record>
    void applyRecord(Record *object, const GedcomRecord &record, const GedcomData &data);
    void writeEvent(Event *event, const GedcomEvent &source, const GedcomData &data);
    // The text a note link stands for (its record's text for a link to a record, which counts
    // as used).
    QString noteText(const GedcomNoteLink &link, const GedcomData &data);
    // Note records nothing that was imported links to are reported, not dropped unseen.
    void reportUnusedNotes(const GedcomData &data);
    // A _UID of the file, kept unless an object of the database or an earlier line of the file
    // has it: settled once everything is written.
    void applyUniqueIdentifier(ManagedObject *object, const QString &uid, int line);
    void settleUniqueIdentifiers();
    // What this program writes with tags of its own (labels, to-dos, bookmarks, name parts the
    // standard has no tag for) is read back from the lines not taken, in a file it wrote.
    void applyOwnExtensions();
    Person *personFor(const GedcomData &data, int index, const QString &xref) const;
    void addAssociate(AssociateContainer *holder, const GedcomAssociate &associate, const GedcomData &data);
    ManagedObject *mediaFor(const GedcomMedia &media, const GedcomData &data);
    QString copyMediaFile(const GedcomMediaFile &file, GedcomMediaKind kind, int line);
    void addIssue(
        GedcomIssue::Kind kind, int line, const QString &tag, const char *key, const QStringList &arguments);
    void reportProgress(int done, int total);
    // The events whose dates could not be read, described once their owners are known.
    void collectEventsWithDateIssues();

    ManagedObjectContext *m_context;
    bool m_importMedia = false;
    QString m_mediaFolder;
    std::function<bool()> m_askToCopyMedia;
    QString m_gedcomFolder;
    ProgressWindowProtocol *m_progress = nullptr;
    bool m_saveWhileImporting = false;
    bool m_cancelled = false;
    size_t m_firstCreated = 0;
    std::function<void(GedcomImporter *)> m_analyzerAction;
    GedcomReader::EncodingQuestion m_askForEncoding;

    bool m_anyDataImported = false;
    GedcomDateIssueList m_eventsWithDateIssues;
    std::vector<std::pair<Event *, int>> m_eventsWithUnreadableDates; // while writing: event, line
    GedcomCounts m_counts;
    double m_seconds = 0;
    GedcomIssueList m_issues;
    QString m_fileName;

    QHash<QString, ConclusionType *> m_types[3]; // by kind: identifier or custom name → type
    // The standard types met so far, known by where their identifier's text is: the interpreter
    // gives every event of a type the one text of that type. The copy keeps the text alive, so no
    // other text can come to stand where it is.
    struct TypeByText
    {
        QString text;
        GedcomConclusionKind kind;
        ConclusionType *type;
    };
    std::vector<TypeByText> m_typesByText;
    QHash<QString, Place *> m_existingPlaces; // folded parts → place of the database
    std::vector<Place *> m_places; // by GEDCOM place index
    QHash<QString, Source *> m_sources; // xref → source
    std::vector<Source *> m_sourcesByIndex; // by index into GedcomData::sources
    QHash<QString, ManagedObject *> m_media; // xref → medium
    std::vector<Person *> m_persons; // by index into GedcomData::persons
    std::vector<bool> m_notesUsed; // by index into GedcomData::notes
    QHash<QString, SourceRepository *> m_repositories; // xref → repository
    size_t m_writtenRepositories = 0, m_writtenSources = 0, m_writtenMedia = 0;
    std::vector<std::pair<size_t, GedcomAssociate>> m_pendingAssociates; // by person index
    int m_done = 0;
    int m_total = 0;
    bool m_changeDates = true;
    bool m_ownFile = false; // written by this program: its extension tags are read back
    // The certainty the user chose for new citations, read once as writing begins: a large file
    // has a citation on nearly every event.
    struct CitationQuality
    {
        int source = 0;
        int information = 0;
        int evidence = 0;
    } m_citationQuality;
    GedcomCounts m_personCounts; // of the persons read record by record
    GedcomIssueList m_writeIssues; // what writing found, after the reading's issues
    struct UidClaim
    {
        QUuid uuid;
        int line;
        int issuePosition; // among m_writeIssues when the object was written
        size_t order;
        ManagedObject *object;
    };
    std::vector<UidClaim> m_uidClaims;
    std::vector<QUuid> m_uuidsInDatabase; // sorted
    struct Releases;
    std::unique_ptr<Releases> m_releases;
    QSet<QString> m_keepableXrefs; // records with lines not taken that could be kept as notes
    QHash<QString, BaseObject *> m_recordsForKeptLines; // xref → its object, for those records
};
