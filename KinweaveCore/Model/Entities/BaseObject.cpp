/*
 * Gives a record its labels, to-dos and plausibility exclusions, and publishes them with its
 * descriptive values under string keys. Labels and to-dos are not held directly: a relation object
 * stands between, so reading walks the relations, and changing labels creates or removes relations
 * while the labels themselves stay. The excluded names live serialized in a single attribute.
 * registerDerivedKeys wraps the getters for access by key, and a write to assignedLabels by that
 * route ends in setAssignedLabels.
 */
#include "KinweaveCore/Model/Entities/BaseObject.h"

#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/LabelRelation.h"
#include "KinweaveCore/Model/Entities/ToDo.h"
#include "KinweaveCore/Model/Entities/ToDoRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BaseObject)

#include <QDataStream>
#include <QIODevice>

QList<LabelRelation *> BaseObject::labelRelations() const
{
    return toManyAs<LabelRelation>(KW_RELATIONSHIP_INDEX("labelRelations"));
}

QList<ToDoRelation *> BaseObject::toDoRelations() const
{
    return toManyAs<ToDoRelation>(KW_RELATIONSHIP_INDEX("toDoRelations"));
}

QList<BookBaseObjectReportGenerator *> BaseObject::bookReportGeneratorEntries() const
{
    return toManyAs<BookBaseObjectReportGenerator>(KW_RELATIONSHIP_INDEX("bookReportGeneratorEntries"));
}

QString BaseObject::objectDescription() const
{
    return entityName();
}

// A record counts as having content unless its kind overrides this.
bool BaseObject::isEmpty() const
{
    return false;
}

// Labels come in the order of their relations, each one once. A relation whose label is null is
// passed over, so the list can be shorter than labelRelations.
QList<Label *> BaseObject::assignedLabels() const
{
    QList<Label *> labels;
    for (LabelRelation *relation : labelRelations()) {
        if (Label *label = relation->label(); label && !labels.contains(label))
            labels.append(label);
    }
    return labels;
}

// Relations to labels that stay are kept, not rebuilt. With A and B assigned and B and C wanted,
// the relation to A goes, B is left alone and C gets a new one. An empty list removes every
// relation.
void BaseObject::setAssignedLabels(const QList<Label *> &labels)
{
    // labelRelations returns a list by value, so removing relations inside the loop does not
    // disturb the iteration.
    for (LabelRelation *relation : labelRelations()) {
        if (!labels.contains(relation->label()))
            removeChild<LabelRelation, "baseObject">(relation);
    }
    for (Label *label : labels)
        addLabel(label);
}

void BaseObject::addLabel(Label *label)
{
    // The relation needs a context to be created in, so a record without one is left unchanged, as
    // is one that already has the label.
    if (!label || !managedObjectContext() || assignedLabels().contains(label))
        return;
    if (auto *relation = createChild<LabelRelation, "baseObject">())
        relation->setLabel(label);
}

// Goes on after a match, so duplicate relations to the same label all go.
void BaseObject::removeLabel(Label *label)
{
    for (LabelRelation *relation : labelRelations()) {
        if (relation->label() == label)
            removeChild<LabelRelation, "baseObject">(relation);
    }
}

void BaseObject::removeAllLabels()
{
    for (LabelRelation *relation : labelRelations())
        removeChild<LabelRelation, "baseObject">(relation);
}

QList<ToDo *> BaseObject::allAssignedToDos() const
{
    QList<ToDo *> toDos;
    for (ToDoRelation *relation : toDoRelations()) {
        if (ToDo *toDo = relation->toDo(); toDo && !toDos.contains(toDo))
            toDos.append(toDo);
    }
    return toDos;
}

// Data that the stream cannot read as a list counts as no names, instead of yielding a partly read
// list.
QStringList BaseObject::excludedPlausibilityAnalyzerClassNames() const
{
    const QByteArray data = dataValue(QStringLiteral("excludedPlausibilityAnalyzerClassNames"));
    QStringList names;
    if (data.isEmpty())
        return names;
    QDataStream stream(data);
    // The version must match the one used for writing below, or the stored bytes may be read
    // differently.
    stream.setVersion(QDataStream::Qt_6_4);
    stream >> names;
    return stream.status() == QDataStream::Ok ? names : QStringList();
}

// Rewrites the whole list with the name at its end; a name already in it leaves the attribute
// untouched.
void BaseObject::addPlausibilityAnalyzerClassNameToExclude(const QString &className)
{
    QStringList names = excludedPlausibilityAnalyzerClassNames();
    if (names.contains(className))
        return;
    names.append(className);
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << names;
    setAttributeValue(KW_ATTRIBUTE_INDEX("excludedPlausibilityAnalyzerClassNames"), data);
}

namespace {
const BaseObject *base(const ManagedObject *o)
{
    return static_cast<const BaseObject *>(o);
}
QVariant objectList(const QList<Label *> &labels)
{
    QVariantList list;
    for (Label *l : labels)
        list.append(kvcVariant(l));
    return list;
}
} // namespace

void BaseObject::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectDescription"),
        [](const ManagedObject *o) { return QVariant(base(o)->objectDescription()); });
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectDescriptionDate"),
        [](const ManagedObject *o) { return QVariant(base(o)->objectDescriptionDate()); });
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("isEmpty"), [](const ManagedObject *o) { return QVariant(base(o)->isEmpty()); });
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("dateForSearching"), [](const ManagedObject *o) {
        // An invalid date is given out as an empty variant, so a reader can tell a missing date by
        // the variant itself.
        const QDateTime d = base(o)->dateForSearching();
        return d.isValid() ? QVariant(d) : QVariant();
    });
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("dateStringForSearching"),
        [](const ManagedObject *o) { return QVariant(base(o)->dateStringForSearching()); });
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("hasNote"), [](const ManagedObject *o) { return QVariant(base(o)->hasNote()); });
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("hasMedia"), [](const ManagedObject *o) { return QVariant(base(o)->hasMedia()); });
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("hasSources"),
        [](const ManagedObject *o) { return QVariant(base(o)->hasSources()); });
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("assignedLabels"),
        [](const ManagedObject *o) { return objectList(base(o)->assignedLabels()); },
        {QStringLiteral("labelRelations"), QStringLiteral("labelRelations.label")},
        [](ManagedObject *o, const QVariant &value) {
            QList<Label *> labels;
            // Entries that are not labels are dropped; what remains replaces the whole assignment.
            for (const QVariant &v : value.toList()) {
                if (Label *l = kvcObjectAs<Label>(v))
                    labels.append(l);
            }
            static_cast<BaseObject *>(o)->setAssignedLabels(labels);
        });
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("allAssignedToDos"),
        [](const ManagedObject *o) {
            QVariantList list;
            for (ToDo *t : base(o)->allAssignedToDos())
                list.append(kvcVariant(t));
            return QVariant(list);
        },
        {QStringLiteral("toDoRelations"), QStringLiteral("toDoRelations.toDo")});
}
