#pragma once

#include <QByteArray>
#include <QString>

class QPdfWriter;

namespace PDFExportKeys {
// The author written into every PDF file the program makes, unless the document has its own.
inline constexpr char PDFAuthorKey[] = "PDFExportAuthor";
// Whether PDF files are written for archiving (PDF/A-1b) instead of plain PDF 1.4.
inline constexpr char PDFArchivalKey[] = "PDFExportArchival";
} // namespace PDFExportKeys

// The settings of the Preferences' PDF page, as every PDF writer of the program applies them: reports,
// books and charts.
class PDFExportSettings
{
public:
    static QString author();
    static bool archival();
    // The version and the document information (title, author, creator) the writer gives its file;
    // an empty author takes the setting's.
    static void applyTo(
        QPdfWriter &writer, const QString &title, const QString &author, const QString &creator);
    // The XMP packet of that document information, with the archival identification when asked.
    static QByteArray xmpMetadata(
        const QString &title, const QString &author, const QString &creator, bool archival);
};
