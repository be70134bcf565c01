#pragma once

#include "KinweaveCore/Gedcom/GedcomDocument.h"

#include <functional>
#include <memory>
#include <vector>

class GedcomRecordStream;

// Reads the bytes of a GEDCOM file (5.5, 5.5.1 or 7.0) into a GedcomDocument: finds the character
// set (byte-order mark, UTF-16 byte pattern, the header's CHAR; GEDCOM 7 is always UTF-8), decodes,
// splits the lines (LF, CRLF, CR), joins CONC and CONT, resolves "@@" and calendar escapes and
// builds the tree. Bad input never stops it short of an error it can name: broken lines, level
// jumps and a missing header or trailer become issues.
class GedcomReader
{
public:
    // Asked when the file names no character set it can be read in (none, an unknown one, or one
    // its bytes contradict, such as "UTF-8" for bytes that are no UTF-8) and holds more than plain
    // ASCII: with the encoding the bytes suggest and the one the user chose last time (None when
    // there is none; the caller keeps it). The answer is the encoding to read in, or
    // GedcomEncoding::None to cancel the import. Without a question the suggestion is taken.
    using EncodingQuestion =
        std::function<GedcomEncoding(GedcomEncoding proposed, GedcomEncoding previouslyUsed)>;

    void setAskForCustomEncoding(EncodingQuestion question) { m_askForEncoding = std::move(question); }
    void setPreviouslyUsedEncoding(GedcomEncoding encoding) { m_previouslyUsedEncoding = encoding; }
    // The encoding the question answered during the last read (None when it was not asked).
    GedcomEncoding customEncodingChosen() const { return m_customEncodingChosen; }

    GedcomDocument readFile(const QString &path);
    GedcomDocument readData(const QByteArray &data);
    // The same file opened to be read record by record (see GedcomRecordStream): what the file says
    // of itself is read at once, the lines of its records when asked.
    std::unique_ptr<GedcomRecordStream> openFile(const QString &path);
    std::unique_ptr<GedcomRecordStream> openData(const QByteArray &data);

    // How the record tree is built. Automatic cuts large texts into parts at record lines and
    // builds the parts on several threads, small ones in one pass; the result is the same either
    // way. Tests force one way or the other to compare them (Parallel also cuts small texts, into
    // parts of about a thousand characters).
    enum class TreeBuildMode { Automatic, Sequential, Parallel };
    void setTreeBuildMode(TreeBuildMode mode) { m_treeBuildMode = mode; }

private:
    EncodingQuestion m_askForEncoding;
    GedcomEncoding m_previouslyUsedEncoding = GedcomEncoding::None;
    GedcomEncoding m_customEncodingChosen = GedcomEncoding::None;
    TreeBuildMode m_treeBuildMode = TreeBuildMode::Automatic;
};

// A GEDCOM file read record by record, so the lines of a large file never all exist at once: the
// file's own facts (status, character set, version, the issues of the file as a whole) and where
// each record starts are read when it opens; the lines of records when asked, on any thread. Read
// so, every record once, it gives the records and issues GedcomReader::readData gives.
class GedcomRecordStream
{
public:
    ~GedcomRecordStream();
    GedcomRecordStream(const GedcomRecordStream &) = delete;
    GedcomRecordStream &operator=(const GedcomRecordStream &) = delete;

    // The file's state with the issues read so far; its records stay empty.
    const GedcomDocument &document() const;

    // The records in file order (the trailer last; what follows it is no record).
    struct Record
    {
        int line = 0;
        quint64 tagKey = 0;
        QString tag; // in upper case
        QString xref; // without the '@' signs; empty when the record has none
    };
    const std::vector<Record> &records() const;

    // Builds the lines of the records [first, last) and appends them to lines (with the store they
    // point into), keeping the issues their lines raise for finish(). Any thread; each record once.
    void build(size_t first, size_t last, GedcomLines &lines);
    // Once every record was built: the document readData gives, without its records.
    GedcomDocument finish();

private:
    friend class GedcomReader;
    GedcomRecordStream();
    struct Private;
    std::unique_ptr<Private> d;
};
