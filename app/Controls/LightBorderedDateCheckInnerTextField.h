#pragma once

#include "app/Controls/DateCheckSupport.h"
#include "app/Controls/LightBorderedTextField.h"

#include "platform/Widgets/Binding.h"

class KeyValueCoding;

// The entry inside a LightBorderedDateCheckTextField: a flat field with the date check and the
// alert sign (no tool tip), bound by the container's owner.
class LightBorderedDateCheckInnerTextField : public LightBorderedTextField
{
    Q_OBJECT
public:
    explicit LightBorderedDateCheckInnerTextField(QWidget *parent = nullptr);

    bool dateIsValid() const { return m_dateIsValid; }
    void checkDate();
    bool drawsAlertSign() const;

    Binding *bind(const QString &name, KeyValueCoding *object, const QString &keyPath,
        const Binding::Options &options = Binding::Options());
    // The bound object while the value binding to it lasts.
    KeyValueCoding *controllerForBinding() const;
    QString keyPathForBinding() const { return m_binding.keyPath(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_dateIsValid = true;
    DateCheckSupport::RememberedBinding m_binding;
};
