#pragma once

#include "app/EditSheets/EditSheetListObjectControl.h"

class Family;

// A family in a list row: its family name, truncated in the middle, and its thumbnail; the jump
// button opens the family's editor. Without a family the cell is empty and has no jump button. The
// value is the family (a Family pointer; a KeyValueCoding variant is taken too).
class EditSheetListFamilyControl : public EditSheetListObjectControl
{
    Q_OBJECT
public:
    explicit EditSheetListFamilyControl(BaseEditSheetListContentSubViewRowView *row);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setFamily(Family *family);
    Family *family() const;
    void jumpToFamily() { jumpToObject(); }
    void updatePropertiesFromFamily() { updateProperties(); }
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;

protected:
    void updateProperties() override;
    QRectF iconBox(const QRect &content) const override;
};
