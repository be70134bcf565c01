#pragma once

#include "KinweaveCore/Gedcom/GedcomIssueProvider.h"
#include "KinweaveCore/Gedcom/GedcomUnparsableTag.h"

#include <memory>
#include <optional>
#include <vector>

// Sorts the issues of an import for the user: the lines that were not taken, grouped by tag and
// place, each with the ways to resolve it, and a plain-text report of everything.
class GedcomImporterIssuesAnalyzer
{
public:
    // The importer stays owned by the caller and must outlive the analyser.
    explicit GedcomImporterIssuesAnalyzer(GedcomIssueProvider *gedcomImporter);

    GedcomIssueProvider *gedcomImporter() const { return m_importer; }

    // Groups the issues; YES when there is something to show (a file that was cut off, lines not
    // taken, or events whose dates did not parse).
    bool analyze();
    QList<GedcomUnparsableTag *> unparsableTags() const;
    // The end of a file that was cut off (kind CutOff), which the user is told first; null when
    // the file is whole.
    const GedcomIssue *cutOffIssue() const { return m_cutOff ? &*m_cutOff : nullptr; }
    // Every issue, lines not taken, repairs and remarks, as text for the user to keep or send.
    QString generateGedcomErrorReport() const;
    // Applies the resolve action chosen for each tag ("ignore" does nothing).
    void resolve();

private:
    GedcomIssueProvider *m_importer;
    GedcomIssueList m_issues;
    std::vector<std::unique_ptr<GedcomUnparsableTag>> m_tags;
    std::optional<GedcomIssue> m_cutOff;
};
