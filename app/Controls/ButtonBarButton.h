#pragma once

#include "app/Controls/ButtonBarViewProtocol.h"
#include "app/Controls/FloatingWidgetAttachedViewProtocol.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSet>

#include <functional>

class QTimer;

// A button of the button bars: an icon made from a one-colour mask with a small label under it,
// dimmed when disabled or when its window is not the active one, drawn pressed while the mouse is
// down or while a popover widget hangs from it; it can pulse with a blue glow, spin a small loading
// indicator and carry a red badge with a short text.
//
// Its action runs with a sender: the button itself when clicked, the bar's more button when it was
// chosen from the bar's overflow menu (so a widget it opens hangs from what the user clicked). The
// action runs only while its target exists, when a target was set.
//
// Border styles: 0 and 1 draw no border (1 fills the pressed button with the tint colour); 2 and
// above draw a light rounded border rectangle.
class ButtonBarButton : public QAbstractButton,
                        public ButtonBarViewProtocol,
                        public FloatingWidgetAttachedViewProtocol
{
    Q_OBJECT
public:
    using Action = std::function<void(QWidget *sender)>;

    // The normal and pressed images are made from the mask.
    ButtonBarButton(const QImage &maskImage, const QString &label, const QString &toolTip = QString(),
        QObject *target = nullptr, Action action = nullptr, QWidget *parent = nullptr);
    ButtonBarButton(const QImage &image, const QImage &invertedImage, const QString &label,
        const QString &toolTip = QString(), QObject *target = nullptr, Action action = nullptr,
        QWidget *parent = nullptr);
    ~ButtonBarButton() override;

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QFont labelFont() const { return m_labelFont; }
    void setLabelFont(const QFont &font);
    QImage normalImage() const { return m_normalImage; }
    void setNormalImage(const QImage &image);
    QImage invertedImage() const { return m_invertedImage; }
    void setInvertedImage(const QImage &image);
    QImage maskImage() const { return m_maskImage; }
    void setMaskImage(const QImage &mask);
    QImage glowImage() const { return m_glowImage; }
    QString badgeString() const { return m_badgeString; }
    void setBadgeString(const QString &badge);

    void setGlows(bool glows);
    bool glows() const { return !m_glowImage.isNull(); }
    // The glow's strength now (0 when not glowing), and at a time after the glow started.
    float glowStrength() const;
    static float glowStrengthAfter(double seconds);
    bool glowTimerIsRunning() const;

    void setDisplayLoadingIndicator(bool display);
    bool displayLoadingIndicator() const { return m_loadingIndicatorDrawTimer != nullptr; }

    int borderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style) { m_borderStyle = style; }
    float imageInset() const { return m_imageInset; }
    void setImageInset(float inset) { m_imageInset = inset; }
    QPointF imageOffset() const { return m_imageOffset; }
    void setImageOffset(const QPointF &offset) { m_imageOffset = offset; }

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    Action action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }
    // Runs the action with sender, as a click does with the button.
    void performAction(QWidget *sender);
    // Stops the glow and the loading indicator and forgets the action; safe to call twice.
    void teardown();

    void floatingWidgetDidShowAttached(BaseFloatingWidget *widget) override;
    void floatingWidgetDidCloseAttached(BaseFloatingWidget *widget) override;
    int attachedFloatingWidgetCount() const;

    qint64 requiredWidth() const override;
    QSize sizeHint() const override;

    // Drawing state, as the next paint uses it.
    bool isDrawnPressed() const;
    bool isDrawnDown() const;
    float drawingAlpha() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void drawBadge(QPainter *painter) const;
    void drawLoadingIndicatorWithAlpha(QPainter *painter, float alpha) const;

private:
    void setUp(const QString &label, const QString &toolTip, QObject *target, Action action);
    void stopTimers();

    QString m_label;
    QFont m_labelFont;
    QImage m_normalImage;
    QImage m_invertedImage;
    QImage m_maskImage;
    QImage m_glowImage;
    QTimer *m_glowRedrawTimer = nullptr;
    QElapsedTimer m_glowStart;
    int m_borderStyle = 1;
    float m_imageInset = 5;
    QPointF m_imageOffset;
    QString m_badgeString;
    QSet<BaseFloatingWidget *> m_attachedFloatingWidgets;
    QTimer *m_loadingIndicatorDrawTimer = nullptr;
    QElapsedTimer m_loadingIndicatorStart;
    QPointer<QObject> m_target;
    bool m_hadTarget = false;
    Action m_action;
};
