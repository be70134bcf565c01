/*
 * Tests and rewrites text properties with one set of match settings. valueMatches() decides,
 * replacedValue() builds the new text from the same decision, matchedObjects() collects and sorts
 * the hits, and replaceValuesInObjects() queues the new texts in a MaintenanceRewrite and commits
 * them together. Entity, properties and match text must be set before searching, otherwise nothing
 * is found.
 */
#include "KinweaveCore/Maintenance/MaintenanceSearchAndReplace.h"

#include "KinweaveCore/Maintenance/MaintenanceRewrite.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/ManagedObject.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QCollator>

#include <algorithm>

MaintenanceSearchAndReplace::MaintenanceSearchAndReplace(ManagedObjectContext *context)
    : m_context(context)
{
}

// An empty match text or an empty value matches nothing. A compare mode other than the three named
// here is treated as Contains.
bool MaintenanceSearchAndReplace::valueMatches(const QString &value) const
{
    if (m_match.isEmpty() || value.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = m_matchMode == MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (m_compareMode) {
    case BeginsWith:
        return value.startsWith(m_match, cs);
    case EndsWith:
        return value.endsWith(m_match, cs);
    case WholeValue:
        return value.compare(m_match, cs) == 0;
    default:
        return value.contains(m_match, cs);
    }
}

QString MaintenanceSearchAndReplace::replacedValue(const QString &value) const
{
    if (!valueMatches(value))
        return value;
    const Qt::CaseSensitivity cs = m_matchMode == MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (m_compareMode) {
    // Only the matched start is cut off, whatever its case: with "St." to be replaced by "Saint"
    // and case ignored, "st. Mary" becomes "Saint Mary".
    case BeginsWith:
        return m_replace + value.mid(m_match.size());
    case EndsWith:
        return value.left(value.size() - m_match.size()) + m_replace;
    case WholeValue:
        return m_replace;
    default: {
        QString result = value;
        // Replaces every occurrence and does not search the inserted text again: "a" to "aa" turns
        // "banana" into "baanaanaa".
        return result.replace(m_match, m_replace, cs);
    }
    }
}

QList<ManagedObject *> MaintenanceSearchAndReplace::matchedObjects() const
{
    QList<ManagedObject *> matches;
    if (!m_context || m_match.isEmpty() || m_keys.isEmpty() || m_entityName.isEmpty())
        return matches;
    for (ManagedObject *object : m_context->objectsOfEntity(m_entityName)) {
        for (const QString &key : m_keys) {
            if (valueMatches(object->valueForKey(key).toString())) {
                matches.append(object);
                // One matching property is enough; going on could list the object twice.
                break;
            }
        }
    }
    // By what the list shows of them; the description is computed once per object.
    QList<QPair<QString, ManagedObject *>> keyed;
    keyed.reserve(matches.size());
    for (ManagedObject *object : std::as_const(matches)) {
        // An object that is no BaseObject gets an empty description and stays in the list.
        auto *base = dynamic_cast<BaseObject *>(object);
        keyed.append({base ? base->objectDescription() : QString(), object});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(keyed.begin(), keyed.end(),
        [&collator](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    // keyed holds one entry for each match, so the sorted objects can overwrite the list in place.
    for (qsizetype i = 0; i < keyed.size(); ++i)
        matches[i] = keyed.at(i).second;
    return matches;
}

// Works on the objects passed in, which may come from an earlier search, so dead ones are skipped
// and each value is tested again with the current settings.
int MaintenanceSearchAndReplace::replaceValuesInObjects(const QList<ManagedObject *> &objects, Message *error)
{
    MaintenanceRewrite rewrite(m_context);
    int changed = 0;
    for (ManagedObject *object : objects) {
        if (!object || !object->isAlive())
            continue;
        const int before = rewrite.count();
        for (const QString &key : std::as_const(m_keys)) {
            const QString value = object->valueForKey(key).toString();
            const QString next = replacedValue(value);
            if (next != value)
                rewrite.setValue(object, key, next);
        }
        // Compares the queue length before and after, so an object counts once however many of its
        // properties change, and not at all if no write was queued.
        changed += rewrite.count() > before ? 1 : 0;
    }
    if (!rewrite.commit(
            L("DatabaseMaintenance", "_DatabaseMaintenanceSearchAndReplace_UndoActionName"), error))
        return -1;
    return changed;
}
