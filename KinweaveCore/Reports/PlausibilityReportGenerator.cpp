/*
 * Runs the chosen plausibility checks over the listed persons and the families they are parents
 * in, and lays the findings out as one titled table per check. The choice comes from the options
 * controller or the setter and is held as a list plus a flag that tells whether one was made.
 * findingsByCheck reads that choice, collects the records, runs the analyzer, drops findings about
 * hidden records and restores the order of the checks. buildReportElements calls it once, then
 * turns the groups into a title with counts, headings and rows, or into a single line of text when
 * there are no groups.
 */
#include "KinweaveCore/Reports/PlausibilityReportGenerator.h"

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Plausibility/PlausibilityAnalyzer.h"
#include "KinweaveCore/Reports/ReportElementsBuilder.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportTableElement.h"

#include <QHash>
#include <QSet>

KW_REGISTER_REPORT_GENERATOR(PlausibilityReportGenerator)

namespace {
namespace P = PlausibilityReportKeys;
using R = ReportTextRole;
} // namespace

PlausibilityReportGenerator::PlausibilityReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseListReportGenerator(context, parent)
{
}

QString PlausibilityReportGenerator::reportName() const
{
    return localizedText(reportNameKey);
}

void PlausibilityReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseListReportGenerator::configureWithOptionsController(controller);
    if (!controller)
        return;
    const QVariant names = controller->valueForKey(QString::fromLatin1(P::EnabledAnalyzerClassNamesOption));
    // An invalid value means the controller holds no choice, so the present one stays. A valid but
    // empty list is a choice and turns every check off.
    if (names.isValid())
        setEnabledAnalyzerClassNames(names.toStringList());
}

QStringList PlausibilityReportGenerator::enabledAnalyzerClassNames() const
{
    // The flag, not the list's emptiness, decides: an empty list that was set is returned as it
    // is.
    if (m_hasEnabledAnalyzerClassNames)
        return m_enabledAnalyzerClassNames;
    // The default is gathered anew at each call and never stored, so reading it does not count as
    // making a choice.
    QStringList all;
    for (const BaseSubPlausibilityAnalyzer *analyzer : PlausibilityAnalyzer::allAnalyzerClasses())
        all << analyzer->className();
    return all;
}

void PlausibilityReportGenerator::setEnabledAnalyzerClassNames(const QStringList &names)
{
    // Names are kept unfiltered; findingsByCheck leaves out the unknown ones when it runs.
    m_enabledAnalyzerClassNames = names;
    m_hasEnabledAnalyzerClassNames = true;
}

QList<QPair<QString, QList<PlausibilityResult>>> PlausibilityReportGenerator::findingsByCheck() const
{
    // Checks of names no longer known are dropped: none of them would run all.
    QStringList enabled;
    for (const QString &name : enabledAnalyzerClassNames()) {
        if (PlausibilityAnalyzer::analyzerClassNamed(name))
            enabled << name;
    }
    const QList<Person *> persons = objectsToListAs<Person>(QStringLiteral("Person"));
    if (enabled.isEmpty() || persons.isEmpty())
        return {};
    QList<ManagedObject *> objects;
    QSet<const Family *> families;
    for (Person *person : persons)
        objects << person;
    for (Person *person : persons) {
        for (Family *family : person->familiesWithPersonAsParent()) {
            // A family is reached once through each listed parent, so the set keeps it from being
            // analyzed twice: two listed parents with one family in common give three objects, not
            // four.
            if (family->isAlive() && !families.contains(family) && !isHiddenAsPrivate(family)) {
                families.insert(family);
                objects << family;
            }
        }
    }
    PlausibilityAnalyzer analyzer(context());
    analyzer.setObjectsToAnalyze(objects);
    analyzer.setEnabledAnalyzerClassNames(enabled);
    QHash<QString, QList<PlausibilityResult>> byCheck;
    for (const PlausibilityResult &result : analyzer.analyze()) {
        // One hidden record is enough to drop the whole finding, even when the other records it
        // concerns may be shown.
        bool hidden = false;
        for (const ManagedObject *affected : result.affectedObjects())
            hidden = hidden || isHiddenAsPrivate(affected);
        if (!hidden)
            byCheck[result.responsibleSubPlausibilityAnalyzerClassName()] << result;
    }
    QList<QPair<QString, QList<PlausibilityResult>>> grouped;
    // A QHash has no dependable order, so the groups are read out along the list of checks. A
    // check without findings gets no group, which means every group returned holds at least one
    // result.
    for (const BaseSubPlausibilityAnalyzer *analyzerClass : PlausibilityAnalyzer::allAnalyzerClasses()) {
        const auto found = byCheck.constFind(analyzerClass->className());
        if (found != byCheck.cend())
            grouped << qMakePair(analyzerClass->className(), found.value());
    }
    return grouped;
}

