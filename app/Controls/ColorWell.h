#pragma once

#include <QColor>
#include <QToolButton>

class QColorDialog;

// A button showing a colour; a click opens the colour chooser, with opacity, and a colour chosen
// there becomes the button's and is announced. Its colour is its value for bindings.
//
// A well may use the program's one shared colour panel instead: a window of its own that stays
// open beside the work and sends every colour picked in it to the well it was last opened for.
class ColorWell : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
    Q_PROPERTY(bool usesSharedColorPanel READ usesSharedColorPanel WRITE setUsesSharedColorPanel)
public:
    explicit ColorWell(QWidget *parent = nullptr);
    ~ColorWell() override;

    bool usesSharedColorPanel() const { return m_usesSharedColorPanel; }
    void setUsesSharedColorPanel(bool uses) { m_usesSharedColorPanel = uses; }
    // The shared panel (made on first use) and the well its colours go to, if any.
    static QColorDialog *sharedColorPanel();
    static ColorWell *sharedColorPanelTarget();

    QColor color() const { return m_color; }
    // Shows the colour; announces nothing.
    void setColor(const QColor &color);

signals:
    // The user chose a colour.
    void colorChanged(const QColor &color);

private:
    void chooseColor();
    void openSharedColorPanel();
    void takeColor(const QColor &color);
    void updateSwatch();

    QColor m_color = Qt::black;
    bool m_usesSharedColorPanel = false;
};
