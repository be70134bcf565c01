#pragma once

#include "KinweaveCore/Gedcom/GedcomIssue.h"

#include <QVariantMap>

class GedcomUnparsableTag;

// An event whose date text the date parser could not read, as the issues sheet lists it.
struct GedcomDateIssue
{
    int line = 0; // the event's line in the file
    QString date; // the date as written
    QString eventName; // the event's type ("Birth")
    QString ownerName; // the person or family it belongs to

    bool operator==(const GedcomDateIssue &) const = default;
};
using GedcomDateIssueList = QList<GedcomDateIssue>;

// What the issues analyser needs of an import: its issues, the number of events whose dates did
// not parse, and a way to apply what the user chose for lines that were not taken. The importer
// that writes GedcomData into a database implements it.
class GedcomIssueProvider
{
public:
    virtual ~GedcomIssueProvider() = default;

    virtual GedcomIssueList gedcomIssues() const = 0;
    virtual GedcomDateIssueList eventsWithDateIssues() const { return {}; }
    virtual int numberOfEventsWithDateIssues() const { return int(eventsWithDateIssues().size()); }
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
