#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QVariant>

class ImagePopUpButton;

// Gives an image pop-up button its menu at the moment it is pressed.
class ImagePopUpButtonDelegate
{
public:
    virtual ~ImagePopUpButtonDelegate() = default;
    // Null: the button's own menu.
    virtual QMenu *menuForImagePopUpButton(ImagePopUpButton *) { return nullptr; }
};

// A borderless button showing only its image, darkened while pressed. A press opens the menu of its
// delegate, or else its own, 12 units from its left edge and 6 above its bottom edge, in the
// standard menu font.
class ImagePopUpButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ImagePopUpButton(const QImage &image = QImage(), QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    // Not owned.
    void setImagePopUpButtonDelegate(ImagePopUpButtonDelegate *delegate) { m_delegate = delegate; }
    ImagePopUpButtonDelegate *imagePopUpButtonDelegate() const { return m_delegate; }
    // The button's own menu (not owned).
    void setMenu(QMenu *menu) { m_menu = menu; }
    QMenu *menu() const { return m_menu; }
    QVariant userData() const { return m_userData; }
    void setUserData(const QVariant &userData) { m_userData = userData; }

    QMenu *menuToShow();
    QPoint menuPosition() const { return QPoint(12, height() - 6); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    ImagePopUpButtonDelegate *m_delegate = nullptr;
    QPointer<QMenu> m_menu;
    QVariant m_userData;
};
