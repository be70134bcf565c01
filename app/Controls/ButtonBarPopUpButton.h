#pragma once

#include "app/Controls/ButtonBarButton.h"

#include <QMenu>
#include <QPointer>

class ButtonBarPopUpButtonDelegateProtocol;

// A bar button that opens a menu when pressed instead of running its action: the delegate's menu
// when it gives one, otherwise the button's own. The menu opens under the press point 12 units from
// the button's left edge and 9 above its bottom edge. By default the icon gets a small triangle at
// its right (tip down), drawn in the icon's colours.
class ButtonBarPopUpButton : public ButtonBarButton
{
    Q_OBJECT
public:
    ButtonBarPopUpButton(const QImage &maskImage, const QString &label, const QString &toolTip = QString(),
        QObject *target = nullptr, Action action = nullptr, bool hasSmallDropDownTriangle = true,
        QWidget *parent = nullptr);

    // The mask with room for the triangle at its right and the triangle in it.
    static QImage maskImageWithDropDownTriangle(const QImage &mask);

    // The button's own menu (not owned).
    void setMenu(QMenu *menu) { m_menu = menu; }
    QMenu *menu() const { return m_menu; }
    void setMenuFont(const QFont &font)
    {
        m_menuFont = font;
        m_hasMenuFont = true;
    }
    QFont menuFont() const { return m_menuFont; }
    bool hasMenuFont() const { return m_hasMenuFont; }
    void setDelegate(ButtonBarPopUpButtonDelegateProtocol *delegate) { m_delegate = delegate; }
    ButtonBarPopUpButtonDelegateProtocol *delegate() const { return m_delegate; }

    // The menu a press would show now, or null.
    QMenu *menuToShow();
    // Where the menu opens, in the button's coordinates.
    QPoint menuPosition() const { return QPoint(12, height() - 9); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QMenu> m_menu;
    QFont m_menuFont;
    bool m_hasMenuFont = false;
    ButtonBarPopUpButtonDelegateProtocol *m_delegate = nullptr;
};
