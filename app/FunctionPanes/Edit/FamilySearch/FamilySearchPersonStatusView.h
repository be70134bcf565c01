/*
 * Declares a container widget that shows one sub-view at a time for the state of a status
 * controller, the base class those sub-views share, and the delegate told of size changes. Data
 * runs from the controller through the container to the current sub-view, which reads it again in
 * updateView; a sub-view keeps a guarded pointer back to the container and no controller of its
 * own. Controller, window and sub-view are held in QPointers that turn null when the object dies,
 * but the delegate is a plain pointer and has to be cleared by hand. Widgets got from a sub-view
 * last no longer than that sub-view.
 */
#pragma once

#include "app/Controls/TableViewDataSource.h"

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"

#include <QPointer>
#include <QWidget>

class AquaSelectionTableView;
class BaseFamilySearchPersonStatusSubView;
class FamilySearchCoordinator;
class FamilySearchPersonStatusView;
class Person;
class QLabel;
class QProgressBar;
class QPushButton;

namespace FamilySearchStatusKeys {
// Whether the pinned view counts only the record hints still pending (registered as false).
inline constexpr char OnlyShowPendingRecordMatchesCountKey[] =
    "familySearchOnlyShowPendingRecordMatchesCount";
} // namespace FamilySearchStatusKeys

// Receives the new size when the container takes on another sub-view. It is no QObject, so nothing
// clears the container's pointer when an implementer dies: it must pass nullptr to
// setFamilySearchPersonStatusViewDelegate before then.
class FamilySearchPersonStatusViewDelegate
{
public:
    virtual ~FamilySearchPersonStatusViewDelegate() = default;
    virtual void familySearchPersonStatusViewDidChangeSizeTo(
        FamilySearchPersonStatusView *view, const QSize &size) = 0;
};

// How one person stands towards the FamilySearch tree: one sub-view per kind of state of the status
// controller (processing, not found, linked, linked and changed on the service, possible matches).
// A change of state within one kind updates the sub-view in place; another kind replaces it, the
// view takes the new sub-view's size and tells its delegate. A state of no kind leaves the view
// empty at its last size.
class FamilySearchPersonStatusView : public QWidget
{
    Q_OBJECT
public:
    // The window is only referenced through a QPointer, never kept alive by the view. Without a
    // parent, the caller must hand the view to an owner.
    FamilySearchPersonStatusView(QWidget *windowForSheets, const QRect &frame, QWidget *parent = nullptr);
    ~FamilySearchPersonStatusView() override;

    FamilySearchPersonStatusController *familySearchPersonStatusController() const { return m_controller; }
    // Null is a valid argument and detaches the view from its controller. Set the delegate first
    // if it needs to hear of the size that results from the first controller.
    void setFamilySearchPersonStatusController(FamilySearchPersonStatusController *controller);
    // Null has two causes that callers can't tell apart here: the controller is unset or
    // destroyed, or the controller itself returns no person.
    Person *person() const { return m_controller ? m_controller->person() : nullptr; }
    QWidget *windowForSheets() const { return m_windowForSheets; }
    BaseFamilySearchPersonStatusSubView *currentView() const { return m_currentView; }
    void setFamilySearchPersonStatusViewDelegate(FamilySearchPersonStatusViewDelegate *delegate)
    {
        m_delegate = delegate;
    }

    // Follows the controller's state (see the class comment).
    void updateForState();

private:
    QPointer<FamilySearchPersonStatusController> m_controller;
    // Null while no sub-view is up, so users of currentView() have to test it. Don't store the
    // pointer across a state change, since a state of another kind replaces the sub-view.
    QPointer<BaseFamilySearchPersonStatusSubView> m_currentView;
    QPointer<QWidget> m_windowForSheets;
    // Not owned, and null until a delegate is set, so it needs a test before each call.
    FamilySearchPersonStatusViewDelegate *m_delegate = nullptr;
    // Connection handles let single connections be cut with QObject::disconnect, without touching
    // others between the same objects.
    QList<QMetaObject::Connection> m_connections;
};

