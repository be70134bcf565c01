/*
 * Implements one citation, which joins a source to the record citing it and carries notes and
 * three quality ratings. The ratings are turned into a line of text for display and into a single
 * number for sorting. Both results, and the text for the number of notes, are registered as
 * derived keys with the attributes they are computed from.
 */
#include "KinweaveCore/Model/Entities/SourceRelation.h"

#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"

#include "KinweaveCore/Model/EntityDescription.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(SourceRelation)

Source *SourceRelation::source() const
{
    return static_cast<Source *>(toOne(KW_RELATIONSHIP_INDEX("source")));
}

void SourceRelation::setSource(Source *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("source"), value);
}

SourceContainer *SourceRelation::sourceContainer() const
{
    return static_cast<SourceContainer *>(toOne(KW_RELATIONSHIP_INDEX("sourceContainer")));
}

void SourceRelation::setSourceContainer(SourceContainer *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("sourceContainer"), value);
}

QString SourceRelation::localizedNotesCountString() const
{
    const qsizetype count = countOf(QStringLiteral("notes"));
    // None and one have texts of their own; other counts fill the placeholder of the third text,
    // so 5 notes put 5 into it.
    if (count == 0)
        return L("CoreSourceRelations", "_SourceRelation_NoNotes");
    if (count == 1)
        return L("CoreSourceRelations", "_SourceRelation_OneNote");
    return L("CoreSourceRelations", "_SourceRelation_NotesCount").arg(count);
}

QString SourceRelation::localizedCertaintyDescription() const
{
    QStringList parts;
    // The order here is the order shown. A rating outside its table gives an empty text and is
    // left out, so no stray comma appears.
    for (const QString &part : {localizedStringForSourceRelationQuality(qualitySource()),
             localizedStringForSourceRelationInformation(qualityInformation()),
             localizedStringForSourceRelationEvidence(qualityEvidence())})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

// With quality 2, information 1 and evidence 3 the result is 32 + 4 + 3 = 39. The weights keep the
// ranks apart: information and evidence together reach at most 2 * 4 + 3 = 11, less than one step
// of 16. A larger range for either would need new weights. Negative values count as 0.
int SourceRelation::valueToSortByCertainty() const
{
    // The quality of the source weighs most, then the information, then the evidence.
    return qMax(0, qualitySource()) * 16 + qMax(0, qualityInformation()) * 4 + qMax(0, qualityEvidence());
}

void SourceRelation::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // Shared by the two keys below, as both are computed from the same three ratings.
    const QStringList qualities {QStringLiteral("qualitySource"), QStringLiteral("qualityInformation"),
        QStringLiteral("qualityEvidence")};
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("localizedNotesCountString"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const SourceRelation *>(o)->localizedNotesCountString());
        },
        {QStringLiteral("notes")});
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("localizedCertaintyDescription"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const SourceRelation *>(o)->localizedCertaintyDescription());
        },
        qualities);
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("valueToSortByCertainty"),
        [](const ManagedObject *o) {
            return QVariant(static_cast<const SourceRelation *>(o)->valueToSortByCertainty());
        },
        qualities);
}
