/*
 * Keeps an integer slider, a number field beside it and two labels below it in step. The value is
 * stored as whole steps, one or ten per unit, and converted with the scale the range was last set
 * with. The field and labels belong to the slider's parent, so they are made once a parent exists
 * and are repositioned by the slider itself. One flag keeps the slider's own placing from
 * triggering another, and a second keeps typed text from being overwritten. A separate slider
 * class reports the start and end of a drag.
 */
#include "app/Controls/NumericSlider.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include "platform/ClassRegistry.h"

#include "platform/KeyValueCoding.h"
#include "platform/Widgets/Binding.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <cmath>

namespace {
constexpr int fieldWidth = 40;
constexpr int fieldHeight = 20;
constexpr int fieldSpacing = 8;
constexpr int labelInset = 10;
} // namespace

// Interface files name it.
KW_REGISTER_CLASS(NumericSlider, QWidget, QWidget *)

NumericSlider::NumericSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    connect(this, &QSlider::valueChanged, this, [this] {
        updateNumericTextField();
        emit doubleValueChanged(doubleValue());
    });
    applyScale();
    // Without a parent there is nowhere to put the field yet; the parent-change event runs the
    // setup later.
    if (parent)
        setup();
}

NumericSlider::~NumericSlider()
{
    // The parent owns these widgets, so the slider has to remove them itself. If the parent has
    // already deleted them, the guarded pointers are null and nothing happens.
    delete m_numericTextField;
    for (const QPointer<QLabel> &label : m_tickMarkValueLabels)
        delete label;
}

// A resize counts as a new whole frame only when the width differs from the one the slider last
// gave itself. A move, or a change of height alone, just takes the field and labels along.
bool NumericSlider::event(QEvent *event)
{
    const bool handled = QSlider::event(event);
    if (event->type() == QEvent::ParentChange && parentWidget())
        setup();
    // An interface file places the slider after making it with its parent: the field follows, and a
    // new width is the frame that slider and field share, so the field never lands on a label.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && m_numericTextField
        && !m_placing)
        fitIntoFrame(event->type() == QEvent::Resize && width() != m_ownWidth);
    return handled;
}

void NumericSlider::setup()
{
    m_allowsFloatValuesIfPossible = true;
    applyScale();
    addNumericTextFieldToSuperView();
    addTickMarkValueLabelsToSuperView();
}

void NumericSlider::addNumericTextFieldToSuperView()
{
    if (m_numericTextField || !parentWidget())
        return;
    const QRect frame = geometry();
    // A frame 200 wide leaves 152 for the slider, and the field starts 160 from the frame's left
    // edge.
    const int narrowed = qMax(0, frame.width() - fieldWidth - fieldSpacing);
    // Remembered so that a resize event delivered later, as when a hidden slider is first shown,
    // is not taken for a new frame and narrowed again.
    m_ownWidth = narrowed;
    m_placing = true;
    setGeometry(frame.x(), frame.y(), narrowed, frame.height());
    m_placing = false;
    m_numericTextField = new QLineEdit(parentWidget());
    m_numericTextField->setObjectName(QStringLiteral("numericTextField"));
    m_numericTextField->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(11));
    m_numericTextField->setAlignment(Qt::AlignCenter);
    // Widgets grow downward: the field's top is 3 points below the slider's top.
    m_numericTextField->setGeometry(
        frame.x() + narrowed + fieldSpacing, frame.y() + 3, fieldWidth, fieldHeight);
    m_numericTextField->show();
    // This signal comes only from the user's edits, so text set by the program does not return
    // here as typing.
    connect(m_numericTextField, &QLineEdit::textEdited, this, &NumericSlider::textFieldDidChange);
    // Once the user is done typing, the field shows the value the slider took.
    connect(m_numericTextField, &QLineEdit::editingFinished, this, &NumericSlider::updateNumericTextField);
    updateNumericTextField();
}