// A sub-view of the status view, of a fixed size; it re-reads the controller in updateView.
class BaseFamilySearchPersonStatusSubView : public QWidget
{
    Q_OBJECT
public:
    explicit BaseFamilySearchPersonStatusSubView(FamilySearchPersonStatusView *statusView);

    FamilySearchPersonStatusView *statusView() const { return m_statusView; }
    FamilySearchPersonStatusController *controller() const;
    FamilySearchCoordinator *coordinator() const;
    // The controller's person; none once the controller or the person is gone.
    Person *statusPerson() const;
    // Does nothing by default, for sub-views with nothing to refresh. An override can run many
    // times on the same widgets, as the state may change within one kind, so it should set every
    // control that depends on the state and not count on the values of a fresh sub-view.
    virtual void updateView() { }
    // The ID is an argument, not read from the link, so a possible match can be compared before it
    // is linked.
    void openCompareSheetWithPersonAndFamilySearchID(Person *person, const QString &familySearchID);
    // Asks in an alert at sender, then ends the link.
    void unpinPerson(QWidget *sender);

protected:
    QPushButton *addButton(const QString &name, const QString &title);
    QLabel *addLabel(const QString &name, const QString &text = QString());
    QPushButton *pinToFamilySearchIDButton();
    void pinToFamilySearchID(QWidget *sender);

private:
    // Guarded, because the sub-view doesn't own the container; it can read null during teardown.
    QPointer<FamilySearchPersonStatusView> m_statusView;
};

// Inherits the empty updateView, so a refresh through that call leaves it unchanged.
class ProcessingFamilySearchStatusSubView : public BaseFamilySearchPersonStatusSubView
{
    Q_OBJECT
public:
    explicit ProcessingFamilySearchStatusSubView(FamilySearchPersonStatusView *statusView);
    QProgressBar *progressIndicator() const { return m_progressIndicator; }

private:
    QProgressBar *m_progressIndicator;
};

class NotFoundFamilySearchStatusSubView : public BaseFamilySearchPersonStatusSubView
{
    Q_OBJECT
public:
    explicit NotFoundFamilySearchStatusSubView(FamilySearchPersonStatusView *statusView);
    void updateView() override;

    QPushButton *removeRejectedMatchResultsButton() const { return m_removeRejectedMatchResultsButton; }
    QPushButton *uploadPersonButton() const { return m_uploadPersonButton; }
    QPushButton *pinButton() const { return m_pinButton; }
    QPushButton *searchButton() const { return m_searchButton; }

private:
    QPushButton *m_pinButton;
    QPushButton *m_uploadPersonButton;
    QPushButton *m_searchButton;
    QPushButton *m_removeRejectedMatchResultsButton;
};

class PinnedFamilySearchStatusSubView : public BaseFamilySearchPersonStatusSubView
{
    Q_OBJECT
public:
    explicit PinnedFamilySearchStatusSubView(FamilySearchPersonStatusView *statusView);
    void updateView() override;

    QLabel *familySearchIDTextField() const { return m_familySearchIDTextField; }
    QLabel *mergedTextField() const { return m_mergedTextField; }
    QPushButton *recordHintsButton() const { return m_recordHintsButton; }
    QLabel *recordHintsCountTextField() const { return m_recordHintsCountTextField; }
    QPushButton *discussionsButton() const { return m_discussionsButton; }
    QLabel *discussionsCountTextField() const { return m_discussionsCountTextField; }
    QLabel *discussionsHelpTextField() const { return m_discussionsHelpTextField; }
    QPushButton *possibleDuplicatesButton() const { return m_possibleDuplicatesButton; }
    QLabel *possibleDuplicatesCountTextField() const { return m_possibleDuplicatesCountTextField; }
    QPushButton *changeHistoryButton() const { return m_changeHistoryButton; }
    QPushButton *sourcesButton() const { return m_sourcesButton; }
    QLabel *sourcesCountTextField() const { return m_sourcesCountTextField; }
    QPushButton *ordinancesButton() const { return m_ordinancesButton; }
    QLabel *readyOrdinancesTextField() const { return m_readyOrdinancesTextField; }
    QPushButton *unpinButton() const { return m_unpinButton; }
    QPushButton *compareButton() const { return m_compareButton; }
    QPushButton *webPageButton() const { return m_webPageButton; }
    QPushButton *downloadButton() const { return m_downloadButton; }

