#pragma once

#include "app/EditSheets/EditSheetListObjectControl.h"

class Person;

// A person in a list row: the name with the birth date where known and the person's small picture,
// or a placeholder text when there is no person; the jump button opens the person's editor. The
// value is the person (a Person pointer; a KeyValueCoding variant is taken too).
class EditSheetListPersonControl : public EditSheetListObjectControl
{
    Q_OBJECT
public:
    explicit EditSheetListPersonControl(BaseEditSheetListContentSubViewRowView *row);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void setPerson(Person *person);
    Person *person() const;
    void setPlaceholderStringIfNoPersonPresent(const QString &placeholder);
    QString placeholderStringIfNoPersonPresent() const { return m_placeholder; }
    void setShowIconOfPerson(bool show);
    bool showIconOfPerson() const { return m_showIconOfPerson; }
    void jumpToPerson() { jumpToObject(); }
    void updatePropertiesFromPerson() { updateProperties(); }
    qint64 minimumRequiredHeightForWidth(qint64 width) const override;

protected:
    void updateProperties() override;
    QRectF iconBox(const QRect &content) const override;

private:
    QString m_placeholder;
    bool m_showIconOfPerson = true;
};
