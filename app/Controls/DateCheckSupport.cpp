/*
 * Holds what date fields and date cells have in common: the validity test, the alert sign, the
 * calendar button and the memory of a binding. The caller keeps the validity flag and passes it
 * in, and updateValidity tells it when to repaint.
 */
#include "app/Controls/DateCheckSupport.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QToolButton>

namespace DateCheckSupport {

bool isValidDateText(const QString &text)
{
    return text.isEmpty() || DateParser::dateFromString(text).isValid();
}

QRectF rectForAlertSign(const QSizeF &fieldSize)
{
    // A field 200 wide gets its sign from 182 to 196, which leaves 4 free at the right edge.
    return QRectF(fieldSize.width() - 18, 0, 14, fieldSize.height());
}

void drawAlertSign(QPainter *painter, const QRectF &rect)
{
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QString::fromUtf8(alertImageName));
    if (image.isNull())
        return;
    const QRectF fitted = BRDrawing_GeometryHelper::fittedRectInBounds(rect, QSizeF(image.size()));
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(fitted, image);
    painter->restore();
}

QString warningToolTip()
{
    return ApplicationTexts::mainTableText(QStringLiteral("_DateCheckTextField_WarningTooltip"));
}

bool updateValidity(const QString &text, bool *dateIsValid)
{
    if (text.isEmpty()) {
        *dateIsValid = true;
        return true;
    }
    // With the flag true, a first unreadable text clears it and answers true; typing on to another
    // unreadable text answers false, which saves a repaint.
    const bool valid = isValidDateText(text);
    if (valid == *dateIsValid)
        return false;
    *dateIsValid = valid;
    return true;
}

QToolButton *newCalendarButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(
        QIcon(QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QString::fromUtf8(calendarImageName)))));
    // Without a focus policy a click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    auto *effect = new QGraphicsOpacityEffect(button);
    effect->setOpacity(0.75);
    button->setGraphicsEffect(effect);
    return button;
}

Binding *RememberedBinding::bind(QWidget *control, const QString &name, KeyValueCoding *object,
    const QString &keyPath, const Binding::Options &options)
{
    Binding *binding = Binding::bind(control, name, object, keyPath, options);
    // The last call wins whatever its name, so on a control with several bindings the value has to
    // be bound last.
    m_object = object;
    m_keyPath = keyPath;
    return binding;
}

KeyValueCoding *RememberedBinding::object(QWidget *control) const
{
    Binding *binding = Binding::binding(control, QStringLiteral("value"));
    // The remembered pointer may outlive its object, so it is only compared here, and handed out
    // only while the live binding still names the same object.
    if (!binding || !binding->isBound() || binding->object() != m_object)
        return nullptr;
    return m_object;
}

} // namespace DateCheckSupport
