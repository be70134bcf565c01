#pragma once

#include <QColor>
#include <QToolButton>

// A button showing a colour; a click opens the colour chooser, with opacity, and a colour chosen
// there becomes the button's and is announced.
class ColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    // Shows the colour; announces nothing.
    void setColor(const QColor &color);

signals:
    // The user chose a colour.
    void colorChanged(const QColor &color);

private:
    void chooseColor();
    void updateSwatch();

    QColor m_color = Qt::black;
};
