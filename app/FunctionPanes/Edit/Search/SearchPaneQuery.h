#pragma once

#include "KinweaveCore/Model/Predicates/Predicate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class ManagedObject;
class ManagedObjectContext;

// What the database search asks of a database, away from its window: the entities of each mode,
// the predicate of each entity from the criteria, and the objects that match.
//
// Every word the user typed is a value bound to a placeholder of the predicate, never text of the
// predicate itself, so quotes and operators in it are looked for as written.
namespace SearchPaneQuery {

enum Mode { All = 0, Persons = 1, Families = 2, Sources = 3, Media = 4 };

// The criteria: a row identifier ("Persons_Name" …) to the values of its controls in order (texts
// trimmed, a label as the label object or none).
using Criteria = QHash<QString, QVariantList>;

QStringList entitiesOfMode(int mode);

// The format and its arguments for one entity of a mode; an empty format when no criterion applies.
struct Clause
{
    QString format;
    QVariantList arguments;
};
// What answers a word condition at once where it can: the objects whose key contains every word, as
// a list of objects, or false to leave the condition to the predicate.
using WordIndex = std::function<bool(const QString &key, const QStringList &words, QVariantList *objects)>;
Clause clauseFor(int mode, const QString &entity, const Criteria &criteria, const WordIndex &index = {});

// The word condition on key: "(key CONTAINS[cd] %@ AND …)" with one argument per word; with an index
// that knows the key, "self IN %@" with its objects, which holds for the same objects.
void appendWords(const QString &key, const QString &text, QString &format, QVariantList &arguments,
    const WordIndex &index = {});

// The matching objects of every entity of the mode, in the mode's entity order.
QList<ManagedObject *> search(ManagedObjectContext *context, int mode, const Criteria &criteria);

} // namespace SearchPaneQuery
