#pragma once

#include <QImage>
#include <QRect>
#include <QStyledItemDelegate>

#include <functional>

// A text cell with a 16-point image button at its right end. A press on the button sends the button
// action and neither selects the row nor starts editing; the text keeps 16 points free for the
// button even without an icon.
class TextAndButtonCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using ButtonAction = std::function<void(TextAndButtonCell *, const QModelIndex &)>;
    static constexpr int buttonWidth = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    QImage buttonIcon() const { return m_buttonIcon; }
    void setButtonIcon(const QImage &icon) { m_buttonIcon = icon.copy(); }
    void setButtonAction(ButtonAction action) { m_buttonAction = std::move(action); }

    static QRect buttonRectForCellFrame(const QRect &frame);
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    QImage m_buttonIcon;
    ButtonAction m_buttonAction;
};
