#pragma once

#include <QAbstractButton>
#include <QImage>

// A button that is only its image, scaled down to fit and kept in proportion, paler while pressed:
// the small action buttons laid over tiles and rows.
class BorderlessImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BorderlessImageButton(const QImage &image, QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
