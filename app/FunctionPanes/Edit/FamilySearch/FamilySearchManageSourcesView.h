/*
 * Declares the widgets for working on a user's FamilySearch source box: two kinds of list rows, a
 * floating box for a collection's title, a sheet for a description's fields, the two-list view
 * that ties them together and the sheet around that view. Rows and editors hold their entries by
 * value, while the view reaches the coordinator and the controller through pointers that do not
 * own them. An edited description comes back to the view as an entry, through the callback given
 * to the sheet. The view keeps its selection as two optionals beside the lists it shows.
 */
#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchSourceCells.h"

#include "KinweaveCore/FamilySearch/FamilySearchSources.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

class AquaSelectionInfoTableView;
class FamilySearchCoordinator;
class FamilySearchManageSourcesView;
class InlineHelpWidgetButton;
class QStandardItemModel;

// A collection row: its title at the left, the number of its descriptions at the right.
class FamilySearchManageSourcesViewCollectionCellView : public FamilySearchSourceCellView
{
    Q_OBJECT
public:
    // Takes the view as well as the entry, but only the entry is stored in this class; the row has
    // no member through which to reach the view.
    FamilySearchManageSourcesViewCollectionCellView(
        const SourceBoxFamilySearchUserDefinedCollectionEntry &collection,
        FamilySearchManageSourcesView *view);
    const SourceBoxFamilySearchUserDefinedCollectionEntry &collection() const { return m_collection; }
    // The fonts are static, like requiredHeightForWidth(), so a row can be measured before a cell
    // exists for it.
    static QFont largeBoldFont() { return systemFont(12, true); }
    static QFont largeFont() { return systemFont(12); }
    static QFont normalFont() { return systemFont(10); }
    // Works from the width and the entry alone, so a table can ask for the height of a row that
    // has no widget. A change to the fonts or to blocks() has to be weighed against this result.
    static int requiredHeightForWidth(
        int width, const SourceBoxFamilySearchUserDefinedCollectionEntry &collection);

protected:
    QList<Block> blocks() const override;

private:
    // A copy, so the row stays readable after the list it was taken from has been replaced.
    SourceBoxFamilySearchUserDefinedCollectionEntry m_collection;
};

// A description row: title, citation and note, and buttons for its web page and its contributor.
class FamilySearchManageSourcesViewSourceDescriptionCellView : public FamilySearchSourceCellView
{
    Q_OBJECT
public:
    FamilySearchManageSourcesViewSourceDescriptionCellView(
        const SourceDescriptionFamilySearchEntry &entry, FamilySearchManageSourcesView *view);
    const SourceDescriptionFamilySearchEntry &sourceDescriptionEntry() const { return m_entry; }
    QPushButton *showWebsiteButton() const { return m_showWebsiteButton; }
    QPushButton *showAgentButton() const { return m_showAgentButton; }
    void showWebsite(QWidget *anchor);
    static QFont largeBoldFont() { return systemFont(14, true); }
    static QFont largeFont() { return systemFont(14); }
    static QFont normalFont() { return systemFont(12); }
    static int requiredHeightForWidth(int width, const SourceDescriptionFamilySearchEntry &entry);

protected:
    QList<Block> blocks() const override;

private:
    // Reads as null once the view has been destroyed, so test it before each use.
    QPointer<FamilySearchManageSourcesView> m_view;
    SourceDescriptionFamilySearchEntry m_entry;
    // Both buttons start as null, so users of the two getters have to allow for a row without one.
    QPushButton *m_showWebsiteButton = nullptr;
    QPushButton *m_showAgentButton = nullptr;
};

// Asks the name of a new collection, or a collection's new name; OK only for a valid one.
class FamilySearchAddRenameUserDefinedCollectionWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    using Validity = std::function<bool(const QString &title)>;
    // An empty optional stands for a new collection, a filled one for the collection to be
    // renamed. entry() gives the same distinction to whoever handles the commit.
    explicit FamilySearchAddRenameUserDefinedCollectionWidget(
        const std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> &collection);
    const std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> &entry() const { return m_entry; }
    QString title() const;
    // The check is passed in, so this box needs no knowledge of the other collections.
    // FamilySearchManageSourcesView::isTitleValid() has the matching form: title in, bool out.
    void setTitleValidity(Validity validity);
    QLabel *explanationTextField() const { return m_explanationTextField; }
    QLineEdit *titleTextField() const { return m_titleTextField; }
    QPushButton *okButton() const { return m_okButton; }

