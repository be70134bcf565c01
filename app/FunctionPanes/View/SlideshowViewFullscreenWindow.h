#pragma once

#include <QWidget>

class QScreen;

// The window of a slideshow: frameless, over the whole of one screen, above the other windows, and
// taking the keyboard when shown. It owns the view it shows and goes when it is closed.
class SlideshowViewFullscreenWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SlideshowViewFullscreenWindow(QScreen *screen);

    void setContentView(QWidget *view);
    QWidget *contentView() const { return m_contentView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_contentView = nullptr;
};
