#pragma once

#include <QLineEdit>

// A single-line entry in the editors' flat look: the background colour (none when invalid), a light
// grey frame, the text inset by 5 points.
class LightBorderedTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit LightBorderedTextField(QWidget *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backgroundColor;
};
