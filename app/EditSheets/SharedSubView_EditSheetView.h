#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QPointer>

class EditSheetView;
class QWidget;

// The pane part that holds an edit sheet; a pane names it "SharedSubView_EditSheetView" and, being the
// sheet's delegate, sends it the object to edit.
class SharedSubView_EditSheetView : public BaseFunctionPaneContainerSubViewController
{
    Q_OBJECT

public:
    explicit SharedSubView_EditSheetView(FunctionPaneContainerView *functionPaneContainerView);
    ~SharedSubView_EditSheetView() override;

    EditSheetView *editSheetView() const { return m_editSheetView; }
    // The sheet of a pane whose content view holds this part under the name given, or none.
    static EditSheetView *editSheetViewInPaneContentView(QWidget *paneContentView, const QString &partName);

    bool manuallyCreateContentView() override;
    void subViewDidAddToContainerView() override;
    void subViewWillBeRemoved() override;
    void teardown() override;
    QString nibName() const override;
    QString subViewDisplayName() const override;
    bool showHeaderTab() const override;
    int backgroundMode() const override;

private:
    QPointer<EditSheetView> m_editSheetView;
};
