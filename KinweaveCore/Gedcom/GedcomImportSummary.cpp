/*
 * Runs one GEDCOM file through the reader and the interpreter, times each step and keeps the
 * outcome as plain figures that can be printed. ofFile does the reading and timing and hands both
 * results to of, which copies status, encoding, sizes and counts. toText works from those copies
 * alone, so the document and the data may be gone by then.
 */
#include "KinweaveCore/Gedcom/GedcomImportSummary.h"

#include "KinweaveCore/Gedcom/GedcomInterpreter.h"

#include <QElapsedTimer>
#include <QFile>

GedcomImportSummary GedcomImportSummary::ofFile(
    const QString &path, const GedcomReader::EncodingQuestion &question)
{
    QElapsedTimer timer;
    timer.start();
    GedcomReader reader;
    reader.setAskForCustomEncoding(question);
    const GedcomDocument document = reader.readFile(path);
    const qint64 read = timer.nsecsElapsed();
    const GedcomData data = GedcomInterpreter().interpret(document);
    // One timer runs through both steps, so the reading time is taken off: 3.0 s elapsed with 2.0
    // s read leaves 1.0 s.
    const qint64 interpreted = timer.nsecsElapsed() - read;
    return of(document, data, double(read) / 1e9, double(interpreted) / 1e9);
}

GedcomImportSummary GedcomImportSummary::of(
    const GedcomDocument &document, const GedcomData &data, double readSeconds, double interpretSeconds)
{
    GedcomImportSummary summary;
    summary.status = document.status;
    summary.errorKey = document.errorKey;
    if (!document.errorKey.isEmpty())
        summary.errorDescription = document.errorMessage().text();
    summary.encoding = document.encoding;
    summary.gedcomVersion = document.gedcomVersion;
    summary.bytes = document.byteCount;
    summary.lines = document.lineCount;
    summary.counts = data.counts();
    summary.readSeconds = readSeconds;
    summary.interpretSeconds = interpretSeconds;
    return summary;
}

QString GedcomImportSummary::toText() const
{
    QStringList out;
    auto add = [&](const char *name, const QString &value) {
        out.append(QLatin1String(name) + u' ' + value);
    };
    auto addNumber = [&](const char *name, qint64 value) {
        add(name, QString::number(value));
    };
    switch (status) {
    case GedcomDocument::Status::Ok:
        add("status", QStringLiteral("ok"));
        break;
    case GedcomDocument::Status::Cancelled:
        add("status", QStringLiteral("cancelled"));
        break;
    case GedcomDocument::Status::Failed:
        add("status", QStringLiteral("failed ") + errorDescription);
        break;
    }
    add("encoding", GedcomTextDecoder::nameOfEncoding(encoding));
    // Without a version this line is left out, so whoever parses the text must go by the names and
    // not by line positions.
    if (!gedcomVersion.isEmpty())
        add("version", gedcomVersion);
    addNumber("bytes", bytes);
    addNumber("lines", this->lines);
    addNumber("persons", counts.persons);
    addNumber("families", counts.families);
    addNumber("events", counts.events);
    addNumber("facts", counts.facts);
    addNumber("places", counts.places);
    addNumber("sources", counts.sources);
    addNumber("citations", counts.citations);
    addNumber("repositories", counts.repositories);
    addNumber("notes", counts.notes);
    addNumber("media", counts.media);
    addNumber("issues", counts.issues);
    // Fixed notation with four decimals: 0.01234 prints as 0.0123.
    add("seconds", QString::number(seconds(), 'f', 4));
    // Joined by line feeds, with none after the last line.
    return out.join(u'\n');
}
