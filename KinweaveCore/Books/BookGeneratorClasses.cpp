/*
 * Answers which report and chart generator classes a book can offer, and what they are called, by
 * asking the class registry on each call. The report lists are fixed selections filtered by
 * registration, so a new report class stays out of the menus until its name is added here. The
 * chart list starts from the registry instead, and a new chart class turns up at its end unaided.
 * The name, entity and icon lookups fetch the class's description and fall back to an empty value
 * when there is none.
 */
#include "KinweaveCore/Books/BookGeneratorClasses.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include "platform/ClassRegistry.h"

namespace BookGeneratorClasses {
namespace {
// Keeps the order of names, which becomes the menu order, and drops the unregistered ones. Nothing
// is cached, so a class registered later appears at the next call.
QStringList registeredReports(std::initializer_list<const char *> names)
{
    QStringList result;
    for (const char *name : names) {
        const QString className = QString::fromLatin1(name);
        if (isReportClassAvailable(className))
            result.append(className);
    }
    return result;
}
} // namespace

bool isReportClassAvailable(const QString &className)
{
    // An empty name is answered here without asking the registry.
    return !className.isEmpty() && ClassRegistry::canCreate<ReportGeneratorClass>(className);
}

bool isDiagramClassAvailable(const QString &className)
{
    return !className.isEmpty() && ClassRegistry::canCreate<DiagramGeneratorClass>(className);
}

QStringList personReportClasses()
{
    return registeredReports({"PersonReportGenerator", "NarrativeReportGenerator",
        "KinshipAnalyzerReportGenerator", "AhnentafelReportGenerator", "DescendancyReportGenerator",
        "MapReportGenerator", "PersonAnalysisReportGenerator"});
}

QStringList familyReportClasses()
{
    return registeredReports({"FamilyGroupReportGenerator"});
}

QStringList baseObjectsReportClasses()
{
    return registeredReports(
        {"PersonListReportGenerator", "MarriageListReportGenerator", "MediaGalleryReportGenerator"});
}

QStringList bookPageClasses()
{
    return registeredReports(
        {"TableOfContentsReportGenerator", "BookTitlePageReportGenerator", "BookIntroductionReportGenerator",
            "BookCommentReportGenerator", "BookMediaPageReportGenerator", "CitationsReportGenerator"});
}

QStringList wholeDatabaseReportClasses()
{
    // The person and marriage lists are also in baseObjectsReportClasses, so a caller joining both
    // lists gets them twice.
    return registeredReports(
        {"PlacesReportGenerator", "PlausibilityReportGenerator", "DistinctivePersonReportGenerator",
            "ToDoReportGenerator", "EventsReportGenerator", "AnniversaryReportGenerator",
            "PersonListReportGenerator", "MarriageListReportGenerator", "SourcesReportGenerator"});
}

QStringList diagramClasses()
{
    // Only the preferred order is static; the registered names are read anew each time.
    static const QStringList order = {QStringLiteral("AncestorDiagramGenerator"),
        QStringLiteral("DescendantDiagramGenerator"), QStringLiteral("HourglassDiagramGenerator"),
        QStringLiteral("TreeDiagramGenerator"), QStringLiteral("DoubleAncestorDiagramGenerator"),
        QStringLiteral("FanDiagramGenerator"), QStringLiteral("FractalAncestorDiagramGenerator"),
        QStringLiteral("GenogramDiagramGenerator"), QStringLiteral("RelationshipDiagramGenerator"),
        QStringLiteral("TimelineDiagramGenerator"), QStringLiteral("NameDistributionDiagramGenerator"),
        QStringLiteral("StatisticsDiagramGenerator")};
    return inPreferredOrder(order, ClassRegistry::registeredNames<DiagramGeneratorClass>());
}

// With order A, B, C and registered X, C, A the result is A, C, X: B is dropped as unregistered,
// and X follows as unknown to order.
QStringList inPreferredOrder(const QStringList &order, const QStringList &registered)
{
    QStringList result;
    for (const QString &name : order) {
        if (registered.contains(name))
            result.append(name);
    }
    // Classes added later come after the known ones, in name order.
    for (const QString &name : registered) {
        // Skips the names the first loop took, and any repeated in registered. The rest keep the
        // sequence of registered, as nothing is sorted here.
        if (!result.contains(name))
            result.append(name);
    }
    return result;
}

QString reportName(const QString &className)
{
    const auto generatorClass = ReportGeneratorClass::generatorClassNamed(className);
    return generatorClass ? generatorClass->reportName() : QString();
}

QString diagramName(const QString &className)
{
    const auto generatorClass = DiagramGeneratorClass::generatorClassNamed(className);
    return generatorClass ? generatorClass->diagramName() : QString();
}

QStringList entityNamesOfSupportedBaseObjects(const QString &className)
{
    const auto generatorClass = ReportGeneratorClass::generatorClassNamed(className);
    return generatorClass ? generatorClass->entityNamesOfSupportedBaseObjects() : QStringList();
}

QImage reportMaskIcon(const QString &className)
{
    // The class supplies only the icon's name; the image helper turns it into a picture.
    const auto generatorClass = ReportGeneratorClass::generatorClassNamed(className);
    return generatorClass ? BRDrawing_ImagesHelper::imageNamed(generatorClass->reportMaskIcon()) : QImage();
}

QImage diagramMaskIcon(const QString &className)
{
    const auto generatorClass = DiagramGeneratorClass::generatorClassNamed(className);
    return generatorClass ? BRDrawing_ImagesHelper::imageNamed(generatorClass->diagramMaskIconName())
                          : QImage();
}
} // namespace BookGeneratorClasses
