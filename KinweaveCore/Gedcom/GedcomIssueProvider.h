#pragma once

#include "KinweaveCore/Gedcom/GedcomIssue.h"

#include <QVariantMap>

class GedcomUnparsableTag;

// What the issues analyser needs of an import: its issues, the number of events whose dates did
// not parse, and a way to apply what the user chose for lines that were not taken. The importer
// that writes GedcomData into a database implements it.
class GedcomIssueProvider
{
public:
    virtual ~GedcomIssueProvider() = default;

    virtual GedcomIssueList gedcomIssues() const = 0;
    virtual int numberOfEventsWithDateIssues() const { return 0; }
    // The GEDCOM file's name, for the report.
    virtual QString gedcomFileName() const { return QString(); }
    // Applies a resolve action (one of the tag's possibleResolveActionDictionaries) to every
    // issue of the tag. The default does nothing, which is what "ignore" means.
    virtual void resolveUnparsableTag(const GedcomUnparsableTag &tag, const QVariantMap &action)
    {
        Q_UNUSED(tag);
        Q_UNUSED(action);
    }
};
