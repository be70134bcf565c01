#pragma once

#include "app/MainWindow/Cloud/MainWindowToolbarCloudControlViews.h"

#include "KinweaveCore/CloudKit/CloudKitCoordinatorDatabaseHandlerDelegate.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CloudKitCoordinatorDatabaseHandler;
class CoreDataPackageController;
class MainWindow;

// The toolbar's cloud control: the sync state of the window's database. A short message (with a
// spinner while a sync runs) widens the control, with an eased animation, from its small width of
// 34 to its full width; without a message it shows the cloud icon. A badge of arrows tells that
// changes come down, go up or both. A click opens the cloud popover; a click while any popover is
// open only closes that one.
class MainWindowToolbarCloudControl : public QWidget, public CloudKitCoordinatorDatabaseHandlerDelegate
{
    Q_OBJECT
public:
    static constexpr int smallWidth = 34;

    MainWindowToolbarCloudControl(const QRect &frame, MainWindow *mainWindow);
    ~MainWindowToolbarCloudControl() override;
    // Ends every observation and animation; a second call finds nothing left.
    void teardown();

    CoreDataPackageController *coreDataPackageController() const;
    CloudKitCoordinatorDatabaseHandler *cloudKitDatabaseHandler() const;
    // Follows another handler (the package's handler is replaced, or a view of a test follows one).
    void setCloudKitDatabaseHandler(CloudKitCoordinatorDatabaseHandler *handler);

    void update();
    void displayMessage(const QString &message, bool withProgressIndicator);
    void removeMessage();
    bool isDisplayingMessage() const { return m_currentMessage; }
    QRect rectForMessage() const;
    void showIconWithImage(const QImage &image);
    void removeIcon();
    void updateBadge();
    void updateBadgeFrame();

    void animateToFullSize() { animateToFullSizeAndAnimateBackInSeconds(0); }
    void animateToFullSizeAndAnimateBackInSeconds(int seconds);
    void animateToSmallSize();
    void startAnimationWithTargetWidth(int width);
    // One step of the width animation; elapsedSeconds since the previous step (negative: the first).
    void animationStep(double elapsedSeconds);
    bool isAnimating() const { return m_animationTimer.isActive(); }
    double currentWidth() const { return m_currentWidth; }
    int targetWidth() const { return m_targetWidth; }

    MainWindowToolbarCloudControlBackgroundView *backgroundView() const { return m_backgroundView; }
    MainWindowToolbarCloudControlMessageView *currentMessage() const { return m_currentMessage; }
    MainWindowToolbarCloudControlIconView *currentIcon() const { return m_currentIcon; }
    MainWindowToolbarCloudControlBadgeView *badgeView() const { return m_badgeView; }
    // The name of the icon shown (for the views that ask).
    QString currentIconName() const { return m_iconName; }

    void cloudKitCoordinatorDatabaseHandlerDidChangeState(CloudKitCoordinatorDatabaseHandler *) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void animationTimerDidFire();
    void updateAlphaValuesOfSubviews();
    void teardownAnimation();
    void layoutParts();

    QPointer<MainWindow> m_mainWindow;
    QPointer<CoreDataPackageController> m_packageController;
    QPointer<CloudKitCoordinatorDatabaseHandler> m_handler;
    MainWindowToolbarCloudControlBackgroundView *m_backgroundView = nullptr;
    QTimer m_animationTimer;
    QElapsedTimer m_animationLastFire;
    double m_currentWidth = smallWidth;
    int m_targetWidth = smallWidth;
    QTimer m_animateBackTimer;
    QPointer<MainWindowToolbarCloudControlMessageView> m_currentMessage;
    QPointer<MainWindowToolbarCloudControlIconView> m_currentIcon;
    QPointer<MainWindowToolbarCloudControlBadgeView> m_badgeView;
    QString m_iconName;
    bool m_tornDown = false;
    bool m_popoverClosedDuringEvent = false;
};
