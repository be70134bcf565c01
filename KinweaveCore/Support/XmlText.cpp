/*
 * Drops the characters XML 1.0 does not allow and, in escaped, then replaces the markup
 * characters.
 */
#include "KinweaveCore/Support/XmlText.h"

namespace {
bool isAllowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}
} // namespace

QString XmlText::withoutIllegalCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is kept whole; a half without its partner is dropped.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            kept.append(c);
            kept.append(text.at(++i));
        } else if (!c.isSurrogate() && isAllowed(c.unicode())) {
            kept.append(c);
        }
    }
    return kept;
}

QString XmlText::escaped(const QString &text)
{
    QString out = withoutIllegalCharacters(text).toHtmlEscaped();
    // Comes after toHtmlEscaped, which would otherwise turn the & of &#39; into &amp;.
    return out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
}