private:
    void titleDidChange();

    std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> m_entry;
    // Empty until setTitleValidity() is called. Calling an empty std::function throws, so it has
    // to be tested first.
    Validity m_validity;
    QPointer<QLabel> m_explanationTextField;
    QPointer<QLineEdit> m_titleTextField;
    QPointer<QPushButton> m_okButton;
};

// Adds or edits a description. It works on a copy and hands it over only once committed with a
// title, so that giving up after the missing-title alert leaves the list's entry as it was.
class FamilySearchAddEditSourceDescriptionSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    using Delegate = std::function<void(const SourceDescriptionFamilySearchEntry &)>;
    // An empty sourceDescription means that a new description is being made. delegateGuard is the
    // object on which the callback depends, usually the one its closure captured.
    FamilySearchAddEditSourceDescriptionSheet(
        const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription, QObject *delegateGuard,
        Delegate delegate);
    ~FamilySearchAddEditSourceDescriptionSheet() override;

    const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription() const { return m_entry; }
    QLineEdit *titleTextField() const { return m_titleTextField; }
    QLineEdit *webPageTextField() const { return m_webPageTextField; }
    QTextEdit *citationTextView() const { return m_citationTextView; }
    QTextEdit *noteTextView() const { return m_noteTextView; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    void commit();

    QString titleForHeader() const override;
    void nibDidLoad() override;
    void sheetDidAppear() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    std::optional<SourceDescriptionFamilySearchEntry> m_entry;
    // A std::function cannot tell whether what it captured still exists. This pointer can: it
    // turns null with the guarded object, and the callback must not be made after that.
    QPointer<QObject> m_delegateGuard;
    Delegate m_delegate;
    // These field pointers are null before the content view is made and again after its widgets
    // are destroyed, so the getters above can return null.
    QPointer<QLineEdit> m_titleTextField;
    QPointer<QLineEdit> m_webPageTextField;
    QPointer<QTextEdit> m_citationTextView;
    QPointer<QTextEdit> m_noteTextView;
    QPointer<InlineHelpWidgetButton> m_helpButton;
    QPointer<QPushButton> m_okButton;
    QPointer<QPushButton> m_cancelButton;
};

// The user's source box: collections at the left, the selected collection's descriptions at the
// right, with what can be done to each.
class FamilySearchManageSourcesView : public FamilySearchSourceListsView
{
    Q_OBJECT
public:
    FamilySearchManageSourcesView(QWidget *superview, FamilySearchCoordinator *coordinator);
    ~FamilySearchManageSourcesView() override;

    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    FamilySearchManageSourcesController *manageSourcesController() const { return m_controller; }
    AquaSelectionInfoTableView *collectionsTableView() const { return m_collectionsTableView; }
    AquaSelectionInfoTableView *sourcesTableView() const { return m_sourcesTableView; }
    QPushButton *addCollectionButton() const { return m_addCollectionButton; }
    QPushButton *renameCollectionButton() const { return m_renameCollectionButton; }
    QPushButton *removeCollectionButton() const { return m_removeCollectionButton; }
    QPushButton *addSourceButton() const { return m_addSourceButton; }
    QPushButton *editSourceButton() const { return m_editSourceButton; }
    QPushButton *removeSourceButton() const { return m_removeSourceButton; }
    QComboBox *moveCollectionPopUpButton() const { return m_movePopUp; }
    QPushButton *copyLocalSourcesButton() const { return m_copyLocalSourcesButton; }
    QPushButton *copyFamilySearchSourceToLocalButton() const { return m_copyToLocalButton; }
    // Returns a reference to the member. A caller that goes on to change the selection sees the
    // new value, or an empty optional, through it; take a copy to keep the earlier entry.
    const std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> &selectedCollectionEntry() const
    {
        return m_selectedCollection;
    }
    const std::optional<SourceDescriptionFamilySearchEntry> &selectedSourceDescription() const
    {
        return m_selectedSource;
    }
    FamilySearchManageSourcesViewCollectionCellView *collectionCell(int row) const;
    FamilySearchManageSourcesViewSourceDescriptionCellView *sourceCell(int row) const;

