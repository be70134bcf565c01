#pragma once

#include "KinweaveCore/Model/ManagedObject.h"

#include <QImage>

class ManagedObjectContext;

// An event or fact type of a database: the standard types every database gets, plus the user's own.
class ConclusionType : public ManagedObject
{
public:
    KW_ENTITY(ConclusionType)
    QString identifier() const { return attributeValue(KW_ATTRIBUTE_INDEX("identifier")).toString(); }
    void setIdentifier(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("identifier"), value); }
    QString typeName() const { return attributeValue(KW_ATTRIBUTE_INDEX("typeName")).toString(); }
    void setTypeName(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("typeName"), value); }
    QString gedcomTag() const { return attributeValue(KW_ATTRIBUTE_INDEX("gedcomTag")).toString(); }
    void setGedcomTag(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("gedcomTag"), value); }
    bool isEnabled() const { return attributeValue(KW_ATTRIBUTE_INDEX("isEnabled")).toBool(); }
    void setIsEnabled(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("isEnabled"), value); }
    bool showAsPlaceholder() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("showAsPlaceholder")).toBool();
    }
    void setShowAsPlaceholder(bool value);
    bool isUserCreated() const { return attributeValue(KW_ATTRIBUTE_INDEX("isUserCreated")).toBool(); }
    void setIsUserCreated(bool value) { setAttributeValue(KW_ATTRIBUTE_INDEX("isUserCreated"), value); }
    QByteArray iconPNGData() const { return attributeValue(KW_ATTRIBUTE_INDEX("iconPNGData")).toByteArray(); }
    void setIconPNGData(const QByteArray &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("iconPNGData"), value);
    }
    double naturalSortingOrder() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("naturalSortingOrder")).toDouble();
    }
    void setNaturalSortingOrder(double value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("naturalSortingOrder"), value);
    }

    // The events or facts of this type.
    QList<ManagedObject *> associatedObjects() const;
    int countOfAssociatedObjects() const { return countOf(QStringLiteral("events")); }
    // The user's name for an own type, else the standard type's name.
    QString localizedTypeNameStringForDisplay() const;
    bool isLDSEvent() const;
    // The type's own icon, else the standard icon of its identifier, else none
    // (ConclusionTypeIcon.cpp).
    QImage platformIcon() const;
    // Stores the image as PNG data, scaled down to fit maxIconSide first; a null image removes the
    // own icon.
    void setIconPNGDataFromPlatformImageAndScaleIfNecessary(const QImage &image);
    static constexpr int maxIconSide = 64;

    struct StandardType
    {
        const char *entityName;
        const char *identifier;
        const char *gedcomTag;
        const char *englishName;
        double naturalSortingOrder;
        bool isLDS;
    };
    static const QList<StandardType> &standardTypes();
    static const StandardType *standardTypeForIdentifier(const QString &identifier);
    // Creates the standard types a database lacks; with forceUpdate also refreshes their tag and
    // order; limited to one kind of type when a class name is given. A created birth, christening,
    // death, burial or marriage type is shown as a placeholder (isPlaceholderInNewDatabases).
    static void addOrUpdateStandardConclusionTypes(ManagedObjectContext *context, bool forceUpdate,
        const QString &limitToConclusionTypeClassName = QString());

    static bool isPlaceholderInNewDatabases(const QString &identifier);
    // The natural order of the types the user creates: after the usual events, before death.
    static constexpr double userTypeNaturalSortingOrder = 600;

    static void registerDerivedKeys();
};
