#pragma once

#include <QComboBox>
#include <QList>

// The zoom pop-up of a bottom bar: 25 %, 50 %, 75 %, then 100 %, then 150 % to 400 %, with lines
// between the groups; each entry holds its percentage. Choosing one reports it.
class ZoomPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    static const QList<int> &zoomSteps();

    explicit ZoomPopUpButton(QWidget *parent = nullptr);

    // The chosen percentage; 100 when none is chosen.
    int percent() const;
    // Shows the entry of the percentage (100 for one not offered) without reporting it.
    void setPercent(int percent);

signals:
    void percentChosen(int percent);
};