ReportElementList PlausibilityReportGenerator::buildReportElements(Message *)
{
    const QString entity = QStringLiteral("Person");
    const qsizetype personCount = objectsToList(entity).size();
    if (personCount == 0)
        return nothingToListReport(entity);
    const QList<QPair<QString, QList<PlausibilityResult>>> groups = findingsByCheck();
    // Findings are counted, not records: groups of 2 and 3 findings give 5, however many persons
    // each finding concerns.
    qsizetype total = 0;
    for (const auto &group : groups)
        total += group.second.size();
    ReportElementsBuilder builder(style(), localizationManager());
    addListTitle(builder,
        countText(personCount, "_Output_ListReport_OnePerson", "_Output_ListReport_Persons")
            + QStringLiteral(" · ")
            + countText(
                total, "_Output_PlausibilityReport_OneProblem", "_Output_PlausibilityReport_Problems"),
        entity);
    if (groups.isEmpty()) {
        builder.addParagraph(builder.text(
            localizedText(enabledAnalyzerClassNames().isEmpty() ? "_Output_PlausibilityReport_NoChecks"
                                                                : "_Output_PlausibilityReport_NoProblems"),
            R::Body));
        return builder.takeElements();
    }
    // A person is named in the findings of several checks, as a child and as a parent.
    QHash<const ManagedObject *, QString> names;
    // Works out each object's name once and keeps it for later rows. A null object fails both
    // casts and gets an empty name.
    const auto nameOfObject = [&](const ManagedObject *object) {
        auto found = names.constFind(object);
        if (found == names.cend()) {
            const auto *person = dynamic_cast<const Person *>(object);
            const auto *base = dynamic_cast<const BaseObject *>(object);
            found = names.insert(object,
                person     ? nameOf(person)
                    : base ? base->objectDescription()
                           : QString());
        }
        return found.value();
    };
    const ReportTextRun body = builder.look(R::TableBody);
    const ReportTextRun link = builder.linkLook(R::TableBody);
    for (const auto &[className, results] : groups) {
        const BaseSubPlausibilityAnalyzer *analyzerClass =
            PlausibilityAnalyzer::analyzerClassNamed(className);
        // The number in brackets is the count of findings in this group; the class name stands in
        // if the check cannot be found.
        builder.addHeading((analyzerClass ? analyzerClass->displayName() : className) + QStringLiteral(" (")
            + QString::number(results.size()) + QLatin1Char(')'));
        std::shared_ptr<ReportTableElement> table =
            builder.addTable({localizedText("_Output_PlausibilityReport_Concerns"),
                                 localizedText("_Output_PlausibilityReport_Problem")},
                {4, 7});
        for (const PlausibilityResult &result : results) {
            const QList<ManagedObject *> affected = result.affectedObjects();
            // Findings with several records, or with none, take the longer way below, since each
            // name there needs a link of its own.
            if (affected.size() == 1) {
                // The finding of one person: its name packed straight into the table.
                const ManagedObject *object = affected.first();
                table->addPackedRow({table->packText(nameOfObject(object), link,
                                         object ? object->objectIDString() : QString()),
                    table->packText(result.localizedDescription(), body)});
                continue;
            }
            ReportRichText concerns;
            for (qsizetype i = 0; i < affected.size(); ++i) {
                const ManagedObject *object = affected.at(i);
                // The comma goes before every name but the first and has the plain body look, so
                // it belongs to neither neighbouring link: three records read "A, B, C" with three
                // separate links.
                if (i > 0)
                    concerns.append(QStringLiteral(", "), builder.look(R::TableBody));
                concerns.append(builder.linkText(nameOfObject(object), object, R::TableBody));
            }
            builder.addTableRow(
                table.get(), {concerns, builder.text(result.localizedDescription(), R::TableBody)});
        }
    }
    return builder.takeElements();
}
