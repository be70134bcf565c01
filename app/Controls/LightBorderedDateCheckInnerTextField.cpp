#include "app/Controls/LightBorderedDateCheckInnerTextField.h"

#include "app/Controls/DateCheckSupport.h"

#include <QPainter>

LightBorderedDateCheckInnerTextField::LightBorderedDateCheckInnerTextField(QWidget *parent)
    : LightBorderedTextField(parent)
{
    connect(this, &QLineEdit::textChanged, this, &LightBorderedDateCheckInnerTextField::checkDate);
}

void LightBorderedDateCheckInnerTextField::checkDate()
{
    const QString text = this->text();
    if (text.isEmpty()) {
        m_dateIsValid = true;
        update();
        return;
    }
    const bool valid = DateCheckSupport::isValidDateText(text);
    if (valid == m_dateIsValid)
        return;
    m_dateIsValid = valid;
    update();
}

bool LightBorderedDateCheckInnerTextField::drawsAlertSign() const
{
    return !m_dateIsValid && !hasFocus();
}

Binding *LightBorderedDateCheckInnerTextField::bind(
    const QString &name, KeyValueCoding *object, const QString &keyPath, const Binding::Options &options)
{
    Binding *binding = Binding::bind(this, name, object, keyPath, options);
    m_bindingObject = object;
    m_keyPathForBinding = keyPath;
    return binding;
}

KeyValueCoding *LightBorderedDateCheckInnerTextField::controllerForBinding() const
{
    Binding *binding =
        Binding::binding(const_cast<LightBorderedDateCheckInnerTextField *>(this), QStringLiteral("value"));
    if (!binding || !binding->isBound() || binding->object() != m_bindingObject)
        return nullptr;
    return m_bindingObject;
}

void LightBorderedDateCheckInnerTextField::paintEvent(QPaintEvent *event)
{
    LightBorderedTextField::paintEvent(event);
    if (drawsAlertSign()) {
        QPainter painter(this);
        DateCheckSupport::drawAlertSign(&painter, DateCheckSupport::rectForAlertSign(QSizeF(size())));
    }
}

void LightBorderedDateCheckInnerTextField::focusInEvent(QFocusEvent *event)
{
    LightBorderedTextField::focusInEvent(event);
    update();
}

void LightBorderedDateCheckInnerTextField::focusOutEvent(QFocusEvent *event)
{
    LightBorderedTextField::focusOutEvent(event);
    update();
}
