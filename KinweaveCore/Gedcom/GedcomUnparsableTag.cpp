/*
 * Gathers the occurrences of one kind of line the import did not take and offers the ways to
 * resolve them. Each added issue may widen the list of actions, which is then rebuilt with the
 * user's choice kept. The choice is a pointer into that list, so changes to the list must go
 * through buildActions. The values are also served by key name.
 */
#include "KinweaveCore/Gedcom/GedcomUnparsableTag.h"

GedcomUnparsableTag::GedcomUnparsableTag(const QString &tag, const QString &path, const QString &key)
    : m_tag(tag)
    , m_path(path)
    , m_key(key)
{
}

void GedcomUnparsableTag::addIssue(const GedcomIssue &issue)
{
    m_issues.append(issue);
    // Lines inside a record can be kept as a note of that record.
    const bool canKeepAsNote = m_canKeepAsNote || (!issue.recordXref.isEmpty() && !issue.lines.isEmpty());
    // Once one issue allows a note the flag stays set, so the list is built for the first issue
    // and at most once more.
    if (m_actions.isEmpty() || canKeepAsNote != m_canKeepAsNote) {
        m_canKeepAsNote = canKeepAsNote;
        buildActions();
    }
}

void GedcomUnparsableTag::buildActions()
{
    // The choice is remembered by its identifier, because clearing the list leaves m_selected
    // pointing at nothing.
    const QString previous = selectedActionIdentifier();
    m_actions.clear();
    m_actions.append({{QStringLiteral("actionIdentifier"), QString::fromLatin1(ignoreAction)},
        {QStringLiteral("actionDisplayName"),
            GedcomIssue::localizedText(QStringLiteral("_GedcomImporterIssuesAnalyzer_ResolveIgnore"))}});
    if (m_canKeepAsNote) {
        m_actions.append({{QStringLiteral("actionIdentifier"), QString::fromLatin1(importAsNoteAction)},
            {QStringLiteral("actionDisplayName"),
                GedcomIssue::localizedText(
                    QStringLiteral("_GedcomImporterIssuesAnalyzer_ResolveImportAsNote"))}});
    }
    // Pointers are taken only after the last append, since appending can move the elements.
    m_selected = &m_actions.first();
    for (const QVariantMap &action : std::as_const(m_actions)) {
        if (action.value(QStringLiteral("actionIdentifier")).toString() == previous)
            m_selected = &action;
    }
}

QString GedcomUnparsableTag::lineNumbers() const
{
    constexpr int shown = 10;
    QStringList numbers;
    for (qsizetype i = 0; i < m_issues.size() && i < shown; ++i)
        numbers.append(QString::number(m_issues.at(i).line));
    QString text = numbers.join(QStringLiteral(", "));
    // Eleven issues give ten numbers followed by an ellipsis.
    if (m_issues.size() > shown)
        text += QStringLiteral(", ") + QChar(0x2026);
    return text;
}

QString GedcomUnparsableTag::issueDescription() const
{
    return m_issues.isEmpty() ? QString() : m_issues.first().localizedDescription();
}

// An equal copy of a dictionary is refused, and so is null, because only the addresses are
// compared.
bool GedcomUnparsableTag::setSelectedResolveActionDictionary(const QVariantMap *action)
{
    for (const QVariantMap &candidate : std::as_const(m_actions)) {
        if (&candidate == action) {
            m_selected = action;
            didChangeValueForKey(QStringLiteral("selectedResolveActionDictionary"));
            return true;
        }
    }
    return false;
}

QString GedcomUnparsableTag::selectedActionIdentifier() const
{
    return m_selected ? m_selected->value(QStringLiteral("actionIdentifier")).toString() : QString();
}

QVariant GedcomUnparsableTag::valueForKey(const QString &key) const
{
    if (key == u"tag")
        return m_tag;
    if (key == u"path")
        return m_path;
    if (key == u"numberOfOccurrences")
        return numberOfOccurrences();
    if (key == u"lineNumbers")
        return lineNumbers();
    if (key == u"issueDescription")
        return issueDescription();
    return KeyValueCoding::valueForKey(key);
}
