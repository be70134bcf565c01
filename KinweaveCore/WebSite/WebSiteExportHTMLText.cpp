/*
 * Turns user texts into HTML for the exported pages: a text is escaped first and tags are put
 * around it afterwards. reducedRichText() lets QTextDocument parse the input, walks its blocks and
 * has fragmentHtml() write each run of text, with links going through safeHref(). The output is
 * built from the document model, so no markup of the input is copied.
 */
#include "KinweaveCore/WebSite/WebSiteExportHTMLText.h"

#include "KinweaveCore/Support/XmlText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>

QString WebSiteExportHTMLText::escaped(const QString &text)
{
    return XmlText::escaped(text);
}

QString WebSiteExportHTMLText::isolated(const QString &text)
{
    return QStringLiteral("<bdi>") + escaped(text) + QStringLiteral("</bdi>");
}

QString WebSiteExportHTMLText::safeHref(const QString &link)
{
    const QUrl url(link.trimmed());
    if (!url.isValid())
        return QString();
    // An address without a scheme has an empty one here and is refused like other schemes outside
    // the three. A mailto address has no host, so its path is tested instead.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) {
        if (url.path().isEmpty())
            return QString();
    } else if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return QString();
    } else if (url.host().isEmpty()) {
        return QString();
    }
    // Encoded as a URL first, then escaped for the attribute, which turns the & between two query
    // values into an entity.
    return escaped(QString::fromUtf8(url.toEncoded()));
}

namespace {
QString fragmentHtml(const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    QString text = WebSiteExportHTMLText::escaped(fragment.text());
    // Lines broken inside a paragraph.
    text.replace(QChar(QChar::LineSeparator), QStringLiteral("<br>"));
    if (text.isEmpty())
        return text;
    if (format.fontWeight() >= QFont::Bold)
        text = QStringLiteral("<strong>") + text + QStringLiteral("</strong>");
    if (format.fontItalic())
        text = QStringLiteral("<em>") + text + QStringLiteral("</em>");
    if (format.fontUnderline() && !format.isAnchor())
        text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
    if (format.isAnchor()) {
        const QString href = WebSiteExportHTMLText::safeHref(format.anchorHref());
        // A refused link keeps its text and loses only the anchor. Both values go in with one
        // arg() call, which replaces in a single pass: with chained calls a %2F inside the address
        // would be taken for the second marker.
        if (!href.isEmpty())
            text = QStringLiteral("<a href=\"%1\" rel=\"nofollow noopener\">%2</a>").arg(href, text);
    }
    return text;
}
} // namespace

QString WebSiteExportHTMLText::reducedRichText(const QString &html)
{
    if (html.trimmed().isEmpty())
        return QString();
    QTextDocument document;
    if (Qt::mightBeRichText(html))
        document.setHtml(html);
    else
        document.setPlainText(html);
    QString out;
    QTextList *openList = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid())
                line += fragmentHtml(it.fragment());
        }
        QTextList *list = block.textList();
        if (openList && list != openList) {
            // Styles of QTextListFormat are negative: disc, circle and square are -1 to -3,
            // ListDecimal is -4 and the letter and roman styles lie below it. So anything up to
            // ListDecimal is a numbered list.
            out += openList->format().style() <= QTextListFormat::ListDecimal ? QStringLiteral("</ol>\n")
                                                                              : QStringLiteral("</ul>\n");
            openList = nullptr;
        }
        if (list) {
            if (!openList) {
                openList = list;
                out += list->format().style() <= QTextListFormat::ListDecimal ? QStringLiteral("<ol>\n")
                                                                              : QStringLiteral("<ul>\n");
            }
            // An empty list item is written, whereas an empty paragraph is dropped by the test
            // below.
            out += QStringLiteral("<li>") + line + QStringLiteral("</li>\n");
        } else if (!line.trimmed().isEmpty()) {
            out += QStringLiteral("<p>") + line + QStringLiteral("</p>\n");
        }
    }
    // A list that runs to the last block has no following block that would close it.
    if (openList)
        out += openList->format().style() <= QTextListFormat::ListDecimal ? QStringLiteral("</ol>\n")
                                                                          : QStringLiteral("</ul>\n");
    return out;
}

QString WebSiteExportHTMLText::fileNameForIdentifier(const QString &identifier)
{
    QString name;
    name.reserve(identifier.size());
    for (const QChar c : identifier) {
        const char16_t u = c.unicode();
        // Plain ranges keep the name ASCII, which isLetterOrNumber() would not: A1/p 7 becomes
        // A1p7. Identifiers that differ only in the dropped characters get the same name.
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
            || u == '_')
            name.append(c);
    }
    return name;
}
