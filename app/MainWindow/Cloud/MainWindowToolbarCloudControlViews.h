#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class ProgressSpinner;

// The parts the toolbar's cloud control draws itself with. Each dims when its window is not the
// active one.

// The rounded, button-like background, anchored at the control's right edge.
class MainWindowToolbarCloudControlBackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlBackgroundView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The sync message, small and centred, with a spinner at its left while a sync runs.
class MainWindowToolbarCloudControlMessageView : public QWidget
{
    Q_OBJECT
public:
    MainWindowToolbarCloudControlMessageView(
        const QRect &frame, const QString &message, bool showProgressIndicator, QWidget *parent = nullptr);

    void updateWithMessage(const QString &message, bool showProgressIndicator);
    QString message() const { return m_message; }
    ProgressSpinner *progressIndicator() const { return m_progressIndicator; }
    void setAlphaValue(qreal alpha);
    qreal alphaValue() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_message;
    ProgressSpinner *m_progressIndicator = nullptr;
    qreal m_alpha = 1;
};

// The cloud icon shown while there is no message.
class MainWindowToolbarCloudControlIconView : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindowToolbarCloudControlIconView(QWidget *parent = nullptr);

    QImage icon() const { return m_icon; }
    // Redraws only when the image is another one.
    void setIcon(const QImage &icon);
    void setAlphaValue(qreal alpha);
    qreal alphaValue() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_icon;
    qreal m_alpha = 1;
};

// The small badge of arrows: down while changes come from the server, up while they go to it.
class MainWindowToolbarCloudControlBadgeView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal alphaValue READ alphaValue WRITE setAlphaValue)
public:
    explicit MainWindowToolbarCloudControlBadgeView(QWidget *parent = nullptr);

    bool showUpArrow() const { return m_up; }
    void setShowUpArrow(bool show);
    bool showDownArrow() const { return m_down; }
    void setShowDownArrow(bool show);
    qreal alphaValue() const { return m_alpha; }
    void setAlphaValue(qreal alpha);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawArrowInRect(QPainter &painter, const QRectF &rect, bool active) const;
    bool m_up = false;
    bool m_down = false;
    qreal m_alpha = 1;
};
