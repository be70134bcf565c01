#pragma once

#include "app/Controls/BaseFloatingWidgetDelegate.h"
#include "app/Controls/DateCheckSupport.h"

#include "platform/Widgets/Binding.h"

#include <QLineEdit>
#include <QPointer>

#include "app/Controls/DatePickerWidget.h"
class KeyValueCoding;
#include <QToolButton>

// A text field for a genealogical date. The text is checked by the date parser after every change
// (typed, set by code or through a binding); a text the parser cannot read keeps as typed and gets
// an alert sign at the field's right end, with a tool tip, while the user is not typing in it.
//
// With the date picker (the default) a calendar button stands beside the field in the same parent,
// placed once, when the field is first shown in a parent: the field gives up 20 points of its width
// for it and the button follows the field when it moves or resizes; a field moved to another parent
// keeps its first button. The button opens the date picker with
// the field's date; the date picked goes to the bound object when the field's value is bound (the
// text follows through the binding), otherwise into the text, after which the field's
// editingFinished and textEdited signals tell the owner as a user edit would.
class DateCheckTextField : public QLineEdit, public BaseFloatingWidgetDelegate
{
    Q_OBJECT
    Q_PROPERTY(bool datePickerFloatingWidgetIsOpen READ datePickerFloatingWidgetIsOpen NOTIFY
            datePickerFloatingWidgetIsOpenChanged)
public:
    explicit DateCheckTextField(QWidget *parent = nullptr);
    DateCheckTextField(QWidget *parent, bool withDatePicker);
    ~DateCheckTextField() override;

    bool includeDatePicker() const { return m_includeDatePicker; }
    bool dateIsValid() const { return m_dateIsValid; }
    QToolButton *datePickerButton() const { return m_datePickerButton; }
    DatePickerWidget *currentPicker() const { return m_currentPicker; }

    void checkDate();
    QRectF rectForAlertSign() const;
    // Whether the alert sign is drawn now (an unreadable text while the field is not being edited).
    bool drawsAlertSign() const;
    void updateTooltip();
    // The tool tip at a point of the field (empty outside the sign or for a valid text).
    QString toolTipAtPoint(const QPoint &point) const;

    // Binds the field's value like Binding::bind and remembers the object and key path for the
    // picker's commit.
    Binding *bind(const QString &name, KeyValueCoding *object, const QString &keyPath,
        const Binding::Options &options = Binding::Options());
    KeyValueCoding *controllerForBinding() const;
    QString keyPathForBinding() const { return m_binding.keyPath(); }

    // Enables the calendar button exactly while the field is editable.
    void setEditable(bool editable);
    // Alpha 0 disables the button; any other enables it while the field is editable.
    void setAlphaValueOfPickerButton(qreal alpha);
    void setAlphaValueOfPickerButtonUnanimated(qreal alpha);
    qreal alphaValueOfPickerButton() const { return m_buttonAlpha; }

    void openDatePicker();
    void datePickerCommitted();
    bool datePickerFloatingWidgetIsOpen() const;

    void teardown();

    // BaseFloatingWidgetDelegate
    void widgetWillOpen(BaseFloatingWidget *) override;
    void widgetDidClose(BaseFloatingWidget *) override;

signals:
    void datePickerFloatingWidgetIsOpenChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setUp();
    void addWidgetButtonIfNecessary();
    void placeButton();
    void applyButtonAlpha();

    bool m_includeDatePicker = true;
    bool m_dateIsValid = true;
    bool m_placingButton = false;
    qreal m_buttonAlpha = 0.75;
    QPointer<QToolButton> m_datePickerButton;
    QPointer<DatePickerWidget> m_currentPicker;
    QPointer<QObject> m_controllerForBinding;
    DateCheckSupport::RememberedBinding m_binding;
    QRectF m_toolTipRect;
};
