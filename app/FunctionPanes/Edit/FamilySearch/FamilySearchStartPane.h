#pragma once

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchBackgroundTasksStatisticsView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ButtonBarButton.h"

#include <QMessageBox>
#include <QPointer>

class BaseFloatingWidget;
class ButtonBarButton;

namespace FamilySearchPaneKeys {
inline constexpr char BackgroundTasksListPaneName[] = "FamilySearchBackgroundTasksListPane";
inline constexpr char PersonSearchPaneName[] = "FamilySearchPersonSearchPane";
inline constexpr char IncludeUpdatedSectionKey[] = "includeUpdatedSection";
inline constexpr char IncludeMatchedSectionKey[] = "includeMatchedSection";
inline constexpr char IncludeFurtherInformationSectionKey[] = "includeFurtherInformationSection";
// Posted by the download sheet when it is done (object: the sheet, whose "userInfo" names the
// pane that opened it).
inline constexpr char AutoDownloadCompleteNotificationName[] =
    "FamilySearchAutoDownloadPersonsSheet_DownloadCompleteNotificationName";
// Made by name: the user's profile popover and the ordinances sheet.
inline constexpr char DisplayAgentViewWidgetClassName[] = "FamilySearchDisplayAgentViewWidget";
inline constexpr char ManageOrdinancesSheetClassName[] = "FamilySearchManageOrdinancesSheet";
} // namespace FamilySearchPaneKeys

// The dashboard of a signed-in user: what the background tasks found, in five sections that open
// the persons or the list of results, and the bar to search, see all results, the own person, the
// profile, the ordinances (while allowed) and to log out. In an empty database it offers once to
// download the user's family. It turns back into the login pane when the coordinator logs out.
class FamilySearchStartPane : public BaseFamilySearchPane,
                              public FamilySearchBackgroundTasksStatisticsViewDelegate
{
    Q_OBJECT
public:
    explicit FamilySearchStartPane(const FunctionPaneDescription &description);
    ~FamilySearchStartPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);

    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void teardown() override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    int pathPaneBackgroundMode() const override { return 601; }

    // Actions.
    void search();
    void showAllResults();
    void logout();
    void logoutWithSafetyQuestionNow();
    void showCurrentUser();
    void displayOwnPerson();
    void openOrdinances();

    FamilySearchBackgroundTasksStatisticsView *statisticsView() const { return m_statisticsView; }
    ButtonBarButton *searchButton() const { return m_searchButton; }
    ButtonBarButton *allResultsButton() const { return m_allResultsButton; }
    ButtonBarButton *logoutButton() const { return m_logoutButton; }
    ButtonBarButton *currentUserButton() const { return m_currentUserButton; }
    ButtonBarButton *personInTreeButton() const { return m_personInTreeButton; }
    ButtonBarButton *ordinancesButton() const { return m_ordinancesButton; }
    QMessageBox *openAlert() const { return m_alert; }
    BaseFloatingWidget *personWidget() const { return m_personWidget; }

    // Statistics view delegate.
    FamilySearchCoordinator *familySearchBackgroundTasksStatisticsViewRequestsFamilySearchCoordinator(
        FamilySearchBackgroundTasksStatisticsView *view) override;
    void familySearchBackgroundTasksStatisticsViewDidClickOnMatchedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) override;
    void familySearchBackgroundTasksStatisticsViewDidClickOnNotMatchedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) override;
    void familySearchBackgroundTasksStatisticsViewDidClickOnPossiblyMatchedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) override;
    void familySearchBackgroundTasksStatisticsViewDidClickOnUpdatedPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) override;
    void familySearchBackgroundTasksStatisticsViewDidClickOnFurtherInformationPersonsSection(
        FamilySearchBackgroundTasksStatisticsView *view) override;

private:
    void didLogOut();
    void checkIfSuggestAutoDownload();
    void autoDownloadSheetIsDone(QObject *sheet);
    void currentPersonDidChange();
    void updateManageOrdinancesButtonBadge();
    // Closes a popover on top; true when one was open (the click then does nothing else).
    bool closedTopmostWidget();
    void showPersons(const QList<Person *> &persons);
    void showTaskList(int onlySection);
    void swapToLoginPane();
    QMessageBox *alertOnWindow(const QString &objectName, const QString &message, const QString &informative);

    QPointer<FamilySearchBackgroundTasksStatisticsView> m_statisticsView;
    QPointer<ButtonBarButton> m_searchButton;
    QPointer<ButtonBarButton> m_allResultsButton;
    QPointer<ButtonBarButton> m_logoutButton;
    QPointer<ButtonBarButton> m_currentUserButton;
    QPointer<ButtonBarButton> m_personInTreeButton;
    QPointer<ButtonBarButton> m_ordinancesButton;
    QPointer<QMessageBox> m_alert;
    QPointer<BaseFloatingWidget> m_personWidget;
    bool m_willBeCheckingIfSuggestAutoDownload = false;
    bool m_observing = false;
    bool m_swapped = false;
};
