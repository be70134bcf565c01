#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchChangeHistoryViewDelegate.h"

#include "KinweaveCore/FamilySearch/FamilySearchPersonCompareController.h"

#include <QPointer>
#include <QString>

class FamilySearchCoordinator;
class InlineHelpWidgetButton;
class Person;
class QPushButton;

// A local person beside a person of the FamilySearch tree, for a local person, an identifier or
// both: the compare view (made by name) in the middle, and a row of buttons for what hangs on the
// pair (change history, discussions, sources, temple ordinances), another linked person, the local
// person's editor and the family context. The buttons follow the compare controller: what the
// service keeps of a living person is not offered, nor what is not built yet.
class FamilySearchPersonCompareViewSheet : public BaseFamilySearchSheet,
                                           public FamilySearchPersonCompareControllerDelegateProtocol,
                                           public FamilySearchChangeHistoryViewDelegate
{
    Q_OBJECT
public:
    // Restoring is offered while this user may change the person; a restore shows the person anew.
    bool canRestoreChangesInFamilySearchChangeHistoryView(FamilySearchChangeHistoryView *view) override;
    void familySearchChangeHistoryView(FamilySearchChangeHistoryView *view,
        const FamilySearchPersonChangesReadJobResult &didRestoreChange) override;

    FamilySearchPersonCompareViewSheet(Person *localPerson, const QString &familySearchID,
        FamilySearchCoordinator *coordinator, bool allowsManagingOrdinancesSheet);
    ~FamilySearchPersonCompareViewSheet() override;

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    // Opens on window and lets the sheet go once it is closed.
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);

    FamilySearchPersonCompareController *compareController() const { return m_compareController; }
    QWidget *compareContainerView() const { return m_compareContainer; }
    QWidget *compareView() const { return m_compareView; }
    QPushButton *changeHistoryButton() const { return m_changeHistoryButton; }
    QPushButton *discussionsButton() const { return m_discussionsButton; }
    QPushButton *sourcesButton() const { return m_sourcesButton; }
    QPushButton *selectOtherPersonButton() const { return m_selectOtherPersonButton; }
    QPushButton *editLocalPersonButton() const { return m_editLocalPersonButton; }
    QPushButton *showPersonContextButton() const { return m_showPersonContextButton; }
    QPushButton *manageOrdinancesButton() const { return m_manageOrdinancesButton; }
    QPushButton *closeButton() const { return m_closeButton; }

    void selectOtherPerson(QWidget *sender);
    void editLocalPerson();
    void showPersonContext(QWidget *sender);

    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(700, 300); }
    void nibDidLoad() override;
    void sheetDidAppear() override;

    void familySearchPersonCompareControllerDidUpdate(FamilySearchPersonCompareController *) override { }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void personEntryDidChange();
    void localPersonDidChange();
    void updatePersonContextButton();

    QPointer<FamilySearchCoordinator> m_coordinator;
    Person *m_initialPerson;
    QString m_initialFamilySearchID;
    bool m_allowsManagingOrdinancesSheet;
    QPointer<FamilySearchPersonCompareController> m_compareController;
    QPointer<QWidget> m_compareContainer;
    QPointer<QWidget> m_compareView;
    QPointer<QPushButton> m_changeHistoryButton;
    QPointer<QPushButton> m_discussionsButton;
    QPointer<QPushButton> m_sourcesButton;
    QPointer<QPushButton> m_selectOtherPersonButton;
    QPointer<QPushButton> m_editLocalPersonButton;
    QPointer<QPushButton> m_showPersonContextButton;
    QPointer<QPushButton> m_manageOrdinancesButton;
    QPointer<QPushButton> m_closeButton;
    QPointer<InlineHelpWidgetButton> m_helpButton;
};
