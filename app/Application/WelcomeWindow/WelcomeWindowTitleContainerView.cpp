/*
 * Stacks the title over an animated blob background and keeps both at the banner's full size. The
 * constructor sets up the background and then the title; resizeEvent() sizes them afterwards, as
 * no layout does.
 */
#include "app/Application/WelcomeWindow/WelcomeWindowTitleContainerView.h"

#include "app/Application/WelcomeWindow/WelcomeWindowTitleView.h"
#include "app/Controls/BlobsBackgroundView.h"

WelcomeWindowTitleContainerView::WelcomeWindowTitleContainerView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("titleContainerView"));
    setFixedHeight(bannerHeight);
    m_blobsBackgroundView = new BlobsBackgroundView(QColor::fromRgbF(1, 0.5, 0.4, 1), rect(), this);
    m_blobsBackgroundView->setMaximumBlobsCount(16);
    m_blobsBackgroundView->setMaxWidthBlobSizeFactor(0.35);
    m_blobsBackgroundView->setOpacityFactor(0.2);
    m_blobsBackgroundView->setBackgroundGradientAnchorPoint1(QPointF(0, 0));
    m_blobsBackgroundView->setBackgroundGradientAnchorPoint2(QPointF(0, 1));
    m_blobsBackgroundView->setBackgroundColors(
        {QColor::fromRgbF(0.8, 0.2, 0.1, 1), QColor::fromRgbF(0.35, 0, 0, 1)});
    m_blobsBackgroundView->setLighterBackgroundColorWhenNotMainWindow(true);
    m_blobsBackgroundView->forceGenerateBlobsIfNoBlobsPresent();
    m_titleView = new WelcomeWindowTitleView(rect(), this);
    // Keeps the title above the background, which covers the same rectangle.
    m_titleView->raise();
}

void WelcomeWindowTitleContainerView::resizeEvent(QResizeEvent *)
{
    // The constructor's rect() predates the banner's final width, so the children get their real
    // size here.
    m_blobsBackgroundView->setGeometry(rect());
    m_titleView->setGeometry(rect());
}

// Affects the background alone; the title view's own animations run on.
void WelcomeWindowTitleContainerView::stopAnimations()
{
    m_blobsBackgroundView->removeAllBlobsAndStopAnimation();
}
