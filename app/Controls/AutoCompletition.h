#pragma once

#include <QString>
#include <QStringList>

class ManagedObjectContext;

// Suggestions for name and place fields: the distinct stored values of one text attribute.
class AutoCompletition
{
public:
    AutoCompletition() = delete;

    // The distinct values of key among the objects of the entity objectName (subentities included)
    // that begin with beginning, ignoring case and diacritics, shortest first (equal lengths in
    // collation order). A value exactly equal to one of omitting is left out; one that differs from
    // it only in case or diacritics is not. Empty when the context, the entity or the text attribute
    // is unknown or beginning is empty: the key is checked against the model and never becomes part
    // of a predicate text, so a typed text can only ever be compared with.
    static QStringList autoCompletitionStringsForObjectName(const QString &objectName, const QString &andKey,
        ManagedObjectContext *inManagedObjectContext, const QString &withBeginningString,
        const QStringList &omittingStrings = QStringList());

    // The first suggestion whose first min(length of it, length of typed) characters equal typed
    // ignoring case; empty when none does.
    static QString completedString(const QStringList &suggestions, const QString &typed);
};
