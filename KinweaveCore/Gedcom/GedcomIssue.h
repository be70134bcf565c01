#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Localisation keys of the import issues and errors (table "CoreGedcom").
namespace GedcomIssueKey {
inline constexpr char Table[] = "CoreGedcom";
// Lines and structures that were not taken.
inline constexpr char UnknownTag[] = "_GedcomImport_UnknownTag";
inline constexpr char VendorTagNotTaken[] = "_GedcomImport_VendorTagNotTaken";
inline constexpr char TagNotTaken[] = "_GedcomImport_TagNotTaken";
inline constexpr char UnknownRecord[] = "_GedcomImport_UnknownRecord";
inline constexpr char RecordNotTaken[] = "_GedcomImport_RecordNotTaken";
// The same for a record line that names no identifier ("0 _PUBLISH").
inline constexpr char UnknownRecordWithoutXref[] = "_GedcomImport_UnknownRecordWithoutXref";
inline constexpr char RecordWithoutXrefNotTaken[] = "_GedcomImport_RecordWithoutXrefNotTaken";
inline constexpr char NoteRecordNotReferenced[] = "_GedcomImport_NoteRecordNotReferenced";
inline constexpr char EmbeddedMediaNotTaken[] = "_GedcomImport_EmbeddedMediaNotTaken";
inline constexpr char InvalidValue[] = "_GedcomImport_InvalidValue";
inline constexpr char EventDidNotHappen[] = "_GedcomImport_EventDidNotHappen";
inline constexpr char BrokenPointer[] = "_GedcomImport_BrokenPointer";
inline constexpr char PointerToWrongRecord[] = "_GedcomImport_PointerToWrongRecord";
inline constexpr char DuplicateXref[] = "_GedcomImport_DuplicateXref";
inline constexpr char DuplicateLink[] = "_GedcomImport_DuplicateLink";
inline constexpr char ExtraPartner[] = "_GedcomImport_ExtraPartner";
inline constexpr char RecordWithoutXref[] = "_GedcomImport_RecordWithoutXref";
// Writing into the database.
inline constexpr char MediaFileMissing[] = "_GedcomImport_MediaFileMissing";
inline constexpr char MediaFileOutsideFolders[] = "_GedcomImport_MediaFileOutsideFolders";
inline constexpr char MediaFileTooLarge[] = "_GedcomImport_MediaFileTooLarge";
inline constexpr char MediaFileNotOfKind[] = "_GedcomImport_MediaFileNotOfKind";
inline constexpr char MediaKindUnknown[] = "_GedcomImport_MediaKindUnknown";
inline constexpr char DuplicateUniqueId[] = "_GedcomImport_DuplicateUniqueId";
// Reading the lines.
inline constexpr char InvalidLine[] = "_GedcomImport_InvalidLine";
inline constexpr char LineJoinedToPrevious[] = "_GedcomImport_LineJoinedToPrevious";
inline constexpr char LevelJump[] = "_GedcomImport_LevelJump";
// %1 the deepest nesting of sources and media written in place that is taken.
inline constexpr char NestedTooDeeply[] = "_GedcomImport_NestedTooDeeply";
inline constexpr char ContinuationWithoutParent[] = "_GedcomImport_ContinuationWithoutParent";
inline constexpr char ConcInGedcom7[] = "_GedcomImport_ConcInGedcom7";
inline constexpr char MissingHeader[] = "_GedcomImport_MissingHeader";
// The file ends without its trailer: cut off, with the rest of it missing.
inline constexpr char FileCutOff[] = "_GedcomImport_FileCutOff";
inline constexpr char FileCutOffInsideLine[] = "_GedcomImport_FileCutOffInsideLine";
inline constexpr char DataAfterTrailer[] = "_GedcomImport_DataAfterTrailer";
// Character sets.
inline constexpr char InvalidBytes[] = "_GedcomImport_InvalidBytes";
inline constexpr char CharsetMismatch[] = "_GedcomImport_CharsetMismatch";
inline constexpr char UnknownCharset[] = "_GedcomImport_UnknownCharset";
inline constexpr char NoCharset[] = "_GedcomImport_NoCharset";
inline constexpr char CharsetChosenByUser[] = "_GedcomImport_CharsetChosenByUser";
// Repairs.
inline constexpr char ChildLinkAddedToPerson[] = "_GedcomImport_ChildLinkAddedToPerson";
inline constexpr char ChildLinkAddedToFamily[] = "_GedcomImport_ChildLinkAddedToFamily";
inline constexpr char PartnerLinkAddedToPerson[] = "_GedcomImport_PartnerLinkAddedToPerson";
inline constexpr char PartnerLinkAddedToFamily[] = "_GedcomImport_PartnerLinkAddedToFamily";
inline constexpr char PartnerLinkNotRepaired[] = "_GedcomImport_PartnerLinkNotRepaired";
// Errors that stop the reading.
inline constexpr char ErrorCannotOpen[] = "_GedcomImport_Error_CannotOpen";
inline constexpr char ErrorEmptyFile[] = "_GedcomImport_Error_EmptyFile";
inline constexpr char ErrorNotGedcom[] = "_GedcomImport_Error_NotGedcom";
inline constexpr char ErrorCancelled[] = "_GedcomImport_Error_Cancelled";
inline constexpr char ErrorUnsupportedEncoding[] = "_GedcomImport_Error_UnsupportedEncoding";
// Errors that stop the import.
inline constexpr char ErrorNoRecords[] = "_GedcomImport_Error_NoRecords";
inline constexpr char ErrorReadOnly[] = "_GedcomImport_Error_ReadOnly";
} // namespace GedcomIssueKey

// One thing the import could not take as it stood: a line (with everything below it) that was
// left out, a link that was repaired, or a remark on the file as a whole.
struct GedcomIssue
{
    enum class Kind {
        NotTaken, // the line and its sub-lines are not in the result
        Repaired, // the data are in the result, repaired as the text says
        Notice, // nothing was lost; worth knowing (a guessed character set)
        CutOff, // the file ends early: whatever followed in the original is missing
    };

    Kind kind = Kind::NotTaken;
    int line = 0; // line number in the file (1 = first line), 0 for the file as a whole
    QString tag; // the line's tag
    QString path; // tags from the record down to the line ("INDI.BIRT._XYZ")
    QString recordXref; // cross-reference identifier of the record the line belongs to
    QString value; // the line's payload (shortenedValue), for reports
    int lineCount = 1; // lines left out with it (the line and its sub-lines)
    QString lines; // what was left out, as GEDCOM lines (empty for issues that lost nothing)
    QString key; // localisation key, table "CoreGedcom"
    QStringList arguments; // %1, %2 … of the text

    // The text of the issue in the user's language (the key when the table lacks it).
    QString localizedDescription() const;
    // A payload as an issue keeps it: at most 80 characters, an ellipsis marking the cut.
    static QString shortenedValue(const QString &value);
    static QString shortenedValue(QStringView value);
    // The text of a key of table "CoreGedcom" with %1 … %9 replaced in one pass.
    static QString localizedText(const QString &key, const QStringList &arguments = {});

    bool operator==(const GedcomIssue &) const = default;
};

using GedcomIssueList = QList<GedcomIssue>;
