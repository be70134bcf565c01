#pragma once

#include "KinweaveCore/Model/Predicates/Predicate.h"

#include <QString>
#include <QVariantList>

// Turns a format string and its arguments into a predicate tree (see Predicate for the grammar).
// Never throws and never recurses without bound: any input gives a predicate or an invalid one
// with a message and the position of the fault.
class PredicateParser
{
public:
    static Predicate parse(const QString &format, const QVariantList &arguments);
    // Words that a key must escape with "#" to be read as a key.
    static bool isReservedWord(QStringView word);
    // Joins parts into an AND or OR node, splicing in parts of the same kind.
    static Predicate compound(Predicate::Type type, const QList<Predicate> &parts);
};
