/*
 * Shows a person, or a placeholder text, in the cell that the base class observes and draws. Every
 * setter ends in updateProperties, directly or through setObservedObject, and that method alone
 * decides on text and picture.
 */
#include "app/EditSheets/EditSheetListPersonControl.h"

#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"

namespace {
// Takes the three forms a value may come in. Anything else, or a record of another kind, gives
// null, which the cell treats as no person.
Person *personIn(const QVariant &value)
{
    if (kvcIsObject(value))
        return kvcObjectAs<Person>(value);
    if (value.metaType() == QMetaType::fromType<Person *>())
        return value.value<Person *>();
    if (value.metaType() == QMetaType::fromType<ManagedObject *>())
        return dynamic_cast<Person *>(value.value<ManagedObject *>());
    return nullptr;
}
} // namespace

EditSheetListPersonControl::EditSheetListPersonControl(BaseEditSheetListContentSubViewRowView *row)
    : EditSheetListObjectControl(row)
{
    setWraps(true);
    // The base constructor cannot call this pure virtual method, so the first fill happens here.
    updateProperties();
}

QVariant EditSheetListPersonControl::value() const
{
    return QVariant::fromValue(person());
}

void EditSheetListPersonControl::setValue(const QVariant &value)
{
    setPerson(personIn(value));
}

void EditSheetListPersonControl::setPerson(Person *person)
{
    // The shown text also carries the birth date, so both are followed.
    setObservedObject(
        person, {QStringLiteral("fullName"), QStringLiteral("fullNameWithBirthDateIfAvailable")});
}

Person *EditSheetListPersonControl::person() const
{
    // The cast holds because setPerson, which takes a Person, is what sets the observed record
    // here.
    return static_cast<Person *>(observedObject());
}

void EditSheetListPersonControl::setPlaceholderStringIfNoPersonPresent(const QString &placeholder)
{
    m_placeholder = placeholder;
    updateProperties();
}

void EditSheetListPersonControl::setShowIconOfPerson(bool show)
{
    m_showIconOfPerson = show;
    updateProperties();
}

void EditSheetListPersonControl::updateProperties()
{
    Person *shown = person();
    if (!shown) {
        setLabelString(m_placeholder);
        setIcon(QImage());
        return;
    }
    setLabelString(shown->fullNameWithBirthDateIfAvailable());
    if (!m_showIconOfPerson) {
        setIcon(QImage());
        return;
    }
    QImage picture = shown->bestThumbnailImageWithSize(QSize(32, 32));
    // A person without a picture gets the default one; an empty icon would also move the text
    // left, as textRect reserves room only for an icon that is set.
    if (picture.isNull())
        picture = ListDisplayKeys::defaultSmallPersonPicture();
    setIcon(picture);
}

QRectF EditSheetListPersonControl::iconBox(const QRect &content) const
{
    return QRectF(content.x(), content.y(), 16, content.height());
}

qint64 EditSheetListPersonControl::minimumRequiredHeightForWidth(qint64 width) const
{
    // A width of 200 is measured at 168 with a picture and 176 without, then 8 is added to the
    // height.
    return textHeightForWidth(width - (icon().isNull() ? 24 : 32)) + 8;
}
