/*
 * Imports a GEDCOM file into a database and accepts it only if nothing was lost on the way. After
 * the importer has run, its issues and the dates of the stored events are checked, and what is
 * found is gathered into one message, worded by describe() and owner(). The start person is set
 * last, once these checks have passed. A refusal does not take back what was imported, so after
 * false the caller should discard the database, not save it.
 */
#include "tools/SampleTreeGenerator/SampleTree.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QFileInfo>
#include <QStringList>

namespace {
// "SampleTree.ged, line 12 (INDI.BIRT.XYZ): what happened" and the lines concerned.
QString describe(const GedcomIssue &issue, const QString &fileName)
{
    QString text = fileName;
    // A line number of 0 stands for no particular line and is left out, as is an empty path.
    if (issue.line > 0)
        text += QStringLiteral(", line %1").arg(issue.line);
    if (!issue.path.isEmpty())
        text += QStringLiteral(" (%1)").arg(issue.path);
    text += QStringLiteral(": ") + issue.localizedDescription();
    if (!issue.lines.isEmpty())
        text += QStringLiteral("\n    ")
            + QString(issue.lines).replace(QLatin1Char('\n'), QStringLiteral("\n    "));
    return text;
}

// "Birth of James Abernethy": which event of whom.
QString owner(const Event *event)
{
    // The name stays empty when the event has no person or family, and the text is then the type
    // alone.
    QString name;
    if (const auto *personEvent = dynamic_cast<const PersonEvent *>(event))
        name = personEvent->person() ? personEvent->person()->fullName() : QString();
    else if (const auto *familyEvent = dynamic_cast<const FamilyEvent *>(event))
        name = familyEvent->family() ? familyEvent->family()->familyName() : QString();
    const QString type = event->conclusionType()
        ? event->conclusionType()->localizedTypeNameStringForDisplay()
        : event->typeIdentifier();
    return name.isEmpty() ? type : type + QStringLiteral(" of ") + name;
}
} // namespace

bool SampleTree::importGedcom(ManagedObjectContext *context, const QString &path, QString *error)
{
    const QString fileName = QFileInfo(path).fileName();
    GedcomImporter importer(context);
    Message importError;
    // A failed import ends here with the importer's own message; the issues are read only after a
    // successful one.
    if (!importer.importFileAtPath(path, &importError)) {
        *error = QStringLiteral("%1 cannot be imported: %2").arg(fileName, importError.logLine());
        return false;
    }

    // Notices lose nothing; anything left out or repaired is a fault of the file (or the importer)
    // that would ship.
    QStringList faults;
    // Every problem is collected before returning, so one run lists all that needs correcting in
    // the file.
    for (const GedcomIssue &issue : importer.gedcomIssues()) {
        if (issue.kind != GedcomIssue::Kind::Notice)
            faults.append(describe(issue, fileName));
    }
    for (const Event *event : context->objectsOfEntityAs<Event>(QStringLiteral("Event"))) {
        const QString date = event->date().trimmed();
        // An event without a date is fine; only text that the parser cannot turn into a valid date
        // counts.
        if (!date.isEmpty() && !DateParser::dateFromString(date).isValid())
            faults.append(QStringLiteral("%1: the date \"%2\" (%3) is not understood")
                              .arg(fileName, date, owner(event)));
    }
    if (!faults.isEmpty()) {
        *error =
            QStringLiteral("%1 was not imported whole:\n").arg(fileName) + faults.join(QLatin1Char('\n'));
        return false;
    }

    Person *start = nullptr;
    for (Person *person : context->allPersonsInContext()) {
        // The ID is compared without the @ signs that surround it in the file.
        if (person->gedcomID() == QLatin1String(StartPersonGedcomID)) {
            start = person;
            break;
        }
    }
    if (!start) {
        *error = QStringLiteral("%1 has no person @%2@ to open the tree with")
                     .arg(fileName, QLatin1String(StartPersonGedcomID));
        return false;
    }
    context->setStartPerson(start);
    return true;
}
