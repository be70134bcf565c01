/*
 * Draws dated persons as bars along an axis of years. Building goes through steps that rest on one
 * another: choose the persons, derive a first and last year for each, sort by first year, pack the
 * bars into rows, then lay the grid around the finished bars. Packing relies on the sort, and the
 * grid needs the bars' frames to know how far to reach. Rows grow from a header strip at y = 0
 * towards negative y. Persons with neither a birth nor a death year are left out.
 */
#include "KinweaveCore/Charts/TimelineDiagramGenerator.h"

#include "KinweaveCore/Charts/DiagramGeneratorClass.h"
#include "KinweaveCore/Charts/DiagramGeneratorOptions.h"
#include "KinweaveCore/Charts/DiagramGridObject.h"
#include "KinweaveCore/Charts/DiagramLifeYears.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/TimelineDiagramPersonObject.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QDate>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

KW_REGISTER_DIAGRAM_GENERATOR(TimelineDiagramGenerator)

namespace K = TimelineDiagramGeneratorKeys;

TimelineDiagramGenerator::TimelineDiagramGenerator(ManagedObjectContext *context, QObject *parent)
    : BaseDiagramGenerator(context, parent)
{
    // A chart of the whole database is headed by its name alone.
    setHeaderTitle(diagramName());
    // The same size as the fallback font in buildDiagramInObjectsContainer(), so a missing or
    // unreadable setting looks like the default.
    setDefaultConfigurationOfKind(K::TimelinePersonConfigurationKind,
        {{QString::fromLatin1(DiagramGeneratorKeys::BaseFontStringSetting), defaultFontStringOfSize(9)}});
}

int TimelineDiagramGenerator::currentYear() const
{
    return m_currentYear ? *m_currentYear : QDate::currentDate().year();
}

std::optional<int> TimelineDiagramGenerator::yearOfGridObjectAtChartPoint(
    BaseDiagramObject *object, const QPointF &point)
{
    // The cast gives null for a bar, another kind of object or a null pointer, and the answer is
    // then no year.
    auto *grid = qobject_cast<DiagramGridObject *>(object);
    return grid ? grid->yearAtChartPoint(point) : std::nullopt;
}

QString TimelineDiagramGenerator::diagramName() const
{
    return localizedText(diagramNameKey);
}

void TimelineDiagramGenerator::configureWithOptionsController(BaseOptionsController *controller)
{
    BaseDiagramGenerator::configureWithOptionsController(controller);
    if (auto value = DiagramGeneratorOptions::stringOption(controller, K::SelectedScopeUniqueIDOption))
        setSelectedScopeUniqueID(*value);
}

