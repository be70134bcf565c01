#include "app/Controls/ColorWell.h"

#include "platform/ClassRegistry.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

KW_REGISTER_CLASS(ColorWell, QWidget, QWidget *)

ColorWell::ColorWell(QWidget *parent)
    : QToolButton(parent)
{
    setMinimumSize(44, 22);
    setIconSize(QSize(36, 14));
    connect(this, &QToolButton::clicked, this, [this] { chooseColor(); });
    updateSwatch();
}

void ColorWell::setColor(const QColor &color)
{
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    updateSwatch();
}

void ColorWell::updateSwatch()
{
    QPixmap swatch(iconSize());
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    // A chequer under the colour shows how see-through it is.
    const int cell = 4;
    for (int y = 0; y < swatch.height(); y += cell) {
        for (int x = 0; x < swatch.width(); x += cell) {
            if (((x + y) / cell) % 2)
                painter.fillRect(x, y, cell, cell, QColor(204, 204, 204));
        }
    }
    painter.fillRect(swatch.rect(), m_color);
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    setToolTip(m_color.name(QColor::HexArgb));
}

void ColorWell::chooseColor()
{
    auto *chooser = new QColorDialog(m_color, window());
    chooser->setObjectName(QStringLiteral("colorWellChooser"));
    chooser->setOption(QColorDialog::ShowAlphaChannel);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QColorDialog::colorSelected, this, [this](const QColor &color) {
        if (!color.isValid() || color == m_color)
            return;
        m_color = color;
        updateSwatch();
        emit colorChanged(color);
    });
    chooser->open();
}
