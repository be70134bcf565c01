#pragma once

#include "KinweaveCore/Gedcom/GedcomDocument.h"

#include <functional>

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
