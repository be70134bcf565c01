#pragma once

#include <QPointer>
#include <QWidget>

// The tinted ground behind a bar of an edit sheet, strongest against the content; paler while its
// window is not the main window. The one below the content is flipped vertically.
class EditSheetBorderBarViewBackgroundView : public QWidget
{
    Q_OBJECT

public:
    explicit EditSheetBorderBarViewBackgroundView(QWidget *parent = nullptr);

    bool isFlippedVertically() const { return m_isFlippedVertically; }
    void setIsFlippedVertically(bool flipped);
    void keyWindowChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool m_isFlippedVertically = false;
};
