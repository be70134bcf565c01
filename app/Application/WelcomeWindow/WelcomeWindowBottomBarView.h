#pragma once

#include <QWidget>

// The light bar at the bottom of the welcome window, with a hairline along its top edge.
class WelcomeWindowBottomBarView : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeWindowBottomBarView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
