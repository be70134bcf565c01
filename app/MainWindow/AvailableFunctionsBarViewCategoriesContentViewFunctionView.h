#pragma once

#include "app/MainWindow/BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView.h"

#include <QTimer>

class AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow;
class PaneCategoryFunction;

// The strip's button of one function. Resting the mouse on it for half a second shows the
// function's full title (and count) in a name overlay under it.
class AvailableFunctionsBarViewCategoriesContentViewFunctionView
    : public BaseAvailableFunctionsBarViewCategoriesContentViewFunctionView
{
    Q_OBJECT
public:
    AvailableFunctionsBarViewCategoriesContentViewFunctionView(const QRect &frame,
        PaneCategoryFunction *function, AvailableFunctionsBarViewCategoriesContentView *strip);
    ~AvailableFunctionsBarViewCategoriesContentViewFunctionView() override;

    PaneCategoryFunction *paneCategoryFunction() const { return m_function; }

    QString title() const override;
    QImage iconMask() const override;
    int countNumberToDisplay() const override;
    void categoriesContentViewWillOrderOut() override;

    static constexpr int openNameOverlayDelay = 500; // ms
    static constexpr int closeNameOverlayDelay = 10; // ms

    void openNameOverlayWindow();
    void closeNameOverlayWindow();
    void forceCloseNameOverlayWindow();
    AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow *nameOverlayWindow() const;
    // Whether the overlay is still to open or close after its delay.
    bool isNameOverlayChangePending() const { return m_nameOverlayTimer.isActive(); }

protected:
    void mouseDidEnter() override { openNameOverlayWindow(); }
    void mouseDidExit() override { closeNameOverlayWindow(); }
    void mouseDown() override { closeNameOverlayWindow(); }
    void keyWindowChanged() override { forceCloseNameOverlayWindow(); }

private:
    void delayedUpdateNameOverlayWindow();
    void discardNameOverlayWindow();

    QPointer<PaneCategoryFunction> m_function;
    int m_openNameOverlayWindowCount = 0;
    QPointer<AvailableFunctionsBarViewCategoriesContentViewNameOverlayWindow> m_nameOverlayWindow;
    QTimer m_nameOverlayTimer;
};
