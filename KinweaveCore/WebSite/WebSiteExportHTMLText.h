#pragma once

#include <QString>

// The one way user texts reach the pages of a web site: every text and attribute value is escaped
// here, links keep only the schemes a visitor can follow safely, and file names come from
// identifiers, never from what the user typed.
namespace WebSiteExportHTMLText {
// Text for element content and quoted attribute values (&, <, >, " and ' escaped; characters HTML
// cannot hold left out).
QString escaped(const QString &text);
// A user text in its own direction (a right-to-left name among left-to-right words), escaped.
QString isolated(const QString &text);
// The link as it may stand in href, escaped: only http, https and mailto addresses; empty for any
// other (javascript:, data:, file: …).
QString safeHref(const QString &link);
// A rich text (HTML as the comment editor writes it, or plain text) reduced to paragraphs, line
// breaks, lists, bold, italic, underline and safe links, rebuilt from its structure so that no other
// tag or attribute of the input is written.
QString reducedRichText(const QString &html);
// A name for files and anchors made of the identifier's letters, digits, '-' and '_' only.
QString fileNameForIdentifier(const QString &identifier);
} // namespace WebSiteExportHTMLText
