/*
 * Turns the issue list of an import into entries the user can act on and into a text report.
 * analyze() comes first: it fills the grouped entries that unparsableTags() hands out, and
 * resolve() later reads the action selected in each of them and passes it back to the importer.
 * The report does not depend on that grouping, since it asks the importer for its issues again.
 */
#include "KinweaveCore/Gedcom/GedcomImporterIssuesAnalyzer.h"

#include <QHash>

namespace {

QString text(const char *key, const QStringList &arguments = {})
{
    return GedcomIssue::localizedText(QString::fromLatin1(key), arguments);
}

} // namespace

GedcomImporterIssuesAnalyzer::GedcomImporterIssuesAnalyzer(GedcomIssueProvider *gedcomImporter)
    : m_importer(gedcomImporter)
{
}

bool GedcomImporterIssuesAnalyzer::analyze()
{
    // The old entries are destroyed here, so pointers from an earlier unparsableTags() call end
    // with them, as do the actions selected in them.
    m_tags.clear();
    m_cutOff.reset();
    m_issues = m_importer ? m_importer->gedcomIssues() : GedcomIssueList();
    QHash<QString, GedcomUnparsableTag *> byPlace;
    for (const GedcomIssue &issue : m_issues) {
        if (issue.kind == GedcomIssue::Kind::CutOff && !m_cutOff)
            m_cutOff = issue;
        // An issue without a line number gets no entry to resolve, but the report still lists it.
        if (issue.kind != GedcomIssue::Kind::NotTaken || issue.line <= 0)
            continue;
        const QString tag = issue.tag.isEmpty() ? QStringLiteral("?") : issue.tag;
        const QString path = issue.path.isEmpty() ? tag : issue.path;
        // The same path under two different keys gives two entries, because each entry carries a
        // single key.
        const QString group = issue.key + u'|' + path;
        GedcomUnparsableTag *entry = byPlace.value(group);
        if (!entry) {
            m_tags.push_back(std::make_unique<GedcomUnparsableTag>(tag, path, issue.key));
            // The raw pointer stays valid while m_tags grows: the vector moves its unique_ptrs,
            // not the entries they own.
            entry = m_tags.back().get();
            byPlace.insert(group, entry);
        }
        entry->addIssue(issue);
    }
    const int dateIssues = m_importer ? m_importer->numberOfEventsWithDateIssues() : 0;
    // Repairs and notices do not count: a file with three repairs and nothing else gives false,
    // yet its report lists all three.
    return m_cutOff || !m_tags.empty() || dateIssues > 0;
}

QList<GedcomUnparsableTag *> GedcomImporterIssuesAnalyzer::unparsableTags() const
{
    QList<GedcomUnparsableTag *> tags;
    tags.reserve(qsizetype(m_tags.size()));
    for (const auto &tag : m_tags)
        tags.append(tag.get());
    return tags;
}

QString GedcomImporterIssuesAnalyzer::generateGedcomErrorReport() const
{
    const GedcomIssueList issues = m_importer ? m_importer->gedcomIssues() : m_issues;
    QStringList report;
    report.append(text("_GedcomImporterIssuesAnalyzer_ReportTitle"));
    if (m_importer && !m_importer->gedcomFileName().isEmpty())
        report.append(m_importer->gedcomFileName());
    const int dateIssues = m_importer ? m_importer->numberOfEventsWithDateIssues() : 0;
    if (issues.isEmpty() && dateIssues == 0) {
        report.append(QString());
        report.append(text("_GedcomImporterIssuesAnalyzer_ReportNoIssues"));
        return report.join(u'\n');
    }
    const struct
    {
        GedcomIssue::Kind kind;
        const char *heading;
    } sections[] = {
        {GedcomIssue::Kind::CutOff, "_GedcomImporterIssuesAnalyzer_ReportCutOff"},
        {GedcomIssue::Kind::NotTaken, "_GedcomImporterIssuesAnalyzer_ReportNotTaken"},
        {GedcomIssue::Kind::Repaired, "_GedcomImporterIssuesAnalyzer_ReportRepaired"},
        {GedcomIssue::Kind::Notice, "_GedcomImporterIssuesAnalyzer_ReportNotices"},
    };
    // The table sets the order of the sections; within one, issues keep the order of the list.
    for (const auto &section : sections) {
        QStringList entries;
        for (const GedcomIssue &issue : issues) {
            if (issue.kind != section.kind)
                continue;
            const QString description = issue.localizedDescription();
            QString entry = issue.line > 0
                ? text("_GedcomImporterIssuesAnalyzer_ReportLine", {QString::number(issue.line), description})
                : description;
            if (!issue.lines.isEmpty()) {
                for (const QString &line : issue.lines.split(u'\n'))
                    entry += QStringLiteral("\n    ") + line;
            }
            entries.append(entry);
        }
        if (entries.isEmpty())
            continue;
        report.append(QString());
        // The number counts issues, not groups or text lines: five issues sharing one entry count
        // as five.
        report.append(text(section.heading, {QString::number(entries.size())}));
        report.append(entries);
    }
    if (dateIssues > 0) {
        report.append(QString());
        report.append(text("_GedcomImporterIssuesAnalyzer_ReportDateIssues", {QString::number(dateIssues)}));
    }
    return report.join(u'\n');
}

void GedcomImporterIssuesAnalyzer::resolve()
{
    if (!m_importer)
        return;
    for (const auto &tag : m_tags) {
        // Nothing leaves m_tags here, so a second call would pass the selected actions on again.
        const QVariantMap *action = tag->selectedResolveActionDictionary();
        if (action && tag->selectedActionIdentifier() != QLatin1String(GedcomUnparsableTag::ignoreAction))
            m_importer->resolveUnparsableTag(*tag, *action);
    }
}