    void openOnFamilySearchOrg();

private:
    QString familySearchID() const;

    QLabel *m_familySearchIDTextField;
    QLabel *m_mergedTextField;
    QPushButton *m_recordHintsButton;
    QLabel *m_recordHintsCountTextField;
    QPushButton *m_discussionsButton;
    QLabel *m_discussionsCountTextField;
    QLabel *m_discussionsHelpTextField;
    QPushButton *m_possibleDuplicatesButton;
    QLabel *m_possibleDuplicatesCountTextField;
    QPushButton *m_changeHistoryButton;
    QPushButton *m_sourcesButton;
    QLabel *m_sourcesCountTextField;
    QPushButton *m_ordinancesButton;
    QLabel *m_readyOrdinancesTextField;
    QPushButton *m_unpinButton;
    QPushButton *m_compareButton;
    QPushButton *m_webPageButton;
    QPushButton *m_downloadButton;
};

// A kind of its own, separate from the plain linked sub-view: going from one to the other builds
// new widgets, even where both have a button of the same name.
class PinnedAndUpdatedFamilySearchStatusSubView : public BaseFamilySearchPersonStatusSubView
{
    Q_OBJECT
public:
    explicit PinnedAndUpdatedFamilySearchStatusSubView(FamilySearchPersonStatusView *statusView);
    void updateView() override;

    QLabel *familySearchIDTextField() const { return m_familySearchIDTextField; }
    QPushButton *setVersionToCurrentButton() const { return m_setVersionToCurrentButton; }
    QPushButton *unpinButton() const { return m_unpinButton; }
    QPushButton *compareButton() const { return m_compareButton; }

private:
    QLabel *m_familySearchIDTextField;
    QPushButton *m_unpinButton;
    QPushButton *m_compareButton;
    // Has no accessor, unlike the download button of the plain linked sub-view.
    QPushButton *m_downloadButton;
    QPushButton *m_setVersionToCurrentButton;
};

// The QWidget-derived base must stay first in the list, because Qt's moc requires the QObject base
// to come before any other.
class MatchQueryResultsFamilySearchStatusSubView : public BaseFamilySearchPersonStatusSubView,
                                                   public TableViewDataSource
{
    Q_OBJECT
public:
    explicit MatchQueryResultsFamilySearchStatusSubView(FamilySearchPersonStatusView *statusView);
    void updateView() override;

    AquaSelectionTableView *tableView() const { return m_tableView; }
    // Refers to the live list: its contents change with setMatchQueryResults and it dies with the
    // sub-view. Copy it to keep the results longer.
    const QList<FamilySearchMatchResult> &matchQueryResults() const { return m_matchQueryResults; }
    QPushButton *matchButton() const { return m_matchButton; }
    QPushButton *compareButton() const { return m_compareButton; }
    QPushButton *detailsButton() const { return m_detailsButton; }
    QPushButton *rejectAllButton() const { return m_rejectAllButton; }

    // Replaces the results shown (what updateView does with the controller's).
    void setMatchQueryResults(const QList<FamilySearchMatchResult> &results);

    // This and tableViewObjectValue must answer from the same list. With one row per result, three
    // results give rows 0 to 2, and a row kept from a longer list would be out of range.
    int numberOfRowsInTableView() const override;
    QVariant tableViewObjectValue(const QString &column, int row) const override;

private:
    // Don't keep the pointer: one that leads into m_matchQueryResults dangles as soon as the list
    // is replaced.
    const FamilySearchMatchResult *selectedResult() const;
    void updateSelectionButtons();

    AquaSelectionTableView *m_tableView;
    TableViewDataSourceModel *m_model;
    // Held by value, so the rows stay stable until the next setMatchQueryResults; QList shares its
    // data implicitly, which makes the copy cheap.
    QList<FamilySearchMatchResult> m_matchQueryResults;
    QPushButton *m_matchButton;
    QPushButton *m_compareButton;
    QPushButton *m_detailsButton;
    QPushButton *m_rejectAllButton;
};
