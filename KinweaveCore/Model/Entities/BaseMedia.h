#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

#include <QImage>

class MediaRelation;

class BaseMedia : public SourceContainer
{
public:
    KW_ENTITY(BaseMedia)
    QString title() const { return attributeValue(KW_ATTRIBUTE_INDEX("title")).toString(); }
    void setTitle(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("title"), value); }
    QString fileIdentifier() const { return attributeValue(KW_ATTRIBUTE_INDEX("fileIdentifier")).toString(); }
    void setFileIdentifier(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("fileIdentifier"), value);
    }
    QList<MediaRelation *> mediaContainerRelations() const;

    // The medium's file in the package's media folder; empty when it has none or is not in a package.
    QString storedFilePath() const;
    // The names of every file of the package that belongs to the medium.
    virtual QStringList storedFileIdentifiers() const;

    // The kind's icon.
    QImage icon() const;
    // A small picture for tiles: the kind's icon, unless the kind has pictures of its own.
    virtual QImage thumbnail() const { return icon(); }
    // The whole picture, where the kind has one; the kind's icon otherwise.
    virtual QImage picture() const { return icon(); }
    // The title, or the unnamed text when there is none.
    QString titleOrUnnamedString() const;
    // The objects the medium belongs to, named in one line.
    QString objectDescriptionsForAllRelatedMediaContainers() const;
    // A medium is named by its title and dated by when it came into the database.
    QString objectDescription() const override { return titleOrUnnamedString(); }
    QDateTime dateForSearching() const override { return creationDate(); }

    static void registerDerivedKeys();
};
