/*
 * Turns the stored error key and its arguments into a Message from the GEDCOM table, and finds the
 * first HEAD record, wherever it stands, or null without one.
 */
#include "KinweaveCore/Gedcom/GedcomDocument.h"

#include "KinweaveCore/Gedcom/GedcomTags.h"

Message GedcomDocument::errorMessage() const
{
    if (errorKey.isEmpty())
        return Message();
    QVariantList arguments;
    for (const QString &argument : errorArguments)
        arguments.append(argument);
    return Message(QString::fromLatin1(GedcomIssueKey::Table), errorKey, arguments);
}

const GedcomNode *GedcomDocument::header() const
{
    for (const GedcomNode &record : records) {
        if (record.tagKey == GedcomTags::HEAD)
            return &record;
    }
    return nullptr;
}