void NumericSlider::fitIntoFrame(bool geometryIsWholeFrame)
{
    m_placing = true;
    if (geometryIsWholeFrame) {
        const QRect frame = geometry();
        m_ownWidth = qMax(0, frame.width() - fieldWidth - fieldSpacing);
        setGeometry(frame.x(), frame.y(), m_ownWidth, frame.height());
    }
    // Read after any narrowing above, because the field is placed from the slider's final right
    // edge.
    const QRect slider = geometry();
    m_numericTextField->setGeometry(
        slider.right() + 1 + fieldSpacing, slider.y() + 3, fieldWidth, fieldHeight);
    updateTickMarkLabels();
    m_placing = false;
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

double NumericSlider::doubleValue() const
{
    // Divides by the applied scale rather than the current one: after a mode change the integer
    // still counts the old steps until applyScale has run.
    return double(value()) / m_appliedScale;
}

void NumericSlider::setDoubleValue(double newValue)
{
    // Rounds to the nearest step and lets the range clamp it: with ten steps per unit, 3.14
    // becomes 31 and reads back as 3.1.
    setValue(int(std::lround(newValue * m_appliedScale)));
    // Needed even when the step stays the same, since no change signal then refreshes the field.
    updateNumericTextField();
}

void NumericSlider::applyScale()
{
    // Reads the value with the old scale before anything changes. On a switch from tenths to whole
    // numbers, 237 steps are 23.7 and become 24.
    const double current = qBound(m_minValue, double(value()) / m_appliedScale, m_maxValue);
    // The new range can clamp the old step count for a moment, 237 to 99 for instance, and
    // listeners must not see that. As no signal leaves here, callers refresh the field themselves.
    const QSignalBlocker blocker(this);
    setRange(int(std::lround(m_minValue * scale())), int(std::lround(m_maxValue * scale())));
    setSingleStep(1);
    // A page step is one whole unit in both modes.
    setPageStep(scale());
    setValue(int(std::lround(current * scale())));
    m_appliedScale = scale();
}

void NumericSlider::setMinValue(double newValue)
{
    m_minValue = newValue;
    // Pulls the other bound along, so the minimum never exceeds the maximum, as qBound requires.
    m_maxValue = qMax(m_maxValue, newValue);
    applyScale();
    updateTickMarkLabels();
    updateNumericTextField();
}

void NumericSlider::setMaxValue(double newValue)
{
    m_maxValue = newValue;
    m_minValue = qMin(m_minValue, newValue);
    applyScale();
    updateTickMarkLabels();
    updateNumericTextField();
}

void NumericSlider::setAllowsFloatValuesIfPossible(bool allows)
{
    if (allows == m_allowsFloatValuesIfPossible)
        return;
    m_allowsFloatValuesIfPossible = allows;
    applyScale();
    updateNumericTextField();
}

void NumericSlider::setAllowsTickMarkValuesOnly(bool only)
{
    if (only == m_allowsTickMarkValuesOnly)
        return;
    m_allowsTickMarkValuesOnly = only;
    applyScale();
    updateNumericTextField();
}

QString NumericSlider::textForValue(double number) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Shown as the single-precision number the value is drawn as.
    const double shown = double(float(number));
    if (!usesFractions())
        return locale.toString(std::round(shown), 'f', 0);
    // 23.04 rounds to 23 and shows no decimals; 23.06 shows as 23.1.
    const double tenths = std::round(shown * 10) / 10;
    return locale.toString(tenths, 'f', tenths == std::trunc(tenths) ? 0 : 1);
}

bool NumericSlider::valueForText(const QString &text, double *number) const
{
    QLocale locale;
    bool parsed = false;
    // The user's locale is tried first, then the plain C notation, so a decimal point can still be
    // read where the locale uses a comma.
    double typed = locale.toDouble(text, &parsed);
    if (!parsed)
        typed = QLocale::c().toDouble(text, &parsed);
    if (!parsed || !std::isfinite(typed))
        return false;
    // In whole-number mode 2.5 is refused rather than rounded.
    if (!usesFractions() && typed != std::trunc(typed))
        return false;
    *number = usesFractions() ? std::round(typed * 10) / 10 : typed;
    return true;
}

void NumericSlider::updateNumericTextField()
{
    if (!m_numericTextField || m_updatingField)
        return;
    m_numericTextField->setText(textForValue(doubleValue()));
}

void NumericSlider::updateTickMarkLabels()
{
    if (m_tickMarkValueLabels.size() != 2 || !m_tickMarkValueLabels[0] || !m_tickMarkValueLabels[1])
        return;
    m_tickMarkValueLabels[0]->setText(QString::number(qint64(std::trunc(m_minValue))));
    m_tickMarkValueLabels[1]->setText(QString::number(qint64(std::trunc(m_maxValue))));
    const QRect frame = geometry();
    // The label centres lie 10 in from each end: for a slider 152 wide at x 0, the step is 132 and
    // the centres are 10 and 142.
    const int step = (frame.width() - 2 * labelInset) / (int(m_tickMarkValueLabels.size()) - 1);
    int position = frame.x() + labelInset;
    for (const QPointer<QLabel> &label : m_tickMarkValueLabels) {
        label->adjustSize();
        label->move(position - label->width() / 2, frame.bottom() + 1);
        position += step;
    }
}

void NumericSlider::textFieldDidChange()
{
    const QString text = m_numericTextField->text().trimmed();
    double typed = 0;
    if (!valueForText(text, &typed)) {
        // An emptied field is normal while retyping, so it makes no sound; the slider keeps its
        // value either way.
        if (!text.isEmpty())
            QApplication::beep();
        return;
    }
    const double clamped = qBound(m_minValue, typed, m_maxValue);
    // The field keeps what the user is typing; the slider and the bound value take the clamped number.
    m_updatingField = true;
    if (Binding *binding = Binding::binding(this, QStringLiteral("value")); binding && binding->object()) {
        binding->object()->setValueForKeyPath(clamped, binding->keyPath());
    } else {
        setDoubleValue(clamped);
        // Emits actionTriggered, as a user's move does; setting the value alone would not. The
        // position is already in place, so nothing moves further.
        triggerAction(QAbstractSlider::SliderMove);
    }
    m_updatingField = false;
}

void NSBeginEndSlider::mousePressEvent(QMouseEvent *event)
{
    // The begin action runs before the inherited handling, which may already move the handle.
    m_tracking = true;
    if (m_beginAction)
        m_beginAction(this);
    QSlider::mousePressEvent(event);
}

void NSBeginEndSlider::mouseReleaseEvent(QMouseEvent *event)
{
    // The inherited handling goes first, so the end action sees the slider after the drag is
    // finished. A release without a press before it reports nothing.
    QSlider::mouseReleaseEvent(event);
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_endAction)
        m_endAction(this);
}
