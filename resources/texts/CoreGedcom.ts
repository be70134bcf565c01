<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CoreGedcom</name>
    <message>
        <source>_GedcomImport_UnknownTag</source>
        <translation>The tag %1 in %2 is not known; the line was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_VendorTagNotTaken</source>
        <translation>The tag %1 in %2 belongs to the program that wrote the file; the line was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_TagNotTaken</source>
        <translation>%1 in %2 has no place in this program; the line was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_UnknownRecord</source>
        <translation>The record @%1@ is of a kind this program does not know (%2); it was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_RecordNotTaken</source>
        <translation>The %2 record @%1@ has no place in this program; it was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_UnknownRecordWithoutXref</source>
        <translation>A record of a kind this program does not know (%1) has no identifier; it was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_RecordWithoutXrefNotTaken</source>
        <translation>A %1 record has no identifier and no place in this program; it was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteRecordNotReferenced</source>
        <translation>The note @%1@ is not referred to by any record, so it has no place in the database; it was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_DuplicateUniqueId</source>
        <translation>The unique identifier %1 belongs to another object already; this one was given a new identifier.</translation>
    </message>
    <message>
        <source>_GedcomImport_EmbeddedMediaNotTaken</source>
        <translation>Media data stored inside the file (BLOB) were not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_EventDidNotHappen</source>
        <translation>%1 in %2 says with “N” that the event did not happen; no event was made of it.</translation>
    </message>
    <message>
        <source>_GedcomImport_InvalidValue</source>
        <translation>The value “%1” of %2 could not be read; it was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_BrokenPointer</source>
        <translation>%2 refers to @%1@, which is not in the file; the link was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_PointerToWrongRecord</source>
        <translation>%3 refers to @%1@, which is a %2 record; the link was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_DuplicateXref</source>
        <translation>Another record already uses the identifier @%1@; this %2 record was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_DuplicateLink</source>
        <translation>The link to @%1@ is given twice; the second one was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_ExtraPartner</source>
        <translation>The family already has a partner in this role; @%1@ was not imported as a second one.</translation>
    </message>
    <message>
        <source>_GedcomImport_RecordWithoutXref</source>
        <translation>A %1 record has no identifier; it was imported under a new one.</translation>
    </message>
    <message>
        <source>_GedcomImport_InvalidLine</source>
        <translation>%1 line(s) could not be read as GEDCOM and were not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_LineJoinedToPrevious</source>
        <translation>A line without a level number was kept as a new line of the text above it.</translation>
    </message>
    <message>
        <source>_GedcomImport_NestedTooDeeply</source>
        <translation>Sources and media written inside each other more than %1 levels deep were not taken.</translation>
    </message>
    <message>
        <source>_GedcomImport_LevelJump</source>
        <translation>A line of level %1 follows a line of level %2; it was placed one level below that line.</translation>
    </message>
    <message>
        <source>_GedcomImport_ContinuationWithoutParent</source>
        <translation>%1 line(s) belonging to no record were not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_ConcInGedcom7</source>
        <translation>CONC is not part of GEDCOM 7; the line was joined to the text above it all the same.</translation>
    </message>
    <message>
        <source>_GedcomImport_MissingHeader</source>
        <translation>The file does not begin with a header (HEAD).</translation>
    </message>
    <message>
        <source>_GedcomImport_FileCutOff</source>
        <translation>The file ends at line %1, in the record %2, without its trailer (0 TRLR): it seems to have been cut off. Whatever followed in the original file is not in the tree.</translation>
    </message>
    <message>
        <source>_GedcomImport_FileCutOffInsideLine</source>
        <translation>The file ends in the middle of line %1, in the record %2, without its trailer (0 TRLR): it was cut off. Whatever followed in the original file is not in the tree, and the last line of %2 is incomplete.</translation>
    </message>
    <message>
        <source>_GedcomImport_DataAfterTrailer</source>
        <translation>%1 line(s) after the trailer (TRLR) were not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_InvalidBytes</source>
        <translation>%1 byte(s) could not be read in the character set %2 and were replaced by �.</translation>
    </message>
    <message>
        <source>_GedcomImport_CharsetMismatch</source>
        <translation>The header names the character set %1, but the file was read as %2.</translation>
    </message>
    <message>
        <source>_GedcomImport_UnknownCharset</source>
        <translation>The character set “%1” named by the header is not known.</translation>
    </message>
    <message>
        <source>_GedcomImport_NoCharset</source>
        <translation>The header names no character set.</translation>
    </message>
    <message>
        <source>_GedcomImport_CharsetChosenByUser</source>
        <translation>The file was read as %1, as chosen.</translation>
    </message>
    <message>
        <source>_GedcomImport_ChildLinkAddedToPerson</source>
        <translation>The family @%2@ lists @%1@ as a child, but the person does not name the family; the link was added to the person.</translation>
    </message>
    <message>
        <source>_GedcomImport_ChildLinkAddedToFamily</source>
        <translation>@%1@ names the family @%2@ as parents, but the family does not list the child; the child was added to the family.</translation>
    </message>
    <message>
        <source>_GedcomImport_PartnerLinkAddedToPerson</source>
        <translation>The family @%2@ names @%1@ as a partner, but the person does not name the family; the link was added to the person.</translation>
    </message>
    <message>
        <source>_GedcomImport_PartnerLinkAddedToFamily</source>
        <translation>@%1@ names the family @%2@, but the family does not name the partner; the partner was added to the family.</translation>
    </message>
    <message>
        <source>_GedcomImport_PartnerLinkNotRepaired</source>
        <translation>@%1@ names the family @%2@, whose two partners are other persons; the link was not imported.</translation>
    </message>
    <message>
        <source>_GedcomImport_Error_CannotOpen</source>
        <translation>The file “%1” could not be opened: %2</translation>
    </message>
    <message>
        <source>_GedcomImport_Error_EmptyFile</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>_GedcomImport_Error_NotGedcom</source>
        <translation>The file is not a GEDCOM file.</translation>
    </message>
    <message>
        <source>_GedcomImport_Error_Cancelled</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>_GedcomImport_Error_UnsupportedEncoding</source>
        <translation>The character set with the number %1 cannot be read.</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ResolveIgnore</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ResolveImportAsNote</source>
        <translation>Keep as a note</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportTitle</source>
        <translation>GEDCOM import report</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportCutOff</source>
        <translation>The file is incomplete</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportNotTaken</source>
        <translation>Not imported (%1)</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportRepaired</source>
        <translation>Repaired (%1)</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportNotices</source>
        <translation>Remarks (%1)</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportLine</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportNoIssues</source>
        <translation>The import found no issues.</translation>
    </message>
    <message>
        <source>_GedcomImporterIssuesAnalyzer_ReportDateIssues</source>
        <translation>%1 event date(s) could not be read.</translation>
    </message>
    <message>
        <source>_GedcomImport_Error_NoRecords</source>
        <translation>The file holds no persons, families, sources, notes or media to import.</translation>
    </message>
    <message>
        <source>_GedcomImport_Error_ReadOnly</source>
        <translation>The database is read-only.</translation>
    </message>
    <message>
        <source>_GedcomImport_MediaFileMissing</source>
        <translation>The media file “%1” was not found and was not copied into the database.</translation>
    </message>
    <message>
        <source>_GedcomImport_MediaFileOutsideFolders</source>
        <translation>The media file “%1” was not copied into the database: it lies outside the GEDCOM file’s folder and the folder chosen for media.</translation>
    </message>
    <message>
        <source>_GedcomImport_MediaFileTooLarge</source>
        <translation>The media file “%1” was not copied into the database: it is larger than the limit for media files.</translation>
    </message>
    <message>
        <source>_GedcomImport_MediaFileNotOfKind</source>
        <translation>The media file “%1” was not copied into the database: its content is not of the kind the GEDCOM file says.</translation>
    </message>
    <message>
        <source>_GedcomImport_MediaKindUnknown</source>
        <translation>The media file “%1” is of a kind the database cannot hold.</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_EntryDate</source>
        <translation>Entry date</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Event</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Role</source>
        <translation>Role</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Temple</source>
        <translation>Temple</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_StatusDate</source>
        <translation>Status date</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_AdoptedBy</source>
        <translation>Adopted by</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Age</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_AgeOfHusband</source>
        <translation>Age of husband</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_AgeOfWife</source>
        <translation>Age of wife</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Religion</source>
        <translation>Religion</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_DatePhrase</source>
        <translation>Date phrase</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Associate</source>
        <translation>Associate</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Relation</source>
        <translation>Relation</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Address</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Agency</source>
        <translation>Agency</translation>
    </message>
    <message>
        <source>_GedcomImport_NoteLabel_Cause</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>_GedcomImport_AdoptedByHusband</source>
        <translation>husband</translation>
    </message>
    <message>
        <source>_GedcomImport_AdoptedByWife</source>
        <translation>wife</translation>
    </message>
    <message>
        <source>_GedcomImport_AdoptedByBoth</source>
        <translation>both</translation>
    </message>
</context>
</TS>
