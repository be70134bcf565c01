/*
 * Checks a line edit's text as a date on every change and marks unreadable text with a sign that
 * is painted over the field. The calendar button is a sibling of the field, not a child, so the
 * field itself has to place it after each move or resize. Opening the picker passes it the current
 * text; its commit action comes back to datePickerCommitted, which writes to the bound object or,
 * without one, to the text. The picker is made on first use and kept until teardown.
 */
#include "app/Controls/DateCheckTextField.h"

#include "app/Controls/DateCheckSupport.h"
#include "app/Controls/DatePickerWidget.h"
#include "app/Controls/GUIAnimations.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "platform/ClassRegistry.h"

#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QToolTip>

DateCheckTextField::DateCheckTextField(QWidget *parent)
    : DateCheckTextField(parent, true)
{
}

DateCheckTextField::DateCheckTextField(QWidget *parent, bool withDatePicker)
    : QLineEdit(parent)
    , m_includeDatePicker(withDatePicker)
{
    setUp();
}

DateCheckTextField::~DateCheckTextField()
{
    teardown();
}

void DateCheckTextField::setUp()
{
    connect(this, &QLineEdit::textChanged, this, &DateCheckTextField::checkDate);
    // The check also runs once here, since textChanged has not fired for the initial text.
    checkDate();
}

void DateCheckTextField::teardown()
{
    // Delegate and commit target are cleared before close, so that the closing picker has no field
    // to report to; this also runs from the destructor. A second call finds the pointer null and
    // does nothing.
    if (m_currentPicker) {
        m_currentPicker->setDelegate(nullptr);
        m_currentPicker->setCommitTarget(nullptr);
        m_currentPicker->close();
        m_currentPicker->deleteLater();
    }
    m_currentPicker = nullptr;
}

void DateCheckTextField::checkDate()
{
    if (!DateCheckSupport::updateValidity(text(), &m_dateIsValid))
        return;
    // The sign's tool tip follows the validity at once, not only at the next change of the frame.
    updateTooltip();
    update();
}

QRectF DateCheckTextField::rectForAlertSign() const
{
    return DateCheckSupport::rectForAlertSign(QSizeF(size()));
}

bool DateCheckTextField::drawsAlertSign() const
{
    // The result depends on focus as well as validity, which is why both focus handlers ask for a
    // repaint.
    return !m_dateIsValid && !hasFocus();
}

void DateCheckTextField::updateTooltip()
{
    // The rectangle is stored, not computed when asked for, so it must be refreshed whenever the
    // size or the validity changes.
    m_toolTipRect = m_dateIsValid ? QRectF() : rectForAlertSign();
}

QString DateCheckTextField::toolTipAtPoint(const QPoint &point) const
{
    if (m_dateIsValid || !m_toolTipRect.contains(QPointF(point)))
        return QString();
    return DateCheckSupport::warningToolTip();
}

bool DateCheckTextField::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        const bool handled = QLineEdit::event(event);
        // A field on screen that is given a parent gets its button now, others when first shown.
        if (isVisible())
            addWidgetButtonIfNecessary();
        return handled;
    }
    if (event->type() == QEvent::Show) {
        // Placed when the field first shows, so that the frame it was given counts.
        addWidgetButtonIfNecessary();
    }
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAtPoint(help->pos());
        if (!tip.isEmpty()) {
            // Given the sign's rectangle, Qt hides the tip once the pointer leaves the sign, even
            // if it is still over the field.
            QToolTip::showText(help->globalPos(), tip, this, m_toolTipRect.toRect());
            return true;
        }
    }
    return QLineEdit::event(event);
}

void DateCheckTextField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (drawsAlertSign()) {
        QPainter painter(this);
        DateCheckSupport::drawAlertSign(&painter, rectForAlertSign());
    }
}

void DateCheckTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    update();
}

void DateCheckTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    update();
}

void DateCheckTextField::addWidgetButtonIfNecessary()
{
    // The existing button is what keeps the field from giving up another 20 points each time it is
    // shown.
    if (!m_includeDatePicker || !parentWidget() || m_datePickerButton)
        return;
    QToolButton *button = DateCheckSupport::newCalendarButton(
        parentWidget(), QStringLiteral("DateCheckTextFieldCalendarButton"));
    connect(button, &QToolButton::clicked, this, &DateCheckTextField::openDatePicker);
    m_datePickerButton = button;
    setAlphaValueOfPickerButtonUnanimated(0.75);
    // The resize can call resizeEvent at once; the flag keeps that from placing the button, which
    // is done once below when the width is final.
    m_placingButton = true;
    // The field ends 4 points before the button.
    resize(width() - 20, height());
    m_placingButton = false;
    placeButton();
    button->show();
    checkDate();
}

