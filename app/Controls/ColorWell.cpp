/*
 * Shows a colour as a swatch on a tool button and lets the user change it in one of two ways. By
 * default each click makes a dialog that hands over one colour when accepted. In shared mode all
 * wells use a single panel, and a file-wide guarded pointer names the well that receives its
 * colours. User choices end in colorChanged, while setColor changes the swatch silently.
 */
#include "app/Controls/ColorWell.h"

#include "platform/ClassRegistry.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

KW_REGISTER_CLASS(ColorWell, QWidget, QWidget *)

namespace {
QPointer<ColorWell> &panelTarget()
{
    static QPointer<ColorWell> target;
    return target;
}
} // namespace

ColorWell::ColorWell(QWidget *parent)
    : QToolButton(parent)
{
    setMinimumSize(44, 22);
    setIconSize(QSize(36, 14));
    connect(this, &QToolButton::clicked, this, [this] { chooseColor(); });
    updateSwatch();
}

ColorWell::~ColorWell()
{
    // The guarded pointer would clear itself only later, in the base destructors; until then a
    // colour from the panel could reach a half-destroyed well.
    if (panelTarget() == this)
        panelTarget() = nullptr;
}

QColorDialog *ColorWell::sharedColorPanel()
{
    static QPointer<QColorDialog> panel;
    if (!panel) {
        panel = new QColorDialog;
        // A window without a parent: it goes with the application.
        qAddPostRoutine([] { delete panel.data(); });
        panel->setObjectName(QStringLiteral("ColorPanel"));
        panel->setAttribute(Qt::WA_DeleteOnClose, false);
        // Colours apply as the user picks them, like a floating panel; there is nothing to confirm.
        panel->setOption(QColorDialog::NoButtons, true);
        panel->setModal(false);
        // Connected once, when the panel is made; the target is looked up at each change, so
        // switching wells needs no reconnecting.
        QObject::connect(panel, &QColorDialog::currentColorChanged, panel, [](const QColor &color) {
            if (ColorWell *target = panelTarget())
                target->takeColor(color);
        });
    }
    return panel;
}

ColorWell *ColorWell::sharedColorPanelTarget()
{
    return panelTarget();
}

void ColorWell::openSharedColorPanel()
{
    QColorDialog *panel = sharedColorPanel();
    // Showing this well's colour must not come back to it as a change.
    panelTarget() = nullptr;
    panel->setCurrentColor(m_color);
    panelTarget() = this;
    panel->show();
    panel->raise();
}

void ColorWell::takeColor(const QColor &color)
{
    // An equal colour stops here, so listeners hear of real changes only.
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    updateSwatch();
    emit colorChanged(color);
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
    // The cell's column and row sum decides its shade: (4, 0) gives 1 and is grey, (4, 4) gives 2
    // and stays white.
    for (int y = 0; y < swatch.height(); y += cell) {
        for (int x = 0; x < swatch.width(); x += cell) {
            if (((x + y) / cell) % 2)
                painter.fillRect(x, y, cell, cell, QColor(204, 204, 204));
        }
    }
    painter.fillRect(swatch.rect(), m_color);
    painter.setPen(QColor(0, 0, 0, 90));
    // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width and
    // height, hence the -1.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    setToolTip(m_color.name(QColor::HexArgb));
}

void ColorWell::chooseColor()
{
    if (m_usesSharedColorPanel) {
        openSharedColorPanel();
        return;
    }
    auto *chooser = new QColorDialog(m_color, window());
    chooser->setObjectName(QStringLiteral("colorWellChooser"));
    chooser->setOption(QColorDialog::ShowAlphaChannel);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // The well is the context object, so the connection ends with it if it is destroyed while the
    // dialog is still open.
    connect(chooser, &QColorDialog::colorSelected, this, [this](const QColor &color) {
        if (!color.isValid() || color == m_color)
            return;
        m_color = color;
        updateSwatch();
        emit colorChanged(color);
    });
    chooser->open();
}