    // An empty title, or one any collection shows already (exactly), is refused.
    bool isTitleValid(const QString &title) const;
    void addCollection();
    void renameCollection();
    void removeCollection();
    void addSource();
    void editSource();
    void removeSource();
    // The argument is a position in the pop-up and not a collection's identifier, so it has a
    // meaning only while the pop-up's items stay as they were when the user chose.
    void moveSourceTo(int popUpIndex);
    void copyLocalSourcesToFamilySearch();
    void copyFamilySearchSourceToLocal();
    void showContributor(const QString &contributorID, QWidget *anchor);
    // A double click on a source row: its web page, as the row's button.
    void doubleClick(int row);
    // Fits the Delegate of FamilySearchAddEditSourceDescriptionSheet, which hands over the
    // finished entry.
    void familySearchAddEditSourceDescriptionSheetDidUpdateSourceDescription(
        const SourceDescriptionFamilySearchEntry &entry);

protected:
    // Sees the events of each object it was installed on before that object does. Returning true
    // swallows the event, so unhandled ones have to go on to the base class.
    bool eventFilter(QObject *watched, QEvent *event) override;

    void controllerDidBecomeReady() override;
    void updateButtons() override;

private:
    void reloadCollectionsKeepingSelection();
    void reloadSourcesTable();
    void collectionSelectionDidChange();
    void sourceSelectionDidChange();
    QList<SourceDescriptionFamilySearchEntry> shownSources() const;

    // Neither object is owned through these pointers. Each reads as null once its object is gone,
    // even while the view is still on the screen.
    QPointer<FamilySearchCoordinator> m_coordinator;
    QPointer<FamilySearchManageSourcesController> m_controller;
    QPointer<AquaSelectionInfoTableView> m_collectionsTableView;
    QPointer<AquaSelectionInfoTableView> m_sourcesTableView;
    // The two models have no initial value here, unlike the cell helpers below, so the constructor
    // must set them before any method reads them.
    QStandardItemModel *m_collectionsModel;
    QStandardItemModel *m_sourcesModel;
    FamilySearchSourceTables::LazyCells *m_collectionCells = nullptr;
    FamilySearchSourceTables::LazyCells *m_sourceCells = nullptr;
    QPointer<QPushButton> m_addCollectionButton;
    QPointer<QPushButton> m_renameCollectionButton;
    QPointer<QPushButton> m_removeCollectionButton;
    QPointer<QPushButton> m_addSourceButton;
    QPointer<QPushButton> m_editSourceButton;
    QPointer<QPushButton> m_removeSourceButton;
    QPointer<QComboBox> m_movePopUp;
    QPointer<QPushButton> m_copyLocalSourcesButton;
    QPointer<QPushButton> m_copyToLocalButton;
    // Copies and not rows or pointers into the lists below: replacing a list cannot leave them
    // dangling, but it can leave them out of date, so a reload has to bring them in line again.
    std::optional<SourceBoxFamilySearchUserDefinedCollectionEntry> m_selectedCollection;
    std::optional<SourceDescriptionFamilySearchEntry> m_selectedSource;
    QList<SourceBoxFamilySearchUserDefinedCollectionEntry> m_shownCollections;
    QList<SourceDescriptionFamilySearchEntry> m_shownSources;
    // No widget has a width of -1, so the first comparison with a real width always finds a
    // difference.
    int m_lastSourcesWidth = -1;
};

// The sheet around the source box, opened from the source editor with the document's coordinator.
class FamilySearchManageSourcesViewSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    explicit FamilySearchManageSourcesViewSheet(FamilySearchCoordinator *coordinator);
    FamilySearchManageSourcesView *familySearchManageSourcesView() const { return m_view; }

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    // Sets 850 by 500 as the smallest size, since isResizable() lets the user change the size of
    // the sheet.
    QSize minSheetSize() const override { return QSize(850, 500); }
    void sheetDidAppear() override;

protected:
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<FamilySearchCoordinator> m_coordinator;
    // Null until the content has been created, so familySearchManageSourcesView() can return null.
    QPointer<FamilySearchManageSourcesView> m_view;
};
