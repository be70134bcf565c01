/*
 * Joins a checking text field and a calendar button, and moves dates between the field and a
 * floating picker. A click on the button opens the picker with the field's current text; its
 * commit action calls datePickerCommitted, which writes the picked date to the field's bound
 * object or, without one, into the field. The picker is made at the first opening and reused until
 * teardown drops it.
 */
#include "app/Controls/LightBorderedDateCheckTextField.h"

#include "app/Controls/DateCheckSupport.h"
#include "app/Controls/DatePickerWidget.h"
#include "app/Controls/LightBorderedDateCheckInnerTextField.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "platform/ClassRegistry.h"

#include <QGraphicsOpacityEffect>
#include <QToolButton>

LightBorderedDateCheckTextField::LightBorderedDateCheckTextField(QWidget *parent)
    : QWidget(parent)
{
    m_innerTextField = new LightBorderedDateCheckInnerTextField(this);
    QToolButton *button = DateCheckSupport::newCalendarButton(
        this, QStringLiteral("LightBorderedDateCheckTextFieldCalendarButton"));
    connect(button, &QToolButton::clicked, this, &LightBorderedDateCheckTextField::openDatePicker);
    m_datePickerButton = button;
    resize(width(), height());
}

LightBorderedDateCheckTextField::~LightBorderedDateCheckTextField()
{
    teardown();
}

void LightBorderedDateCheckTextField::teardown()
{
    // Also run by the destructor; a second call finds the pointer null and has nothing left to
    // close.
    if (m_currentPicker) {
        m_currentPicker->setCommitTarget(nullptr);
        m_currentPicker->close();
        m_currentPicker->deleteLater();
    }
    m_currentPicker = nullptr;
}

void LightBorderedDateCheckTextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At width 200 the field gets 176 and the button starts at 184, leaving a gap of 8. Below 24
    // the field's width stays at 0 rather than turning negative.
    m_innerTextField->setGeometry(0, 0, std::max(0, w - 24), h);
    m_datePickerButton->setGeometry(w - 16, 0, 16, h);
    m_datePickerButton->setIconSize(QSize(16, std::min(16, h)));
}

// Hides QWidget's non-virtual setFont: a call through a QWidget pointer sets the container's font
// without coming here.
void LightBorderedDateCheckTextField::setFont(const QFont &font)
{
    m_innerTextField->setFont(font);
}

QFont LightBorderedDateCheckTextField::font() const
{
    return m_innerTextField->font();
}

void LightBorderedDateCheckTextField::setBackgroundColor(const QColor &color)
{
    m_innerTextField->setBackgroundColor(color);
}

QColor LightBorderedDateCheckTextField::backgroundColor() const
{
    return m_innerTextField->backgroundColor();
}

bool LightBorderedDateCheckTextField::isEditable() const
{
    return !m_innerTextField->isReadOnly();
}

void LightBorderedDateCheckTextField::setEditable(bool editable)
{
    m_innerTextField->setReadOnly(!editable);
    m_datePickerButton->setEnabled(editable);
}

void LightBorderedDateCheckTextField::openDatePicker()
{
    if (!m_currentPicker) {
        auto *picker = new DatePickerWidget(this);
        picker->setCommitTarget(this);
        picker->setCommitAction([this](BaseFloatingWidget *) { datePickerCommitted(); });
        m_currentPicker = picker;
    }
    m_currentPicker->setDateString(m_innerTextField->text());
    m_currentPicker->showAttachedToView(m_datePickerButton, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void LightBorderedDateCheckTextField::datePickerCommitted()
{
    if (!m_currentPicker)
        return;
    const QString date = m_currentPicker->dateString();
    if (KeyValueCoding *object = m_innerTextField->controllerForBinding()) {
        object->setValueForKeyPath(date, m_innerTextField->keyPathForBinding());
    } else {
        // setText does not emit editingFinished by itself, so it is emitted here for owners that
        // listen to it.
        m_innerTextField->setText(date);
        emit m_innerTextField->editingFinished();
    }
    m_innerTextField->update();
}

KW_REGISTER_CLASS(LightBorderedDateCheckTextField, QWidget, QWidget *)
