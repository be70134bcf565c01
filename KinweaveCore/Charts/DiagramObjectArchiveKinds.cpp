/*
 * Keeps one table for the whole program of archive kinds and of the steps to run after reading,
 * filled by the registration objects that the macros create. kindOfObject leads from an object to
 * its row, kindNamed from a name to its row. Both return pointers into a vector, which a later
 * registerKind may move, so registration has to be over before such a pointer is kept.
 */
#include "KinweaveCore/Charts/DiagramObjectArchiveKinds.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include "KinweaveCore/Charts/ChartsLogging.h"

#include <QHash>
#include <QMetaObject>

#include <vector>

namespace {
struct Table
{
    std::vector<DiagramObjectArchiveKinds::Kind> kinds;
    std::vector<DiagramObjectArchiveKinds::ReadStep> readSteps;
};

Table &table()
{
    // Created on first use, so registrations running during static initialisation find it ready
    // whichever source file comes first.
    static Table instance;
    return instance;
}
} // namespace

void DiagramObjectArchiveKinds::registerKind(const char *name, const QMetaObject *metaObject, Factory create)
{
    Table &kinds = table();
    const QString kindName = QString::fromLatin1(name);
    for (const Kind &kind : kinds.kinds) {
        // Names and classes must both be unique; the first registration stays and a later one is
        // dropped.
        if (kind.name == kindName || kind.metaObject == metaObject) {
            qCWarning(lcCharts) << "The chart object kind" << kindName << "is registered twice";
            return;
        }
    }
    kinds.kinds.push_back(Kind {kindName, metaObject, create});
}

const DiagramObjectArchiveKinds::Kind *DiagramObjectArchiveKinds::kindNamed(const QString &name)
{
    for (const Kind &kind : table().kinds) {
        if (kind.name == name)
            return &kind;
    }
    return nullptr;
}

const DiagramObjectArchiveKinds::Kind *DiagramObjectArchiveKinds::kindOfObject(
    const BaseDiagramObject *object)
{
    if (!object)
        return nullptr;
    // The outer loop climbs from the object's own class to its bases, so a derived class's row
    // wins over a base's whatever their order in the table.
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        for (const Kind &kind : table().kinds) {
            if (kind.metaObject == meta)
                return &kind;
        }
    }
    return nullptr;
}

QStringList DiagramObjectArchiveKinds::kindNames()
{
    QStringList names;
    for (const Kind &kind : table().kinds)
        names << kind.name;
    return names;
}

void DiagramObjectArchiveKinds::registerReadStep(ReadStep step)
{
    if (step)
        table().readSteps.push_back(step);
}

// Steps run in the order they were registered, which C++ leaves open between source files, so no
// step may count on another having run.
void DiagramObjectArchiveKinds::runReadSteps(DiagramObjectsContainer *container)
{
    for (ReadStep step : table().readSteps)
        step(container);
}
