#pragma once

#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"
#include "KinweaveCore/Support/Message.h"

#include <QList>
#include <QString>
#include <QStringList>

class CoreDataPackageController;
class ManagedObjectContext;
class Person;
class ProgressWindowProtocol;

// Localisation keys of the export (table "CoreGedcomExport").
namespace GedcomExportKey {
inline constexpr char Table[] = "CoreGedcomExport";
inline constexpr char Written[] = "_GedcomExport_Written";
inline constexpr char WrittenWithLostCharacters[] = "_GedcomExport_WrittenWithLostCharacters";
inline constexpr char ErrorCannotWrite[] = "_GedcomExport_Error_CannotWrite";
inline constexpr char ErrorCancelled[] = "_GedcomExport_Error_Cancelled";
inline constexpr char ErrorNoDatabase[] = "_GedcomExport_Error_NoDatabase";
inline constexpr char ErrorArchive[] = "_GedcomExport_Error_Archive";
inline constexpr char ProgressHeadline[] = "_GedcomExport_ProgressHeadline";
} // namespace GedcomExportKey

// The program's own name in HEAD.SOUR, and its extension tags (see GedcomExporter).
namespace GedcomOwnTags {
inline constexpr char System[] = "KINWEAVE";
inline constexpr char MiddleName[] = "_MIDN";
inline constexpr char MarriedName[] = "_MARN";
inline constexpr char Bookmark[] = "_BOOKM";
inline constexpr char Label[] = "_LABL";
inline constexpr char Color[] = "_COLR";
inline constexpr char ToDo[] = "_TODO";
inline constexpr char Status[] = "_STAT";
inline constexpr char Priority[] = "_PRIO";
inline constexpr char Type[] = "_TYPE";
} // namespace GedcomOwnTags

// Writes persons of a database, with their families and what they cite and show, as a GEDCOM file
// of version 5.5.1 or 7.0. Everything the importer reads goes out, and what GEDCOM has no tag for
// (labels, to-dos, bookmarks, fields of our own) goes out as the extension tags below, which the
// importer reads back:
//   _UID (5.5.1; UID in 7.0)  the object's unique identifier
//   _MIDN                     a person's middle name
//   _MARN                     a person's married name
//   _BOOKM Y                  the record is bookmarked
//   _LABL title               a label of the record, with 2 _COLR and the label's colour
//   _DESC, _PRIV, _UID        an LDS ordinance's descriptor, privacy and identifier, which
//                             ordinances have no standard tags for
//   _SOUR @S1@                (7.0) a citation of a place
//   _TODO @T1@                a to-do of the record; the to-do itself is a record
//                             "0 @T1@ _TODO" with TITL, _DATE (the due date as typed), NOTE and
//                             _STAT, _PRIO, _TYPE (the model's codes)
// The file is written beside its target under a temporary name and renamed when complete, so a
// failed export leaves whatever was there before, and no half file.
class GedcomExporter
{
public:
    enum class Version { Gedcom551 = 0, Gedcom70 = 1 };
    // The media modes of setMediaPictureExportMode.
    enum MediaMode { MediaAsStored = 0, MediaCopiedBeside = 1, MediaInArchive = 2 };

    GedcomExporter(const QString &filePath, CoreDataPackageController *packageController);
    // Without a package (a context of its own, as tests and the web site use).
    GedcomExporter(const QString &filePath, ManagedObjectContext *context);
    ~GedcomExporter();

    void setProgressWindow(ProgressWindowProtocol *progress) { m_progress = progress; }
    // The whole database: sources, media, repositories and to-dos nothing of the persons uses go out
    // too, and every family.
    void useAllSources() { m_useAllSources = true; }
    // Foundation numbers: 4 UTF-8, 10 UTF-16, 1 ASCII, 30 Mac OS Roman, 12 Windows-1252. GEDCOM 7 is
    // always UTF-8.
    void setEncoding(int encoding) { m_encoding = GedcomEncoding(quint64(encoding)); }
    void setGedcomVersion(Version version) { m_version = version; }
    void setPersonsArray(const QList<Person *> &persons)
    {
        m_persons = persons;
        m_personsSet = true;
    }
    // 0 LF, 1 CR LF, 2 CR.
    void setLineFeedCharater(int lineFeed) { m_lineFeed = lineFeed; }
    // Dates are written in GEDCOM's form; a text that is no date becomes a date phrase.
    void setConvertDatesToGEDCOMStandard(bool convert) { m_convertDates = convert; }
    void setMediaPictureExportMode(int mode) { m_mediaMode = mode; }
    void setExportMediaAudio(bool value) { m_exportAudio = value; }
    void setExportMediaVideos(bool value) { m_exportVideos = value; }
    void setExportMediaURLs(bool value) { m_exportURLs = value; }
    void setExportMediaPDFs(bool value) { m_exportPDFs = value; }
    // Pictures go out unless switched off (a file published for anyone: no paths of this computer).
    void setExportMediaPictures(bool value) { m_exportPictures = value; }
    void setExportNotes(bool value) { m_exportNotes = value; }
    void setHideInfoMarkedAsPrivate(bool value) { m_hidePrivate = value; }
    void setHideLivingPersonDetails(bool value) { m_hideLiving = value; }

    // Writes the file (synchronously). The message says where the file went, with the letters the
    // character set could not hold (written as "?"), or why nothing was written.
    bool exportFile(Message *result = nullptr);

    QString filePath() const { return m_filePath; }
    // After an export: the characters the chosen set could not hold, each once.
    QString lostCharacters() const { return m_lostCharacters; }
    int exportedPersonCount() const { return m_exportedPersons; }
    int exportedFamilyCount() const { return m_exportedFamilies; }
    int exportedSourceCount() const { return m_exportedSources; }

    // The character set actually written for an encoding and version, and its CHAR name.
    static GedcomEncoding effectiveEncoding(GedcomEncoding requested, Version version);
    static QString charsetName(GedcomEncoding encoding);
    // The URI of each of our extension tags, as GEDCOM 7's HEAD.SCHMA lists them.
    static QString extensionTagUri(const QString &tag);

private:
    class Writer;
    friend class Writer;

    QString m_filePath;
    ManagedObjectContext *m_context = nullptr;
    ProgressWindowProtocol *m_progress = nullptr;
    bool m_useAllSources = false;
    GedcomEncoding m_encoding = GedcomEncoding::Utf8;
    Version m_version = Version::Gedcom551;
    QList<Person *> m_persons;
    bool m_personsSet = false;
    int m_lineFeed = 0;
    bool m_convertDates = false;
    int m_mediaMode = MediaAsStored;
    bool m_exportAudio = true;
    bool m_exportVideos = true;
    bool m_exportURLs = true;
    bool m_exportPDFs = true;
    bool m_exportPictures = true;
    bool m_exportNotes = true;
    bool m_hidePrivate = false;
    bool m_hideLiving = false;

    QString m_lostCharacters;
    int m_exportedPersons = 0;
    int m_exportedFamilies = 0;
    int m_exportedSources = 0;
};
