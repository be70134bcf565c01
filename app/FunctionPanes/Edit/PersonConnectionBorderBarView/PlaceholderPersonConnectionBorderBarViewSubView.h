#pragma once

#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/BasePersonConnectionBorderBarViewSubView.h"

#include <QElapsedTimer>
#include <QPointer>

class QTimer;

// The tile of a relative that can be added: a dashed outline of whole dashes round its text and an
// actions pop-up at its right end. While the pointer is over a placeholder that has an action, the
// outline marches (25 points a second) and the pop-up brightens; it stops as soon as the pointer
// leaves or the tile is hidden or taken out of its bar.
class PlaceholderPersonConnectionBorderBarViewSubView : public BasePersonConnectionBorderBarViewSubView
{
    Q_OBJECT
public:
    explicit PlaceholderPersonConnectionBorderBarViewSubView(PersonConnectionBorderBarView *bar);
    ~PlaceholderPersonConnectionBorderBarViewSubView() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    qint64 defaultHeight() const override;

    float borderPhase() const { return m_borderPhase; }
    bool isMarching() const;
    void animationTimerFired();

    // The dash period that makes a whole number of dashes (at least one) round an outline of that
    // length; periodCount receives their number.
    static float dashPeriodForOutlineLength(float length, int *periodCount = nullptr);
    // The length of the rounded outline inside a tile of that size.
    static float outlineLengthForSize(const QSizeF &size);

protected:
    void mouseEntered() override;
    void mouseExited() override;
    bool hasActionsPopUpButton() const override { return true; }
    void placeActionsPopUpButton() override;
    double restingActionsPopUpButtonAlpha() const override { return 0.2; }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void stopMarching();

    QString m_text;
    QTimer *m_animationTimer = nullptr;
    QElapsedTimer m_lastFireDate;
    float m_borderPhase = 0;
};
