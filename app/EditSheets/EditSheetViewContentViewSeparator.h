#pragma once

#include <QWidget>

// The hairline and faint shadow where a bar meets the scrolling blocks; it grows stronger as content
// scrolls under it. The lower one is flipped vertically.
class EditSheetViewContentViewSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit EditSheetViewContentViewSeparator(QWidget *parent = nullptr);

    bool isFlippedVertically() const { return m_isFlippedVertically; }
    void setIsFlippedVertically(bool flipped);
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);

    // The strength of a separator with v points of content scrolled under it.
    static float alphaForScrolledDistance(float v);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isFlippedVertically = false;
    float m_alpha = 1.0f;
};