Message TimelineDiagramGenerator::buildDiagramInObjectsContainer(DiagramObjectsContainer *container)
{
    if (!container)
        return Message();
    setRootObject(nullptr);
    container->beginChanges();
    container->removeAllDiagramObjects();
    ManagedObjectContext *context = managedObjectContext();
    if (!context) {
        container->endChanges();
        return Message();
    }
    QList<Person *> persons;
    auto *scope = m_scopeUniqueID.isEmpty()
        ? nullptr
        : dynamic_cast<Scope *>(context->objectForUniqueID(m_scopeUniqueID, QStringLiteral("Scope")));
    // Everyone is shown when no usable scope is found. A scope that exists but holds no dated
    // persons does not fall back to everyone; it ends in the error below.
    if (scope && scope->isAlive()) {
        for (ManagedObject *object : scope->objectsInScope()) {
            if (auto *person = dynamic_cast<Person *>(object))
                persons.append(person);
        }
    } else {
        persons = context->allPersonsInContext();
    }

    // Both years are inclusive, so a life within a single year has first equal to last and is
    // still one year wide.
    struct Life
    {
        Person *person;
        int first;
        int last;
        bool startGuessed;
        bool endGuessed;
    };
    const int now = currentYear();
    std::vector<Life> lives;
    lives.reserve(size_t(persons.size()));
    for (Person *person : std::as_const(persons)) {
        if (!person->isAlive())
            continue;
        const std::optional<int> born = DiagramLifeYears::birthYear(person);
        const std::optional<int> died = DiagramLifeYears::deathYear(person);
        if (!born && !died)
            continue;
        Life life {person, 0, 0, false, false};
        // With 2024 as the current year, a birth in 1900 without a death gives 1900–1970 with a
        // guessed end; a birth in 1980 gives 1980–2024, guessed only if isLiving() is false. A
        // death in 1900 without a birth gives 1830–1900 with a guessed start. A death year before
        // the birth year is raised to it.
        if (born) {
            life.first = *born;
            if (died) {
                life.last = std::max(*born, *died);
            } else {
                life.last = std::min(now, *born + guessedLifeYears);
                life.endGuessed = life.last < now || !person->isLiving();
            }
        } else {
            life.last = *died;
            life.first = *died - guessedLifeYears;
            life.startGuessed = true;
        }
        lives.push_back(life);
    }
    // The old objects are already gone, so the chart stays empty with no root. The changes must be
    // closed on this way out too.
    if (lives.empty()) {
        container->endChanges();
        return Message::make(DiagramGeneratorKeys::TextTable, "_TimelineDiagramGenerator_Error_NoDates");
    }
    // The row packing below needs rising first years, and lives.front() must hold the earliest
    // one.
    std::sort(lives.begin(), lives.end(), [](const Life &a, const Life &b) {
        return a.first != b.first ? a.first < b.first : a.last < b.last;
    });
    int firstYear = lives.front().first;
    int lastYear = firstYear;
    for (const Life &life : lives)
        lastYear = std::max(lastYear, life.last);
    // Rounds outwards to decades and adds one more on each side: lives from 1857 to 1923 give 1840
    // and 1940. The upper year is exclusive, hence the + 1 before rounding.
    firstYear = int(std::floor(firstYear / 10.0)) * 10 - 10;
    lastYear = int(std::ceil((lastYear + 1) / 10.0)) * 10 + 10;
    auto xOfYear = [firstYear](double year) {
        return (year - firstYear) * unitsPerYear;
    };

    // Each life takes the row that became free first, when it is free by then; the rows end where
    // the name ends, so no name runs into the next bar.
    QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(9);
    if (const QString chosen = configurationOfKind(K::TimelinePersonConfigurationKind)
                                   .value(QString::fromLatin1(DiagramGeneratorKeys::BaseFontStringSetting))
                                   .toString();
        !chosen.isEmpty()) {
        bool ok = false;
        const QFont parsed = BRDrawing_FontsHelper::plattformFontFromString(chosen, &ok);
        if (ok)
            font = parsed;
    }
    // Names must be measured in the font the bars receive, or the rows would be packed for the
    // wrong widths.
    const QFontMetricsF metrics(font);
    using RowEnd = std::pair<double, int>;
    // std::greater turns the queue round, so the top is the row that ends furthest left, and the
    // lower row number on a tie.
    std::priority_queue<RowEnd, std::vector<RowEnd>, std::greater<RowEnd>> free;
    int rows = 0;
    const double headerHeight = 20;
    BaseDiagramObject *first = nullptr;
    for (const Life &life : lives) {
        auto *bar = new TimelineDiagramPersonObject(life.person);
        QString name = life.person->fullName();
        if (name.trimmed().isEmpty())
            name = localizedText("_Output_Person_NoName");
        const QString years = DiagramLifeYears::text(life.person);
        bar->setName(years.isEmpty() ? name : name + QStringLiteral(" (") + years + QLatin1Char(')'));
        bar->setYears(life.first, life.last, life.startGuessed, life.endGuessed);
        bar->setFont(font);
        const int gender = life.person->gender();
        bar->setColor(gender == 0 ? CommonColorsHelper::manColor()
                : gender == 1     ? CommonColorsHelper::womanColor()
                                  : CommonColorsHelper::unknownGenderColor());
        const double left = xOfYear(life.first);
        // The bar runs to the end of its last year: 1857–1923 is 67 years, 536 units. The minimum
        // of one year also covers a birth after the current year, where last lies before first.
        const double barWidth = std::max(unitsPerYear, xOfYear(life.last + 1) - left);
        bar->setBarWidth(barWidth);
        const double width = std::max(barWidth, metrics.horizontalAdvance(bar->name()) + 10);
        int row;
        // If even the row that ends first is still taken at this point, all are, and a new one is
        // opened. Comparing with the top is therefore enough.
        if (!free.empty() && free.top().first <= left) {
            row = free.top().second;
            free.pop();
        } else {
            row = rows++;
        }
        // A year's gap is kept behind each bar. With the axis starting at 1840, a bar at 136 with
        // width 536 frees its row at 680, so a life from 1925 on can follow.
        free.push({left + width + unitsPerYear, row});
        // Row 0 has its centre at −20 − 10 = −30 and its frame from −39 to −21; row 1 is centred
        // at −50.
        const double centreY = -headerHeight - (row + 0.5) * rowPitch;
        bar->setFrame(QRectF(left, centreY - (rowPitch - 2) / 2, width, rowPitch - 2));
        container->addDiagramObject(bar);
        if (!first)
            first = bar;
    }
    // The grid under everything, in pieces.
    double right = 0;
    for (BaseDiagramObject *object : container->objects())
        right = std::max(right, object->frame().right());
    // A long name may reach beyond the last year, and the grid is widened to hold it. This is
    // worked out while the container holds only bars.
    const int gridLastYear = std::max(lastYear, firstYear + int(std::ceil(right / unitsPerYear)));
    for (int rowStart = 0; rowStart < rows; rowStart += gridPieceRows) {
        const int pieceRows = std::min(gridPieceRows, rows - rowStart);
        // The first piece includes the header strip and so starts at 0. It ends at −20 − 40 × 20 =
        // −820, just where the next one starts, so the pieces meet without a gap.
        const double top = rowStart == 0 ? 0 : -headerHeight - rowStart * rowPitch;
        const double bottom = -headerHeight - (rowStart + pieceRows) * rowPitch;
        for (int year = firstYear; year < gridLastYear; year += gridPieceYears) {
            // The last year of a piece is inclusive: 1840 to 1889, with the next piece starting at
            // 1890. The final piece is cut at the end of the grid.
            const int pieceLast = std::min(gridLastYear - 1, year + gridPieceYears - 1);
            auto *grid = new DiagramGridObject(year, pieceLast, unitsPerYear);
            grid->setFrame(
                QRectF(xOfYear(year), bottom, xOfYear(pieceLast + 1) - xOfYear(year), top - bottom));
            grid->setShowsLabels(rowStart == 0);
            container->addDiagramObject(grid);
        }
    }
    // The root is the bar of the earliest life, the first in sorted order.
    setRootObject(first);
    container->endChanges();
    return Message();
}
