/*
 * Shortens payloads for issues and builds an issue's text by looking up its key and filling in the
 * numbered arguments.
 */
#include "KinweaveCore/Gedcom/GedcomIssue.h"

#include "platform/Localization.h"

namespace {
constexpr qsizetype kShortValueLength = 80;
} // namespace

QString GedcomIssue::shortenedValue(const QString &value)
{
    if (value.size() <= kShortValueLength)
        return value;
    // One character is given up for the ellipsis: 81 characters become 79 plus the mark, 80 in
    // all.
    return value.left(kShortValueLength - 1) + QChar(0x2026);
}

QString GedcomIssue::shortenedValue(QStringView value)
{
    if (value.size() <= kShortValueLength)
        return value.toString();
    return value.left(kShortValueLength - 1).toString() + QChar(0x2026);
}

QString GedcomIssue::localizedDescription() const
{
    return localizedText(key, arguments);
}

QString GedcomIssue::localizedText(const QString &key, const QStringList &arguments)
{
    const QString text = L(QString::fromLatin1(GedcomIssueKey::Table), key);
    QString result;
    result.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Just one digit counts, so "%12" is argument 1 followed by "2".
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9') {
            const int index = text.at(i + 1).unicode() - u'1';
            // A placeholder without an argument stays in the text as written.
            if (index < arguments.size()) {
                // Arguments are not scanned again, so a "%2" inside a payload stays literal.
                result.append(arguments.at(index));
                ++i;
                continue;
            }
        }
        result.append(c);
    }
    return result;
}
