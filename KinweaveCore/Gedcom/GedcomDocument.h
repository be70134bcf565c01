#pragma once

#include "KinweaveCore/Gedcom/GedcomIssue.h"
#include "KinweaveCore/Gedcom/GedcomNode.h"
#include "KinweaveCore/Gedcom/GedcomTextDecoder.h"
#include "KinweaveCore/Support/Message.h"

#include <vector>

// A GEDCOM file read into its line tree: the records (HEAD and TRLR included) in file order, the
// character set it was read in, and the issues met while reading.
struct GedcomDocument
{
    enum class Status {
        Ok, // records were read (there may be issues)
        Failed, // nothing usable: see errorKey
        Cancelled, // the user cancelled the question for the character set
    };

    Status status = Status::Failed;
    QString errorKey; // GedcomIssueKey::Error…, table "CoreGedcom"
    QStringList errorArguments;

    GedcomEncoding encoding = GedcomEncoding::None; // the encoding the text was read in
    bool hadByteOrderMark = false;
    QString declaredCharset; // the header's CHAR value as written
    QString gedcomVersion; // the header's GEDC VERS value ("5.5.1", "7.0"); empty when absent
    int majorVersion = 5; // 7 for GEDCOM 7 files, 5 otherwise

    std::vector<GedcomNode> records;
    std::vector<GedcomLineStorePtr> lineStores; // what the records' lines point into
    GedcomIssueList issues;
    int lineCount = 0;
    qint64 byteCount = 0;

    bool isOk() const { return status == Status::Ok; }
    bool isGedcom7() const { return majorVersion >= 7; }
    const GedcomNode *header() const;
    // What went wrong, for the user (empty when nothing did).
    Message errorMessage() const;
};
