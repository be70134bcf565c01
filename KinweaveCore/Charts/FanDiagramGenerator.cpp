/*
 * Draws a person's ancestors as a fan: a disc in the middle and a ring per generation around it,
 * ring g divided evenly into 2^g places. The build reads the look from the configuration, falling
 * back to defaults for missing or unknown values, and a recursive lambda then adds a segment and
 * goes on to the father and the mother. Generations and angle take effect at the next build, so
 * they have to be set before it.
 */
#include "KinweaveCore/Charts/FanDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"
#include "KinweaveCore/Charts/DiagramLifeYears.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/FanDiagramPersonObject.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include <algorithm>
#include <functional>

KW_REGISTER_DIAGRAM_GENERATOR(FanDiagramGenerator)

namespace K = FanDiagramGeneratorKeys;

FanDiagramGenerator::FanDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : TreeDiagramGenerator(context, parent)
{
    // A fan has segments only: no boxes, no lines.
    setDefaultConfigurationOfKind(DiagramGeneratorKeys::PersonBoxConfigurationKind, {});
    setDefaultConfigurationOfKind(DiagramGeneratorKeys::ShapeLineConfigurationKind, {});
    setDefaultConfigurationOfKind(K::FanPersonConfigurationKind,
        {{QString::fromLatin1(DiagramGeneratorKeys::ColoringSetting),
             int(DiagramPersonBoxObject::GenderColoring)},
            {QString::fromLatin1(K::BackgroundModeSetting), int(FanDiagramPersonObject::GradientBackground)},
            {QString::fromLatin1(DiagramGeneratorKeys::BaseFontStringSetting), defaultFontStringOfSize(10)}});
}

void FanDiagramGenerator::setGenerations(int generations)
{
    // The person counts as a generation: 1 gives the disc alone, 4 the disc and three rings.
    m_generations = std::clamp(generations, 1, maximumFanGenerations);
}

void FanDiagramGenerator::setFanAngle(double angle)
{
    // In degrees, from a quarter circle to a closed ring.
    m_fanAngle = std::clamp(angle, 90.0, 360.0);
}

QString FanDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void FanDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    // An option without a value leaves the present setting in place; the setters clamp what is
    // given.
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::GenerationsOption))
        setGenerations(*value);
    if (auto value = DiagramGeneratorOptions::intOption(controller, K::FanAngleOption))
        setFanAngle(*value);
}

Message FanDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    // Cleared first, so that the return without a person does not leave a segment of an earlier
    // build as the root.
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    Person *root = person();
    if (!root) {
        // Each way out after beginChanges has to call endChanges.
        container->endChanges();
        return noPersonMessage();
    }
    const QVariantMap settings = configurationOfKind(K::FanPersonConfigurationKind);
    bool ok = false;
    // toInt clears ok for a missing or non-numeric setting, and a number outside the known list is
    // refused too; both end in the default.
    int coloring = settings.value(QString::fromLatin1(DiagramGeneratorKeys::ColoringSetting)).toInt(&ok);
    if (!ok || !FanDiagramPersonObject::allColoringEnumsAsNumbers().contains(coloring))
        coloring = DiagramPersonBoxObject::GenderColoring;
    int background = settings.value(QString::fromLatin1(K::BackgroundModeSetting)).toInt(&ok);
    if (!ok || !FanDiagramPersonObject::allBackgroundModeEnumsAsNumbers().contains(background))
        background = FanDiagramPersonObject::GradientBackground;
    QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    if (const QString chosen =
            settings.value(QString::fromLatin1(DiagramGeneratorKeys::BaseFontStringSetting)).toString();
        !chosen.isEmpty()) {
        // A font string that cannot be parsed keeps the default font.
        bool parsed = false;
        const QFont candidate = BRDrawing_FontsHelper::plattformFontFromString(chosen, &parsed);
        if (parsed)
            font = candidate;
    }

    // Outer radius of a ring. The first three rings have the inner width, so generation 5 ends at
    // rootRadius + 3 * innerRingWidth + 2 * outerRingWidth.
    auto radiusOf = [](int generation) {
        double radius = rootRadius;
        for (int g = 1; g <= generation; ++g)
            radius += g <= 3 ? innerRingWidth : outerRingWidth;
        return radius;
    };
    const double full = m_fanAngle;
    BaseDiagramObject *rootObject = nullptr;
    // A person's place in its ring: index k of 2^g from the left end, fathers before mothers.
    std::function<void(Person *, int, qint64)> add = [&](Person *person, int generation, qint64 index) {
        auto *segment = new FanDiagramPersonObject(person);
        if (segment->name().trimmed().isEmpty())
            segment->setName(localizedText("_Output_Person_NoName"));
        segment->setDetail(DiagramLifeYears::text(person));
        segment->setColoring(coloring);
        segment->setBackgroundMode(background);
        segment->setBaseFont(font);
        segment->setGeneration(generation);
        if (generation == 0) {
            // The person fills a whole disc whatever the fan's angle: below 360 the second call
            // sets the full span.
            segment->setSegment(QPointF(0, 0), 0, rootRadius, 90 - full / 2, full >= 360 ? 360 : full);
            if (full < 360)
                segment->setSegment(QPointF(0, 0), 0, rootRadius, 0, 360);
            rootObject = segment;
        } else {
            // The fan is centred on 90 degrees and index 0 has the largest angles. At 180 degrees,
            // generation 2 has spans of 45: index 0 starts at 135, index 3 at 0. Halving the span
            // while doubling the index keeps both parents exactly over their child's sector.
            const double span = full / double(qint64(1) << generation);
            const double start = 90 + full / 2 - double(index + 1) * span;
            segment->setSegment(QPointF(0, 0), radiusOf(generation - 1), radiusOf(generation), start, span);
        }
        segment->setZPosition(10);
        container->addDiagramObject(segment);
        if (generation + 1 >= m_generations)
            return;
        Family *family = parentsFamilyOfPerson(person);
        if (!family)
            return;
        // The index depends on the path alone, so a missing ancestor leaves a gap and the others
        // do not shift: the mother is 1, her father 2 and her mother 3.
        if (Person *father = family->man(); father && father->isAlive())
            add(father, generation + 1, 2 * index);
        if (Person *mother = family->woman(); mother && mother->isAlive())
            add(mother, generation + 1, 2 * index + 1);
    };
    add(root, 0, 0);
    setRootObject(rootObject);
    container->endChanges();
    return Message();
}
