#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"

#include <QPointer>

class FamilySearchPersonStatusController;

// The status of one person against the FamilySearch tree in a popover, as large as the sub-view on
// show: each new kind of state resizes the popover around the view, centred. The controller stays
// its opener's (a Qt child of it); the widget only shows it.
class FamilySearchPersonStatusViewWidget : public BaseFloatingWidget,
                                           public FamilySearchPersonStatusViewDelegate
{
    Q_OBJECT
public:
    FamilySearchPersonStatusViewWidget(
        FamilySearchPersonStatusController *controller, QWidget *windowForSheets, QObject *parent = nullptr);
    ~FamilySearchPersonStatusViewWidget() override;

    FamilySearchPersonStatusView *familySearchPersonStatusView() const { return m_statusView; }
    FamilySearchPersonStatusController *familySearchPersonStatusController() const { return m_controller; }

    void nibDidLoad() override;
    void familySearchPersonStatusViewDidChangeSizeTo(
        FamilySearchPersonStatusView *view, const QSize &size) override;

private:
    QPointer<FamilySearchPersonStatusController> m_controller;
    QPointer<FamilySearchPersonStatusView> m_statusView;
    QPointer<QWidget> m_windowForSheets;
};
