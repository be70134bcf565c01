#include "platform/FileNames.h"

namespace {
// What the file systems we write to take in one name.
constexpr qsizetype maximumNameBytes = 255;
} // namespace

QString FileNames::fromTitle(const QString &title, const QString &extension, const QString &fallback)
{
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    const auto clean = [](QString name) {
        for (QChar &c : name) {
            if (c == u'/' || c == u'"' || c.category() == QChar::Other_Control || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator)
                c = u' ';
        }
        name = name.simplified();
        while (name.startsWith(u'.'))
            name = name.mid(1).trimmed();
        return name;
    };
    QString name = clean(title);
    // The extension the title ends with is kept as written.
    QString ownSuffix = suffix;
    if (!suffix.isEmpty() && name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) {
        ownSuffix = name.right(suffix.size());
        name = name.chopped(suffix.size()).trimmed();
    }
    if (name.isEmpty()) {
        name = clean(fallback);
        ownSuffix = suffix;
    }
    if (name.isEmpty())
        return QString();
    const qsizetype room = maximumNameBytes - ownSuffix.toUtf8().size();
    while (!name.isEmpty() && name.toUtf8().size() > room) {
        // A character beyond the basic plane is two code units: never cut between them.
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    }
    return name.trimmed() + ownSuffix;
}
