#pragma once

#include "KinweaveCore/Model/Entities/SourceContainer.h"

#include <QStringList>

class ConclusionType;
class Place;

// A dated happening of a person or a family. The date is kept as typed; "dateAsDate" is its parse.
class Event : public SourceContainer
{
public:
    KW_ENTITY(Event)
    QString date() const { return attributeValue(KW_ATTRIBUTE_INDEX("date")).toString(); }
    void setDate(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("date"), value); }
    // The same for a text already read as readAs (DateParser::dateFromString(value)): the caches
    // at the end of bulk changes that make the event take that.
    void setDate(const QString &value, const QDate &readAs)
    {
        setDate(value);
        setBulkDateHint(KW_ATTRIBUTE_INDEX("date"), readAs);
    }
    QString userDescription() const
    {
        return attributeValue(KW_ATTRIBUTE_INDEX("userDescription")).toString();
    }
    void setUserDescription(const QString &value)
    {
        setAttributeValue(KW_ATTRIBUTE_INDEX("userDescription"), value);
    }
    QString address() const { return attributeValue(KW_ATTRIBUTE_INDEX("address")).toString(); }
    void setAddress(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("address"), value); }
    QString agency() const { return attributeValue(KW_ATTRIBUTE_INDEX("agency")).toString(); }
    void setAgency(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("agency"), value); }
    QString cause() const { return attributeValue(KW_ATTRIBUTE_INDEX("cause")).toString(); }
    void setCause(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("cause"), value); }
    int templeCodeIndex() const { return attributeValue(KW_ATTRIBUTE_INDEX("templeCodeIndex")).toInt(); }
    void setTempleCodeIndex(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("templeCodeIndex"), value); }
    int ldsStatus() const { return attributeValue(KW_ATTRIBUTE_INDEX("ldsStatus")).toInt(); }
    void setLdsStatus(int value) { setAttributeValue(KW_ATTRIBUTE_INDEX("ldsStatus"), value); }
    ConclusionType *conclusionType() const;
    void setConclusionType(ConclusionType *value);
    Place *assignedPlace() const;
    void setAssignedPlace(Place *value);

    QDateTime dateAsDate() const;
    // The same, given the event's date text.
    QDateTime dateAsDate(const QString &text) const;
    QString locationString() const;
    // The identifier of the event's type, or an empty string.
    QString typeIdentifier() const;
    double naturalSortingOrder() const;
    bool isLDSEvent() const;

    QString objectDescription() const override;
    QString objectDescriptionDate() const override { return date(); }
    QDateTime dateForSearching() const override { return dateAsDate(); }
    QString dateStringForSearching() const override { return date(); }
    bool isEmpty() const override;

    static int yearOfDate(const QDateTime &date) { return date.isValid() ? date.date().year() : 0; }
    // Of the events of the type with that identifier: the earliest dated one, else the first one.
    static Event *firstEventWithIdentifier(ObjectRange events, const QString &identifier);

    // Temple ordinances (EventLDSValues.cpp): "templeCodeIndex" indexes ldsTempleCodes (-1: none),
    // "ldsStatus" indexes the status keys of the event's type identifier.
    static const QStringList &ldsTempleCodes();
    static QString ldsTempleNameForTempleCode(const QString &code);
    static QStringList statusKeysForLDSEvent(const QString &eventTypeIdentifier);
    static QString statusStringForLDSStatusKey(const QString &key);

    static void registerDerivedKeys();
};
