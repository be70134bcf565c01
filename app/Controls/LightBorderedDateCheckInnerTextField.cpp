/*
 * Checks the text as a date at each change and paints an alert sign over the field while the date
 * is invalid and the field lacks focus.
 */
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
    // The flag is updated in place; the repaint hangs on the returned value, not on every
    // keystroke.
    if (DateCheckSupport::updateValidity(text(), &m_dateIsValid))
        update();
}

bool LightBorderedDateCheckInnerTextField::drawsAlertSign() const
{
    return !m_dateIsValid && !hasFocus();
}

Binding *LightBorderedDateCheckInnerTextField::bind(
    const QString &name, KeyValueCoding *object, const QString &keyPath, const Binding::Options &options)
{
    return m_binding.bind(this, name, object, keyPath, options);
}

KeyValueCoding *LightBorderedDateCheckInnerTextField::controllerForBinding() const
{
    return m_binding.object(const_cast<LightBorderedDateCheckInnerTextField *>(this));
}

void LightBorderedDateCheckInnerTextField::paintEvent(QPaintEvent *event)
{
    LightBorderedTextField::paintEvent(event);
    if (drawsAlertSign()) {
        // Opened after the base has finished painting, so the sign lies over the text.
        QPainter painter(this);
        DateCheckSupport::drawAlertSign(&painter, DateCheckSupport::rectForAlertSign(QSizeF(size())));
    }
}

void LightBorderedDateCheckInnerTextField::focusInEvent(QFocusEvent *event)
{
    LightBorderedTextField::focusInEvent(event);
    // Focus hides the sign, so gaining it needs a repaint; focusOutEvent repaints to let it show
    // again.
    update();
}

void LightBorderedDateCheckInnerTextField::focusOutEvent(QFocusEvent *event)
{
    LightBorderedTextField::focusOutEvent(event);
    update();
}
