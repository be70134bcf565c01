#include "app/Controls/NumericSlider.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {
constexpr int fieldWidth = 40;
constexpr int fieldHeight = 20;
constexpr int fieldSpacing = 8;
constexpr int labelInset = 10;
} // namespace

NumericSlider::NumericSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    connect(this, &QSlider::valueChanged, this, &NumericSlider::updateNumericTextField);
    if (parent)
        setup();
}

NumericSlider::~NumericSlider()
{
    delete m_numericTextField;
    for (const QPointer<QLabel> &label : m_tickMarkValueLabels)
        delete label;
}

bool NumericSlider::event(QEvent *event)
{
    const bool handled = QSlider::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        setup();
    return handled;
}

void NumericSlider::setup()
{
    addNumericTextFieldToSuperView();
    addTickMarkValueLabelsToSuperView();
}

void NumericSlider::addNumericTextFieldToSuperView()
{
    if (m_numericTextField || !parentWidget())
        return;
    const QRect frame = geometry();
    const int narrowed = qMax(0, frame.width() - fieldWidth - fieldSpacing);
    setGeometry(frame.x(), frame.y(), narrowed, frame.height());
    m_numericTextField = new QLineEdit(parentWidget());
    m_numericTextField->setObjectName(QStringLiteral("numericTextField"));
    m_numericTextField->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(11));
    m_numericTextField->setAlignment(Qt::AlignCenter);
    // Widgets grow downward: the field's top is 3 points below the slider's top.
    m_numericTextField->setGeometry(
        frame.x() + narrowed + fieldSpacing, frame.y() + 3, fieldWidth, fieldHeight);
    m_numericTextField->show();
    connect(m_numericTextField, &QLineEdit::textEdited, this, &NumericSlider::textFieldDidChange);
    // Once the user is done typing, the field shows the value the slider took.
    connect(m_numericTextField, &QLineEdit::editingFinished, this, &NumericSlider::updateNumericTextField);
    updateNumericTextField();
}

void NumericSlider::addTickMarkValueLabelsToSuperView()
{
    if (!m_tickMarkValueLabels.isEmpty() || !parentWidget() || tickPosition() == QSlider::NoTicks)
        return;
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(parentWidget());
        label->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(8));
        label->setForegroundRole(QPalette::PlaceholderText);
        m_tickMarkValueLabels.append(label);
        label->show();
    }
    updateTickMarkLabels();
}

void NumericSlider::updateNumericTextField()
{
    if (!m_numericTextField || m_updatingField)
        return;
    m_numericTextField->setText(QString::number(value()));
}

void NumericSlider::updateTickMarkLabels()
{
    if (m_tickMarkValueLabels.size() != 2 || !m_tickMarkValueLabels[0] || !m_tickMarkValueLabels[1])
        return;
    m_tickMarkValueLabels[0]->setText(QString::number(minimum()));
    m_tickMarkValueLabels[1]->setText(QString::number(maximum()));
    const QRect frame = geometry();
    const int step = (frame.width() - 2 * labelInset) / (int(m_tickMarkValueLabels.size()) - 1);
    int position = frame.x() + labelInset;
    for (const QPointer<QLabel> &label : m_tickMarkValueLabels) {
        label->adjustSize();
        label->move(position - label->width() / 2, frame.bottom() + 1);
        position += step;
    }
}

void NumericSlider::setMinimumValue(int value)
{
    setMinimum(value);
    updateTickMarkLabels();
}

void NumericSlider::setMaximumValue(int value)
{
    setMaximum(value);
    updateTickMarkLabels();
}

void NumericSlider::textFieldDidChange()
{
    const QString text = m_numericTextField->text().trimmed();
    bool parsed = false;
    const int typed = text.toInt(&parsed);
    if (!parsed) {
        if (!text.isEmpty())
            QApplication::beep();
        return;
    }
    const int clamped = qBound(minimum(), typed, maximum());
    // The field keeps what the user is typing; the slider and the bound value take the clamped number.
    m_updatingField = true;
    if (Binding *binding = Binding::binding(this, QStringLiteral("value")); binding && binding->object()) {
        binding->object()->setValueForKeyPath(clamped, binding->keyPath());
    } else {
        setValue(clamped);
        triggerAction(QAbstractSlider::SliderMove);
    }
    m_updatingField = false;
}

void NSBeginEndSlider::mousePressEvent(QMouseEvent *event)
{
    m_tracking = true;
    if (m_beginAction)
        m_beginAction(this);
    QSlider::mousePressEvent(event);
}

void NSBeginEndSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_endAction)
        m_endAction(this);
}
