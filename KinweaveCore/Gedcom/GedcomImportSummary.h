#pragma once

#include "KinweaveCore/Gedcom/GedcomData.h"
#include "KinweaveCore/Gedcom/GedcomDocument.h"
#include "KinweaveCore/Gedcom/GedcomReader.h"

// The figures of reading and interpreting one GEDCOM file: what a command-line tool or a log
// prints (persons, families, events, places, sources, citations, notes, media, issues, seconds).
struct GedcomImportSummary
{
    GedcomDocument::Status status = GedcomDocument::Status::Failed;
    QString errorKey;
    QString errorDescription;
    GedcomEncoding encoding = GedcomEncoding::None;
    QString gedcomVersion;
    qint64 bytes = 0;
    int lines = 0;
    GedcomCounts counts;
    double readSeconds = 0;
    double interpretSeconds = 0;

    double seconds() const { return readSeconds + interpretSeconds; }

    // Reads and interprets the file, timing both steps. Without a question, a file that names no
    // usable character set is read in the encoding its bytes suggest.
    static GedcomImportSummary ofFile(
        const QString &path, const GedcomReader::EncodingQuestion &question = {});
    static GedcomImportSummary of(
        const GedcomDocument &document, const GedcomData &data, double readSeconds, double interpretSeconds);

    // One "name value" line per figure: "persons 3010", …, "seconds 0.012".
    QString toText() const;
};
