/*
 * Builds a popover's list from top to bottom in a content view whose height doubles as the place
 * for the next entry. Each added button goes just below that height, then the content grows, and
 * its resize event gives the buttons in it the new width.
 */
#include "app/Controls/ButtonsOptionsWidget.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"

#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {
// The list's content: the buttons follow its width.
class ButtonsOptionsWidgetContentView : public QWidget
{
public:
    // The height must start at 0, as the first button is placed from it; 50 is the width the list
    // grows from.
    ButtonsOptionsWidgetContentView() { setGeometry(0, 0, 50, 0); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const QObjectList items = children();
        for (QObject *child : items) {
            if (auto *button = qobject_cast<ButtonsOptionsWidgetButton *>(child))
                button->resize(width(), button->height());
        }
    }
};
} // namespace

ButtonsOptionsWidget::ButtonsOptionsWidget(QObject *parent)
    : BaseFloatingWidget(parent)
{
    setContentView(new ButtonsOptionsWidgetContentView());
}

ButtonsOptionsWidgetButton *ButtonsOptionsWidget::addButtonWithTitle(const QString &title,
    const QImage &andIcon, QObject *andTarget, ButtonsOptionsWidgetButton::Action andAction,
    const QVariant &andUserData)
{
    QWidget *content = contentView();
    const int width = content->width();
    const int height = content->height();
    auto *button = new ButtonsOptionsWidgetButton(content);
    // Each button uses up 32 units, a gap of 2 and its own 30: the first spans 2 to 32, the second
    // 34 to 64.
    button->setGeometry(0, height + 2, width, 30);
    QImage icon = andIcon;
    QSizeF iconSize = BRDrawing_ImagesHelper::sizeOfPlattformImage(icon);
    // Icons up to 22 high keep their size. A taller one is scaled for a box 18 high and 12
    // narrower than the list is now, so 38 wide at the starting width of 50.
    if (!icon.isNull() && iconSize.height() > button->height() - 8) {
        iconSize = BRDrawing_GeometryHelper::proportionallyScaleSize(iconSize, QSizeF(width - 12, 18));
        icon = BRDrawing_ImagesHelper::scalePlatformImage(icon, iconSize);
    }
    button->setUserData(andUserData);
    button->setText(title);
    if (!icon.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(icon)));
        button->setIconSize(iconSize.toSize());
    }
    button->setTargetAndAction(andTarget, std::move(andAction));
    button->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(11));
    button->show();
    const qreal titleWidth = BRDrawing_StringDrawingHelper::sizeOfString(
        title, BRDrawing_FontsHelper::defaultPlattformFontOfSize(10))
                                 .width();
    // A title 100.6 wide asks for 164. A shorter title leaves the width as it is, so the list
    // never gets narrower here.
    const int newWidth = std::max(width, int(std::trunc(titleWidth + 64)));
    content->resize(newWidth, height + 32);
    m_buttons.append(button);
    return button;
}

void ButtonsOptionsWidget::insertSpacing(int points)
{
    QWidget *content = contentView();
    content->resize(content->width(), content->height() + points);
}

QList<ButtonsOptionsWidgetButton *> ButtonsOptionsWidget::buttons() const
{
    QList<ButtonsOptionsWidgetButton *> result;
    // A button deleted elsewhere leaves a null entry in the list, which is passed over here.
    for (const auto &button : m_buttons) {
        if (button)
            result.append(button);
    }
    return result;
}
