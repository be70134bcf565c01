#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QVariant>

#include <functional>

// One choice of a buttons-options widget: an icon left of a left-aligned title on a light square
// button. Its action runs with the button as sender, so the target can read the button's user data.
class ButtonsOptionsWidgetButton : public QAbstractButton
{
    Q_OBJECT
public:
    using Action = std::function<void(ButtonsOptionsWidgetButton *sender)>;

    explicit ButtonsOptionsWidgetButton(QWidget *parent = nullptr);

    QVariant userData() const { return m_userData; }
    void setUserData(const QVariant &userData) { m_userData = userData; }
    void setTargetAndAction(QObject *target, Action action);
    QObject *target() const { return m_target; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QVariant m_userData;
    QPointer<QObject> m_target;
    bool m_hadTarget = false;
    Action m_action;
    bool m_hovered = false;
};
