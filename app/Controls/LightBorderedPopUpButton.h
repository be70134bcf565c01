#pragma once

#include <QComboBox>
#include <QRectF>

// A choice from a menu in the editors' flat look: background colour (none when invalid), a light
// grey frame, the item's image and title, and two small arrows at the right end in place of the
// style's button. The menu is the standard one.
class LightBorderedPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit LightBorderedPopUpButton(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backgroundColor;
};

// The geometry of the pop-up's face, scaled with the font's point size.
class LightBorderedPopUpButtonCell
{
public:
    LightBorderedPopUpButtonCell() = delete;

    static QRectF imageRectForBounds(const QRectF &bounds, qreal pointSize);
    static QRectF titleRectForBounds(const QRectF &bounds, qreal pointSize);
    // The up and down arrows at the right end of bounds.
    static void drawArrows(QPainter *painter, const QRectF &bounds);
};
