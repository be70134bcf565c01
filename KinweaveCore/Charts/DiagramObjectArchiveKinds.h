#pragma once

#include <QList>
#include <QString>

class BaseDiagramObject;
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

    struct Registration
    {
        Registration(const char *name, const QMetaObject *metaObject, Factory create)
        {
            registerKind(name, metaObject, create);
        }
    };
};

#define KW_DIAGRAM_KIND_CONCAT_INNER(a, b) a##b
#define KW_DIAGRAM_KIND_CONCAT(a, b) KW_DIAGRAM_KIND_CONCAT_INNER(a, b)
#define KW_REGISTER_DIAGRAM_OBJECT_KIND(name, ObjectClass)                                                   \
    namespace {                                                                                              \
    const DiagramObjectArchiveKinds::Registration KW_DIAGRAM_KIND_CONCAT(kwDiagramObjectKind_, __LINE__)(    \
        name, &ObjectClass::staticMetaObject, []() -> BaseDiagramObject * { return new ObjectClass; });      \
    }
