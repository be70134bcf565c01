#pragma once

#include <QList>
#include <QString>

class BaseDiagramObject;
class DiagramObjectsContainer;
struct QMetaObject;

// The table of the kinds of chart object an archive can hold: for each kind its name in the archive
// and how to make an empty object of it, whose own archive hooks (writeArchiveFields and
// readArchiveFields) then write and read its fields. A kind adds its row from its own source file:
//
//     KW_REGISTER_DIAGRAM_OBJECT_KIND("box", DiagramBoxObject)
//
// so a new kind never touches the others. The names are part of the archive format and never
// change.
class DiagramObjectArchiveKinds
{
public:
    DiagramObjectArchiveKinds() = delete;

    using Factory = BaseDiagramObject *(*)();
    struct Kind
    {
        QString name;
        const QMetaObject *metaObject = nullptr;
        Factory create = nullptr;
    };

    static void registerKind(const char *name, const QMetaObject *metaObject, Factory create);
    // The kind of that name; none for a name no kind has.
    static const Kind *kindNamed(const QString &name);
    // The kind of the object's class, or of the nearest of its bases that has a row.
    static const Kind *kindOfObject(const BaseDiagramObject *object);
    static QStringList kindNames();

    // Work on a chart once all its objects are read: links between objects that the archive keeps
    // only as matching fields are made again. A kind adds its own step from its source file:
    //
    //     KW_REGISTER_DIAGRAM_ARCHIVE_READ_STEP(TreeDiagramBranchLinkNumberBadge::relinkBadges)
    using ReadStep = void (*)(DiagramObjectsContainer *container);
    static void registerReadStep(ReadStep step);
    static void runReadSteps(DiagramObjectsContainer *container);

    struct Registration
    {
        Registration(const char *name, const QMetaObject *metaObject, Factory create)
        {
            registerKind(name, metaObject, create);
        }
    };
    struct ReadStepRegistration
    {
        explicit ReadStepRegistration(ReadStep step) { registerReadStep(step); }
    };
};

#define KW_DIAGRAM_KIND_CONCAT_INNER(a, b) a##b
#define KW_DIAGRAM_KIND_CONCAT(a, b) KW_DIAGRAM_KIND_CONCAT_INNER(a, b)
#define KW_REGISTER_DIAGRAM_OBJECT_KIND(name, ObjectClass)                                                   \
    namespace {                                                                                              \
    const DiagramObjectArchiveKinds::Registration KW_DIAGRAM_KIND_CONCAT(kwDiagramObjectKind_, __LINE__)(    \
        name, &ObjectClass::staticMetaObject, []() -> BaseDiagramObject * { return new ObjectClass; });      \
    }

#define KW_REGISTER_DIAGRAM_ARCHIVE_READ_STEP(step)                                                          \
    namespace {                                                                                              \
    const DiagramObjectArchiveKinds::ReadStepRegistration KW_DIAGRAM_KIND_CONCAT(                            \
        kwDiagramArchiveReadStep_, __LINE__)(step);                                                          \
    }
