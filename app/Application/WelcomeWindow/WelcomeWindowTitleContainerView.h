#pragma once

#include <QWidget>

class BlobsBackgroundView;
class WelcomeWindowTitleView;

// The banner at the top of the welcome window: drifting blobs over a red-brown gradient behind
// the title art and the version.
class WelcomeWindowTitleContainerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int bannerHeight = 190;

    explicit WelcomeWindowTitleContainerView(QWidget *parent = nullptr);
    void stopAnimations();
    BlobsBackgroundView *blobsBackgroundView() const { return m_blobsBackgroundView; }
    WelcomeWindowTitleView *titleView() const { return m_titleView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BlobsBackgroundView *m_blobsBackgroundView;
    WelcomeWindowTitleView *m_titleView;
};
