#include "app/Controls/AutoCompletition.h"

#include "app/Controls/ControlsLogging.h"

#include "KinweaveCore/Model/EntityDescription.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/StringFolding.h"

#include <algorithm>

QStringList AutoCompletition::autoCompletitionStringsForObjectName(const QString &objectName,
    const QString &andKey, ManagedObjectContext *inManagedObjectContext, const QString &withBeginningString,
    const QStringList &omittingStrings)
{
    if (!inManagedObjectContext || withBeginningString.isEmpty() || objectName.isEmpty() || andKey.isEmpty())
        return {};
    const EntityDescription *entity = inManagedObjectContext->model().entity(objectName);
    if (!entity) {
        qCWarning(lcControls) << "No suggestions: no entity" << objectName;
        return {};
    }
    // Every concrete entity must store the key as text: the fetch compares text only.
    QList<const EntityDescription *> concrete = entity->concreteEntities();
    if (concrete.isEmpty())
        concrete = {entity};
    for (const EntityDescription *e : std::as_const(concrete)) {
        const AttributeDescription *attribute = e->attribute(andKey);
        if (!attribute || attribute->type != AttributeType::String) {
            qCWarning(lcControls) << "No suggestions:" << objectName << "has no text attribute" << andKey;
            return {};
        }
    }

    // The model's text column holds each distinct value once, so a one-letter prefix over a large
    // tree does not visit every person.
    QStringList values;
    if (!inManagedObjectContext->distinctStringValuesBeginningWith(
            objectName, andKey, withBeginningString, &values))
        return {};
    // Exact comparison: a value differing from an omitted one only in case or diacritics stays.
    for (const QString &omitted : omittingStrings)
        values.removeAll(omitted);
    // Collation breaks ties between equal lengths, so the list does not depend on storage order.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(values.size()));
    for (const QString &v : std::as_const(values))
        keyed.emplace_back(StringFolding::collationKey(v), v);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.second.size() != b.second.size())
            return a.second.size() < b.second.size();
        const int byKey = StringFolding::compareKeys(a.first, b.first);
        return byKey != 0 ? byKey < 0 : a.second < b.second;
    });
    QStringList sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

QString AutoCompletition::completedString(const QStringList &suggestions, const QString &typed)
{
    if (typed.isEmpty())
        return QString();
    for (const QString &suggestion : suggestions) {
        const qsizetype length = std::min(suggestion.size(), typed.size());
        if (QStringView(suggestion).left(length).compare(QStringView(typed), Qt::CaseInsensitive) == 0)
            return suggestion;
    }
    return QString();
}