void DateCheckTextField::placeButton()
{
    // The button's position is in its own parent's coordinates, so after the field has moved to
    // another parent the field's geometry means nothing to it.
    if (!m_datePickerButton || m_datePickerButton->parentWidget() != parentWidget())
        return;
    // QRect::right() is the last pixel inside, x + width - 1, so 1 is added before the gap of 4. A
    // field at x 10, 200 wide and 16 high, shrinks to 180; its button then runs from 194 to 210,
    // where the field ended before.
    const QRect frame = geometry();
    const int side = frame.height();
    // The button is square and as high as the field; its icon keeps its proportions.
    m_datePickerButton->setGeometry(frame.right() + 1 + 4, frame.y(), side, side);
    m_datePickerButton->setIconSize(QSize(std::min(side, 16), std::min(side, 16)));
}

void DateCheckTextField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    updateTooltip();
    if (!m_placingButton)
        placeButton();
}

void DateCheckTextField::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    updateTooltip();
    placeButton();
}

Binding *DateCheckTextField::bind(
    const QString &name, KeyValueCoding *object, const QString &keyPath, const Binding::Options &options)
{
    return m_binding.bind(this, name, object, keyPath, options);
}

KeyValueCoding *DateCheckTextField::controllerForBinding() const
{
    return m_binding.object(const_cast<DateCheckTextField *>(this));
}

void DateCheckTextField::setEditable(bool editable)
{
    // The button's enabled state is derived from the read-only flag, so the flag has to be set
    // first.
    setReadOnly(!editable);
    applyButtonAlpha();
}

void DateCheckTextField::setAlphaValueOfPickerButton(qreal alpha)
{
    if (!m_datePickerButton || !GUIAnimations::animateGUIElements()) {
        setAlphaValueOfPickerButtonUnanimated(alpha);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_datePickerButton->graphicsEffect());
    // Stored before the animation ends, so alphaValueOfPickerButton() answers the final value
    // while the button is still fading.
    m_buttonAlpha = alpha;
    if (!effect) {
        applyButtonAlpha();
        return;
    }
    // No start value is set, so the fade begins at the opacity the effect has now. The animation
    // belongs to the effect and goes with it.
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(200);
    animation->setEndValue(alpha);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // Takes effect at the start of the fade: a button on its way to 0 no longer accepts clicks.
    m_datePickerButton->setEnabled(alpha != 0 && !isReadOnly());
}

void DateCheckTextField::setAlphaValueOfPickerButtonUnanimated(qreal alpha)
{
    m_buttonAlpha = alpha;
    applyButtonAlpha();
}

void DateCheckTextField::applyButtonAlpha()
{
    if (!m_datePickerButton)
        return;
    // The button normally comes with an opacity effect already; one is made only if it is gone or
    // of another kind.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_datePickerButton->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_datePickerButton);
        m_datePickerButton->setGraphicsEffect(effect);
    }
    effect->setOpacity(m_buttonAlpha);
    m_datePickerButton->setEnabled(m_buttonAlpha != 0 && !isReadOnly());
}

void DateCheckTextField::openDatePicker()
{
    if (!m_currentPicker) {
        auto *picker = new DatePickerWidget(this);
        picker->setCommitTarget(this);
        picker->setCommitAction([this](BaseFloatingWidget *) { datePickerCommitted(); });
        picker->setDelegate(this);
        m_currentPicker = picker;
    }
    // Passed at every opening, because the kept picker still has the date of its last use. Text
    // without a readable date makes it show today.
    m_currentPicker->setDateString(text());
    QWidget *anchor = m_datePickerButton ? static_cast<QWidget *>(m_datePickerButton) : this;
    m_currentPicker->showAttachedToView(anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void DateCheckTextField::datePickerCommitted()
{
    if (!m_currentPicker)
        return;
    const QString date = m_currentPicker->dateString();
    // The bound object is looked up at commit time, since the binding may have ended while the
    // picker was open.
    if (KeyValueCoding *object = controllerForBinding()) {
        object->setValueForKeyPath(date, m_binding.keyPath());
    } else {
        // setText emits only textChanged, which runs the date check; the two signals of a user's
        // edit have to be emitted by hand.
        setText(date);
        // As the user's edit would tell it.
        emit textEdited(date);
        emit editingFinished();
    }
    update();
}

bool DateCheckTextField::datePickerFloatingWidgetIsOpen() const
{
    return m_currentPicker && m_currentPicker->isOpen();
}

void DateCheckTextField::widgetWillOpen(BaseFloatingWidget *)
{
    emit datePickerFloatingWidgetIsOpenChanged();
}

void DateCheckTextField::widgetDidClose(BaseFloatingWidget *)
{
    emit datePickerFloatingWidgetIsOpenChanged();
}

KW_REGISTER_CLASS(DateCheckTextField, QWidget, QWidget *)
