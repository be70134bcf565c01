#pragma once

#include <QWidget>

// Shown in place of the list while the account holds no tree: a picture and a line that tells how
// to put the first tree online.
class WebSiteExportKWVInstructionsView : public QWidget
{
    Q_OBJECT
public:
    explicit WebSiteExportKWVInstructionsView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
