#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

class ManagedObjectContext;
class Place;

// The popover that enters one half of a place's coordinate: degrees, minutes and seconds with the
// hemisphere, or one decimal number with an optional hemisphere letter before or after it. Input
// out of range (minutes or seconds from 60, beyond ±90 or ±180) and the other axis's letters are
// refused with a beep, the fields going back to the stored value. A coordinate left without a
// position is removed when the popover closes.
class CoordinateWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    CoordinateWidget(Place *place, int mode);

    QLineEdit *degreesField() const { return m_degrees; }
    QLineEdit *minutesField() const { return m_minutes; }
    QLineEdit *secondsField() const { return m_seconds; }
    QComboBox *directionPopUpButton() const { return m_direction; }
    QLineEdit *decimalField() const { return m_decimal; }

    // The actions of the fields (also called by editing finished).
    void valueChanged();
    void decimalValueChanged();
    // Whether the last action refused its input.
    bool lastInputWasRefused() const { return m_refused; }

    // The first showing fills the fields and starts (the content is built in code, so no
    // interface file's load calls it).
    void showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge) override;
    void widgetDidOpen() override;
    void widgetWillClose() override;

    // Reads decimal text as the popover does: hemisphere letters (upper case) of this axis only,
    // the locale's decimal separator, then the other one. False for text it cannot take.
    static bool parseDecimal(const QString &text, int mode, double *value);

private:
    void prepareForFirstShow();
    bool m_prepared = false;
    bool isLatitude() const { return m_mode == 0; }
    void updateValues();
    void updateDecimalValues();
    void refuse();

    // The place, or none once it was deleted or its database closed: the popover may outlive
    // both, and a closed database has freed its objects.
    Place *livePlace() const;

    Place *m_place;
    QPointer<ManagedObjectContext> m_context;
    int m_mode;
    bool m_refused = false;
    QPointer<QLineEdit> m_degrees;
    QPointer<QLineEdit> m_minutes;
    QPointer<QLineEdit> m_seconds;
    QPointer<QComboBox> m_direction;
    QPointer<QLineEdit> m_decimal;
};
