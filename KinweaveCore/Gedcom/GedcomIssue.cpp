#include "GedcomIssue.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The table's texts are compiled into the program's resources; a program without them (or a
// missing key) shows the key itself.
const QTranslator *coreGedcomTable()
{
    static const QTranslator *table = [] {
        auto *translator = new QTranslator;
        if (!translator->load(QStringLiteral(":/texts/CoreGedcom.qm"))) {
            delete translator;
            return static_cast<QTranslator *>(nullptr);
        }
        return translator;
    }();
    return table;
}

} // namespace

QString GedcomIssue::localizedDescription() const
{
    return localizedText(key, arguments);
}

QString GedcomIssue::localizedText(const QString &key, const QStringList &arguments)
{
    QString text;
    if (const QTranslator *table = coreGedcomTable())
        text = table->translate("CoreGedcom", key.toUtf8().constData());
    if (text.isEmpty())
        text = QCoreApplication::translate("CoreGedcom", key.toUtf8().constData());
    QString result;
    result.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9') {
            const int index = text.at(i + 1).unicode() - u'1';
            if (index < arguments.size()) {
                result.append(arguments.at(index));
                ++i;
                continue;
            }
        }
        result.append(c);
    }
    return result;
}
