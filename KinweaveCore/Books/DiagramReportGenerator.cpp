/*
 * Wraps a chart generator so that a chart can be used like any other report. The generator is
 * chosen by class name, gets its options and persons through this class, and builds into a fresh
 * objects container when the report is made. That container then moves into a drawing, which
 * becomes the report's one element. The chart generator is held in a guarded pointer and can be
 * absent, so the methods test it first.
 */
#include "KinweaveCore/Books/DiagramReportGenerator.h"

#include "KinweaveCore/Charts/BaseDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/DiagramReportDrawing.h"
#include "KinweaveCore/Charts/RelationshipDiagramGenerator.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/ReportDrawingElement.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"
#include "KinweaveCore/Reports/ReportsLogging.h"

KW_REGISTER_REPORT_GENERATOR(DiagramReportGenerator)

namespace K = DiagramReportGeneratorKeys;

DiagramReportGenerator::DiagramReportGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseReportGenerator(context, parent)
{
}

DiagramReportGenerator::~DiagramReportGenerator() = default;

QString DiagramReportGenerator::reportName() const
{
    if (m_diagramGenerator)
        return m_diagramGenerator->diagramName();
    return localizedText(reportNameKey);
}

BaseDiagramGenerator *DiagramReportGenerator::diagramGenerator() const
{
    return m_diagramGenerator;
}

void DiagramReportGenerator::setDiagramGenerator(BaseDiagramGenerator *generator)
{
    // Setting the current generator again must stop here, as the code below would delete it and
    // then store the dangling pointer.
    if (generator == m_diagramGenerator)
        return;
    // Only a generator that is still a child of this report is deleted; one that was given another
    // parent belongs to that parent.
    if (m_diagramGenerator && m_diagramGenerator->parent() == this)
        delete m_diagramGenerator.data();
    m_diagramGenerator = generator;
    if (generator)
        generator->setParent(this);
}

bool DiagramReportGenerator::setDiagramGeneratorClassName(const QString &className)
{
    std::unique_ptr<DiagramGeneratorClass> generatorClass =
        DiagramGeneratorClass::generatorClassNamed(className);
    // An unknown name passes null on, which also drops the chart generator that was there before.
    setDiagramGenerator(generatorClass ? generatorClass->createGenerator(context()) : nullptr);
    return m_diagramGenerator != nullptr;
}

QString DiagramReportGenerator::diagramGeneratorClassName() const
{
    return m_diagramGenerator ? QString::fromLatin1(m_diagramGenerator->metaObject()->className())
                              : QString();
}

void DiagramReportGenerator::setOrientation(int orientation)
{
    // The remainder of a negative number is negative or zero in C++, so 4 is added before the
    // second modulo. For example, -1 gives -1, then 3, and stays 3; 5 gives 1, then 5, then 1.
    m_orientation = ((orientation % 4) + 4) % 4;
}

void DiagramReportGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseReportGenerator::configureWithOptionsController(controller);
    // The chart is drawn, never written out as text.
    setUseTextualStyle(false);
    if (!controller)
        return;
    const QString className =
        controller->valueForKey(QString::fromLatin1(K::DiagramGeneratorClassOption)).toString();
    // The class is settled before the options are read, so that they reach the generator that
    // stays. An unchanged name keeps the present generator along with its person; a new one starts
    // without the person set earlier, as nothing here carries it over.
    if (!className.isEmpty() && className != diagramGeneratorClassName())
        setDiagramGeneratorClassName(className);
    // A controller without this option leaves the orientation as it was, where toInt() on an
    // invalid value would reset it to 0.
    const QVariant orientation = controller->valueForKey(QString::fromLatin1(K::OrientationOption));
    if (orientation.isValid())
        setOrientation(orientation.toInt());
    if (m_diagramGenerator)
        m_diagramGenerator->configureWithOptionsController(controller);
}

void DiagramReportGenerator::setPerson(Person *person)
{
    // The cast gives null for other kinds of chart and when there is no chart, so the call then
    // has no effect.
    if (auto *tree = qobject_cast<TreeDiagramGenerator *>(m_diagramGenerator.data()))
        tree->setPerson(person);
}

void DiagramReportGenerator::setTargetPerson(Person *person)
{
    if (auto *relationship = qobject_cast<RelationshipDiagramGenerator *>(m_diagramGenerator.data()))
        relationship->setTargetPerson(person);
}

bool DiagramReportGenerator::canGenerate(Message *error) const
{
    if (!m_diagramGenerator)
        return failWith(error, Message::make(ReportGeneratorKeys::TextTable, "_DiagramReport_Error_NoChart"));
    // A chart of a person needs one that is still in the database.
    if (auto *tree = qobject_cast<TreeDiagramGenerator *>(m_diagramGenerator.data())) {
        const Person *person = tree->person();
        if (!person || person->isDeleted())
            return failWith(
                error, Message::make(DiagramGeneratorKeys::TextTable, "_DiagramGenerator_Error_NoPerson"));
    }
    return BaseReportGenerator::canGenerate(error);
}

ReportElementList DiagramReportGenerator::buildReportElements(Message *error)
{
    // This check also guarantees that m_diagramGenerator is set for the calls below.
    if (!canGenerate(error))
        return {};
    auto container = std::make_unique<DiagramObjectsContainer>();
    container->setManagedObjectContext(context());
    // The language and dates of the book go to the chart as well.
    m_diagramGenerator->setLocalizationIdentifier(localizationIdentifier());
    m_diagramGenerator->setShouldReformatAllDatesToLocalized(shouldReformatAllDatesToLocalized());
    const Message built = m_diagramGenerator->buildDiagramInObjectsContainer(container.get());
    // An empty message means success. Any other is logged, handed to the caller if it asked for
    // errors, and ends the report without elements.
    if (!built.isEmpty()) {
        qCInfo(lcReports).noquote() << built.logLine();
        if (error)
            *error = built;
        return {};
    }
    m_diagramGenerator->addTitleToDiagramObjectsContainer(container.get());
    if (container->objectsCount() == 0) {
        failWith(error, Message::make(ReportGeneratorKeys::TextTable, "_DiagramReport_Error_EmptyChart"));
        return {};
    }
    // The drawing takes over the container, so the chart's objects live as long as the element
    // that draws them; the local pointer is empty from here on.
    auto element =
        std::make_shared<ReportDrawingElement>(std::make_shared<DiagramReportDrawing>(std::move(container)));
    element->setQuarterTurns(m_orientation);
    element->setReservedPageHeight(reservedPageHeightForHeadings);
    return {element};
}
