#pragma once

#include "KinweaveCore/Gedcom/GedcomIssue.h"

#include "platform/KeyValueCoding.h"

#include <QVariantMap>

// One kind of line the import did not take (the same tag at the same place, "INDI._MILT"), with
// every occurrence and the ways the user may resolve it. Table cells read its keys: "tag",
// "path", "numberOfOccurrences", "lineNumbers", "issueDescription".
class GedcomUnparsableTag : public KeyValueCoding
{
public:
    // Identifiers of the resolve actions ("actionIdentifier" of a dictionary).
    static constexpr char ignoreAction[] = "ignore";
    static constexpr char importAsNoteAction[] = "importAsNote";

    GedcomUnparsableTag(const QString &tag, const QString &path, const QString &key);

    QString tag() const { return m_tag; }
    QString path() const { return m_path; }
    QString key() const { return m_key; }
    const GedcomIssueList &issues() const { return m_issues; }
    void addIssue(const GedcomIssue &issue);
    int numberOfOccurrences() const { return int(m_issues.size()); }
    // "12, 40, 77" (the first lines, shortened when there are many).
    QString lineNumbers() const;
    QString issueDescription() const;

    // Dictionaries with "actionDisplayName" (the menu title) and "actionIdentifier".
    const QList<QVariantMap> &possibleResolveActionDictionaries() const { return m_actions; }
    // One of the dictionaries above, compared by identity; the first ("ignore") at the start.
    const QVariantMap *selectedResolveActionDictionary() const { return m_selected; }
    // Takes only a dictionary of this tag's list (by identity); others are refused.
    bool setSelectedResolveActionDictionary(const QVariantMap *action);
    QString selectedActionIdentifier() const;

    QVariant valueForKey(const QString &key) const override;

private:
    void buildActions();

    QString m_tag;
    QString m_path;
    QString m_key;
    GedcomIssueList m_issues;
    QList<QVariantMap> m_actions;
    const QVariantMap *m_selected = nullptr;
    bool m_canKeepAsNote = false;
};
