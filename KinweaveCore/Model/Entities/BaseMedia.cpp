/*
 * Supplies what the media entities have in common: the path of the stored file, an icon, a title
 * to show and the names of the objects a medium is attached to. The path is not kept in the object
 * but put together from the context's media folder and the file identifier. registerDerivedKeys
 * offers the images and texts by key and turns null images into no value.
 */
#include "KinweaveCore/Model/Entities/BaseMedia.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(BaseMedia)

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Media/MediaKinds.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/MediaFiles.h"

#include "platform/Localization.h"

QList<MediaRelation *> BaseMedia::mediaContainerRelations() const
{
    return toManyAs<MediaRelation>(KW_RELATIONSHIP_INDEX("mediaContainerRelations"));
}

QString BaseMedia::storedFilePath() const
{
    // An object without a context, or a context without a media folder, gives an empty path, so
    // callers must be ready for one.
    const ManagedObjectContext *context = managedObjectContext();
    const QString folder = context ? context->mediaFolderPath() : QString();
    return folder.isEmpty() ? QString() : MediaFiles::mediaFilePath(folder, fileIdentifier());
}

QStringList BaseMedia::storedFileIdentifiers() const
{
    // A missing identifier gives an empty list rather than a list holding one empty string, so a
    // loop over the result handles no bogus file.
    const QString identifier = fileIdentifier();
    return identifier.isEmpty() ? QStringList() : QStringList {identifier};
}

QImage BaseMedia::icon() const
{
    // The kind comes from the entity name alone, so media of the same entity share one icon.
    return BRDrawing_ImagesHelper::imageNamed(MediaKinds::iconName(MediaKinds::kindOfEntity(entityName())));
}

QString BaseMedia::titleOrUnnamedString() const
{
    // The title is not trimmed, so one made of blanks counts as a title and is returned as it is.
    const QString name = title();
    return name.isEmpty() ? L("CoreCommon", "_Common_UnnamedTitle") : name;
}

QString BaseMedia::objectDescriptionsForAllRelatedMediaContainers() const
{
    QStringList names;
    for (MediaRelation *relation : mediaContainerRelations()) {
        const MediaContainer *container = relation->mediaContainer();
        // A relation may have no container, or one that is no longer alive; both are skipped
        // before the description is read.
        if (!container || !container->isAlive())
            continue;
        const QString name = container->objectDescription();
        // Each description is listed once, in the order found: "A", "B", "A" gives "A, B".
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

namespace {
const BaseMedia *media(const ManagedObject *o)
{
    return static_cast<const BaseMedia *>(o);
}

QVariant image(const QImage &i)
{
    return i.isNull() ? QVariant() : QVariant(i);
}
} // namespace

void BaseMedia::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    // The three image keys are registered without keys they depend on, unlike the text keys below.
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("thumbnail"), [](const ManagedObject *o) { return image(media(o)->thumbnail()); });
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("picture"), [](const ManagedObject *o) { return image(media(o)->picture()); });
    ManagedObjectModel::registerDerivedKey(
        e, QStringLiteral("icon"), [](const ManagedObject *o) { return image(media(o)->icon()); });
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectDescription"),
        [](const ManagedObject *o) { return QVariant(media(o)->objectDescription()); },
        {QStringLiteral("title")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("titleOrUnnamedString"),
        [](const ManagedObject *o) { return QVariant(media(o)->titleOrUnnamedString()); },
        {QStringLiteral("title")});
    // The two paths cover a change of the relations and a relation that is pointed at another
    // container.
    ManagedObjectModel::registerDerivedKey(e,
        QStringLiteral("objectDescriptionsForAllRelatedMediaContainers"),
        [](const ManagedObject *o) {
            return QVariant(media(o)->objectDescriptionsForAllRelatedMediaContainers());
        },
        {QStringLiteral("mediaContainerRelations"),
            QStringLiteral("mediaContainerRelations.mediaContainer")});
}
