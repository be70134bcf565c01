/*
 * Hands a QPdfWriter its PDF version, title, creator and a self-made XMP packet, according to two
 * stored user defaults. applyTo() is the step that ties the rest together: it reads the archival
 * switch, settles the author and passes both to xmpMetadata(). The defaults are read anew on each
 * call, so a changed setting counts from the next file on.
 */
#include "KinweaveCore/Reports/PDFExportSettings.h"

#include "KinweaveCore/Support/XmlText.h"

#include "platform/UserDefaults.h"

#include <QPdfWriter>

QString PDFExportSettings::author()
{
    return UserDefaults::standardUserDefaults()
        ->stringForKey(QLatin1String(PDFExportKeys::PDFAuthorKey))
        .trimmed();
}

bool PDFExportSettings::archival()
{
    return UserDefaults::standardUserDefaults()->boolForKey(QLatin1String(PDFExportKeys::PDFArchivalKey));
}

QByteArray PDFExportSettings::xmpMetadata(
    const QString &title, const QString &author, const QString &creator, bool archival)
{
    // Single quotes around the attributes keep the literal free of escapes; the Description opened
    // here is closed after the optional entries.
    QString xmp = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n");
    // Escaping keeps a title such as "Smith & Sons" from breaking the XML. An empty value leaves
    // its element out altogether.
    if (!title.isEmpty())
        xmp += QStringLiteral(
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n")
                   .arg(XmlText::escaped(title));
    if (!author.isEmpty())
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                   .arg(XmlText::escaped(author));
    if (!creator.isEmpty())
        xmp += QStringLiteral("<xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(XmlText::escaped(creator));
    xmp += QStringLiteral("</rdf:Description>\n");
    // A packet of our own replaces the writer's, so the archival identification must be in it.
    if (archival)
        xmp +=
            QStringLiteral("<rdf:Description rdf:about='' xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'>\n"
                           "<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
                           "</rdf:Description>\n");
    xmp += QStringLiteral("</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>");
    return xmp.toUtf8();
}

void PDFExportSettings::applyTo(
    QPdfWriter &writer, const QString &title, const QString &author, const QString &creator)
{
    // Read once, so that the file's version and the packet's identification cannot disagree.
    const bool forArchive = archival();
    // The class name is needed here because the parameter hides the function author().
    const QString writtenAuthor = author.isEmpty() ? PDFExportSettings::author() : author;
    writer.setPdfVersion(forArchive ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_4);
    writer.setTitle(title);
    writer.setCreator(creator);
    // The author reaches the writer through this packet alone.
    writer.setDocumentXmpMetadata(xmpMetadata(title, writtenAuthor, creator, forArchive));
}
