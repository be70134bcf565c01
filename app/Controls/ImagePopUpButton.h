#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <QVariant>

class ImagePopUpButton;

// Supplies the menu of an ImagePopUpButton each time it opens (list rows, book contents, image tiles).
class ImagePopUpButtonDelegate
{
public:
    virtual ~ImagePopUpButtonDelegate() = default;
    // None: the button's own menu.
    virtual QMenu *menuForImagePopUpButton(ImagePopUpButton *button)
    {
        Q_UNUSED(button);
        return nullptr;
    }
};

// An image-only button that opens a menu at a fixed place under itself on a press or Space, and sends
// no action of its own. userData is free for the owner (typically the object of the button's row).
class ImagePopUpButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImagePopUpButton(QWidget *parent = nullptr);
    ImagePopUpButton(const QRect &frame, const QImage &image, QWidget *parent = nullptr);

    QFont menuFont() const { return m_menuFont; }
    void setMenuFont(const QFont &font) { m_menuFont = font; }
    bool highlightsWhenDown() const { return m_highlightsWhenDown; }
    void setHighlightsWhenDown(bool highlights) { m_highlightsWhenDown = highlights; }
    QPointF menuOffset() const { return m_menuOffset; }
    void setMenuOffset(const QPointF &offset) { m_menuOffset = offset; }
    QVariant userData() const { return m_userData; }
    void setUserData(const QVariant &data) { m_userData = data; }
    ImagePopUpButtonDelegate *imagePopUpButtonDelegate() const { return m_delegate; }
    // Not owned; the owner clears it before going away.
    void setImagePopUpButtonDelegate(ImagePopUpButtonDelegate *delegate) { m_delegate = delegate; }
    // The button's own menu; not owned.
    void setMenu(QMenu *menu) { m_menu = menu; }
    QMenu *menu() const { return m_menu; }
    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    // Where the menu opens, in the button's coordinates: the offset, moved down by the height beyond
    // 15 so the menu clears taller buttons.
    QPoint menuPositionInButton() const;
    // Opens the menu and answers when it closed; false when there was no menu.
    virtual bool popUpMenu();
    // The menu open now, while popUpMenu() runs.
    QMenu *openMenu() const { return m_openMenu; }

    QSize sizeHint() const override;

protected:
    QMenu *menuToShow();
    // Runs the menu at offset (moved down like menuPositionInButton()); answers when it closed, false
    // when the button went away meanwhile.
    bool execMenu(QMenu *menu, const QPointF &offset);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QImage m_image;
    QFont m_menuFont;
    bool m_highlightsWhenDown = true;
    bool m_highlighted = false;
    QPointF m_menuOffset {12, 6};
    QVariant m_userData;
    ImagePopUpButtonDelegate *m_delegate = nullptr;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_openMenu;
};

// The older image button of interface files: it announces "MyImagePopUpButtonWillPopUpNotification"
// just before its own menu opens (observers may change the menu then), and does not highlight.
class MyImagePopUpButton : public ImagePopUpButton
{
    Q_OBJECT
public:
    explicit MyImagePopUpButton(QWidget *parent = nullptr);
    MyImagePopUpButton(const QRect &frame, const QImage &image, QWidget *parent = nullptr);

    bool popUpMenu() override;
};

namespace ControlKeys {
inline constexpr char MyImagePopUpButtonWillPopUpNotification[] = "MyImagePopUpButtonWillPopUpNotification";
} // namespace ControlKeys
