/*
 * Counts last and first names over the persons of the managed object context and lays out one bar
 * chart for each of the two. mostFrequent does the counting, sorting and cutting for both, with a
 * flag for which name to read; the two public wrappers and the build go through it. The counts are
 * taken anew on each call, so a build shows the database as it stands then. No start person is
 * needed.
 */
#include "KinweaveCore/Charts/NameDistributionDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramBarChartObject.h"
#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QHash>

#include <algorithm>

KW_REGISTER_DIAGRAM_GENERATOR(NameDistributionDiagramGenerator)

NameDistributionDiagramGenerator::NameDistributionDiagramGenerator(
    ManagedObjectContext *context, QObject *parent)
    : BaseDiagramGenerator(context, parent)
{
    // A chart of the whole database is headed by its name alone.
    setHeaderTitle(diagramName());
}

void NameDistributionDiagramGenerator::setNumberOfNames(int count)
{
    // Keeps the limit from 1 to 100: 0 becomes 1 and 500 becomes 100, so the resize in
    // mostFrequent never gets a negative size.
    m_numberOfNames = std::clamp(count, 1, 100);
}

QString NameDistributionDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void NameDistributionDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    if (auto value = DiagramGeneratorOptions::intOption(
            controller, NameDistributionDiagramGeneratorKeys::NumberOfNamesOption))
        setNumberOfNames(*value);
}

QList<std::pair<QString, int>> NameDistributionDiagramGenerator::mostFrequent(bool lastNames) const
{
    QHash<QString, int> counts;
    if (ManagedObjectContext *context = managedObjectContext()) {
        for (Person *person : context->allPersonsInContext()) {
            if (!person->isAlive())
                continue;
            // Outer blanks go and inner runs become one blank, so names that differ only in
            // spacing count together. Case still matters: "Miller" and "MILLER" are two entries.
            QString name = (lastNames ? person->lastName() : person->firstName()).simplified();
            // The first of several given names is the one a person goes by.
            if (!lastNames)
                name = name.section(QLatin1Char(' '), 0, 0);
            if (!name.isEmpty())
                ++counts[name];
        }
    }
    QList<std::pair<QString, int>> list;
    list.reserve(counts.size());
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        list.append({it.key(), it.value()});
    // QHash has no fixed order, so the tie rule decides who makes the cut: with Miller 5, Baker 3,
    // Adams 3 and a limit of 2, Miller and Adams stay.
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first.localeAwareCompare(b.first) < 0;
    });
    // Checked first because resize on a shorter list would fill it up with empty names.
    if (list.size() > m_numberOfNames)
        list.resize(m_numberOfNames);
    return list;
}

QList<std::pair<QString, int>> NameDistributionDiagramGenerator::mostFrequentLastNames() const
{
    return mostFrequent(true);
}

QList<std::pair<QString, int>> NameDistributionDiagramGenerator::mostFrequentFirstNames() const
{
    return mostFrequent(false);
}

Message NameDistributionDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    double x = 0;
    const char *titles[] = {"_Output_NameDistribution_LastNames", "_Output_NameDistribution_FirstNames"};
    for (int which = 0; which < 2; ++which) {
        QList<DiagramBarChartObject::Entry> entries;
        for (const auto &[name, count] : mostFrequent(which == 0))
            entries.append({name, double(count)});
        auto *chart = new DiagramBarChartObject;
        chart->setTitle(localizedText(titles[which]));
        chart->setEntries(entries);
        // As y grows upwards, a frame that starts at -height ends at 0: heights of 200 and 300
        // span -200 to 0 and -300 to 0.
        const QSizeF size = chart->preferredSize();
        // Both charts hang from the same top line.
        chart->setFrame(QRectF(x, -size.height(), size.width(), size.height()));
        container->addDiagramObject(chart);
        if (which == 0)
            setRootObject(chart);
        x += size.width() + 40;
    }
    container->endChanges();
    return Message();
}
