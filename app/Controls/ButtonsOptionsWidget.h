#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonsOptionsWidgetButton.h"

#include <QImage>

// A popover list of icon-and-title buttons used as a choice menu. A button's action runs with the
// button as sender; the widget does not close by itself, the target reads the sender's user data and
// closes it. The list is as wide as its widest title needs and 32 units higher per button.
class ButtonsOptionsWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    explicit ButtonsOptionsWidget(QObject *parent = nullptr);

    ButtonsOptionsWidgetButton *addButtonWithTitle(const QString &title, const QImage &andIcon,
        QObject *andTarget, ButtonsOptionsWidgetButton::Action andAction,
        const QVariant &andUserData = QVariant());
    // The next button starts that much lower.
    void insertSpacing(int points);
    QList<ButtonsOptionsWidgetButton *> buttons() const;

private:
    QList<QPointer<ButtonsOptionsWidgetButton>> m_buttons;
};
