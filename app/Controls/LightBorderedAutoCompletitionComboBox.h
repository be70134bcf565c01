#pragma once

#include "app/Controls/AutoCompletitionComboBox.h"

// An auto-completing combo box in the editors' flat look: background colour, a light grey frame,
// the text inset by 5 points and one small arrow at the right end, shown only while there is text.
class LightBorderedAutoCompletitionComboBox : public AutoCompletitionComboBox
{
    Q_OBJECT
public:
    explicit LightBorderedAutoCompletitionComboBox(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    // The text's room inside bounds: inset by 5 and 3, 12 narrower for the arrow.
    static QRect editRectForBounds(const QRect &bounds);
    // Whether the arrow is drawn (the text is not empty).
    bool showsArrow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeLineEdit();
    QColor m_backgroundColor;
};

// The arrow of the flat combo box.
class LightBorderedAutoCompletitionComboBoxCell
{
public:
    LightBorderedAutoCompletitionComboBoxCell() = delete;
    static void drawArrow(QPainter *painter, const QRectF &bounds);
};
