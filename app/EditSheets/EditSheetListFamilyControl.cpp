/*
 * Shows a family as a one-line label with an icon. Values arriving as variants are reduced to a
 * Family pointer by familyIn() and kept solely as the observed object, from which family(),
 * value() and updateProperties() read.
 */
#include "app/EditSheets/EditSheetListFamilyControl.h"

#include "KinweaveCore/Model/Entities/Family.h"

namespace {
Family *familyIn(const QVariant &value)
{
    if (kvcIsObject(value))
        return kvcObjectAs<Family>(value);
    if (value.metaType() == QMetaType::fromType<Family *>())
        return value.value<Family *>();
    // A variant's type is matched exactly, so a pointer stored as the base class needs its own
    // branch; an object that is not a Family becomes null.
    if (value.metaType() == QMetaType::fromType<ManagedObject *>())
        return dynamic_cast<Family *>(value.value<ManagedObject *>());
    return nullptr;
}
} // namespace

EditSheetListFamilyControl::EditSheetListFamilyControl(BaseEditSheetListContentSubViewRowView *row)
    : EditSheetListObjectControl(row)
{
    setWraps(false);
}

QVariant EditSheetListFamilyControl::value() const
{
    return QVariant::fromValue(family());
}

void EditSheetListFamilyControl::setValue(const QVariant &value)
{
    setFamily(familyIn(value));
}

void EditSheetListFamilyControl::setFamily(Family *family)
{
    // The family name is made of the partners' names; a new partner changes it too.
    setObservedObject(family,
        {QStringLiteral("man.fullName"), QStringLiteral("woman.fullName"), QStringLiteral("man"),
            QStringLiteral("woman")});
}

Family *EditSheetListFamilyControl::family() const
{
    // The static_cast relies on setFamily() being what sets the observed object.
    return static_cast<Family *>(observedObject());
}

void EditSheetListFamilyControl::updateProperties()
{
    Family *shown = family();
    setLabelString(shown ? shown->familyName() : QString());
    setIcon(shown ? shown->bestThumbnailImageWithSize(QSize(128, 128)) : QImage());
}

QRectF EditSheetListFamilyControl::iconBox(const QRect &content) const
{
    return QRectF(content.x(), content.y(), 16, 16);
}

qint64 EditSheetListFamilyControl::minimumRequiredHeightForWidth(qint64 width) const
{
    // Takes 8 off the width and adds 8 to the height: at width 200 the text is measured for 192,
    // and a text height of 16 gives 24.
    return textHeightForWidth(width - 8) + 8;
}
