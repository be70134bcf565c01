#pragma once

#include "app/Controls/ProgressSpinner.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"

#include <QPointer>

class ConflictResolutionControllerMacUserInterfaceConflictView;

// The sheet in which a conflict resolution controller shows its conflicts one at a time, with a
// spinner while it has none on screen. The controller makes it by name and opens it: on the window
// of the document whose database the conflicts belong to, on a window it names, or as a window of
// its own.
class ConflictResolutionControllerMacUserInterface : public BaseSheet,
                                                     public ConflictResolutionControllerUserInterfaceProtocol
{
    Q_OBJECT
public:
    explicit ConflictResolutionControllerMacUserInterface(ConflictResolutionController *controller);
    ~ConflictResolutionControllerMacUserInterface() override;

    void open() override;
    void close() override;
    void teardown() override;
    void presentConflict(ConflictResolutionControllerConflict *conflict) override;
    void conflictIsDone(ConflictResolutionControllerConflict *conflict) override;

    ConflictResolutionController *conflictResolutionController() const
    {
        return m_conflictResolutionController;
    }
    ConflictResolutionControllerConflict *currentlyPresentedConflict() const
    {
        return m_currentlyPresentedConflict;
    }
    ConflictResolutionControllerMacUserInterfaceConflictView *currentlyPresentedConflictView() const
    {
        return m_currentlyPresentedConflictView;
    }
    ProgressSpinner *spinningProgressIndicator() const { return m_spinningProgressIndicator; }

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    int headerStyle() const override { return 0; }
    QSize minSheetSize() const override { return QSize(800, 450); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }

    // Escape or the close box are the presented conflict's Cancel.
    void sheetWillClose() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void removePresentedConflictView();
    void layoutContent();

    QPointer<ConflictResolutionController> m_conflictResolutionController;
    QPointer<ConflictResolutionControllerConflict> m_currentlyPresentedConflict;
    QPointer<ConflictResolutionControllerMacUserInterfaceConflictView> m_currentlyPresentedConflictView;
    QPointer<ProgressSpinner> m_spinningProgressIndicator;
    QPointer<QWidget> m_content;
    bool m_closingForController = false;
};
