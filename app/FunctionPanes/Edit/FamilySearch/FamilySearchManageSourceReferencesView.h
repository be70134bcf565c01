/*
 * Declares the widgets that show a person's source references on the service beside the citations
 * of the local person, and that start changes to either side. The sheet at the end keeps its
 * constructor arguments and hosts the main view, which holds a controller, two tables with their
 * models, and one selection per table. The tables show the two cell classes, which take their data
 * at construction. Two floating widgets support the view: one edits the tags of a reference, the
 * other picks a description from the source box. A change on the service passes through a reason
 * sheet, whose answer comes back to the main view as its delegate.
 */
#pragma once

// The reason sheet holds its label and text view by QPointer: complete types first.
#include <QLabel>
#include <QTextEdit>

#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchActionReasonSheet.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchSourceCells.h"

#include "KinweaveCore/FamilySearch/FamilySearchSources.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaType>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class AquaSelectionInfoTableView;
class FamilySearchManageSourceReferencesView;
class Person;
class QStandardItemModel;
class SourceRelation;

// Lets the entry types travel inside a QVariant, for instance as item data or as the user data of
// a sheet. The macro needs the complete type and must stay at global scope, before the first use
// of the type in a QVariant.
Q_DECLARE_METATYPE(SourceDescriptionFamilySearchEntry)
Q_DECLARE_METATYPE(SourceReferenceFamilySearchEntry)

// A source reference of the person on the service: its description's title, the facts it supports,
// citation, note and the reason of its latest change, dimmed when it supports only greyed facts.
class FamilySearchManageSourceReferencesTableViewFamilySearchCellView : public FamilySearchSourceCellView
{
    Q_OBJECT
public:
    // The description is optional because a reference can be shown without one. Code that reads
    // the title or other details must handle the empty case.
    FamilySearchManageSourceReferencesTableViewFamilySearchCellView(
        const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription,
        const SourceReferenceFamilySearchEntry &sourceReference,
        FamilySearchManageSourceReferencesView *view);
    const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription() const
    {
        return m_description;
    }
    const SourceReferenceFamilySearchEntry &sourceReference() const { return m_reference; }
    QPushButton *editTagsButton() const { return m_editTagsButton; }
    QPushButton *showWebsiteButton() const { return m_showWebsiteButton; }
    QPushButton *agentButton() const { return m_agentButton; }
    bool isDimmed() const { return m_dimmed; }
    void showWebsite(QWidget *anchor);

    // The fonts are static, so a height can be measured with the same fonts before a cell exists.
    static QFont largeBoldFont() { return systemFont(12, true); }
    static QFont largeFont() { return systemFont(12); }
    static QFont normalFont() { return systemFont(10); }
    // Whether a reference with these tags is dimmed under the greyed tag mask.
    static bool isDimmed(int tagsBitMask, int grayedOutTags);
    // Works without a cell, so a row can be sized before its cell is made. The null pointer here
    // matches the empty optional of the constructor. Keep it in step with blocks(): if a block is
    // added or a font changes in one place only, the row height no longer fits the text.
    static int requiredHeight(const SourceDescriptionFamilySearchEntry *description,
        const SourceReferenceFamilySearchEntry &reference, const QString &reason, int width);

protected:
    QList<Block> blocks() const override;
    qreal textAlpha() const override;

private:
    // Becomes null when the view is destroyed, so test it before calling back from a button.
    QPointer<FamilySearchManageSourceReferencesView> m_view;
    // The cell holds its own copies of the description and the reference. A later change in the
    // controller does not reach them; the cell has to be made again to show it.
    std::optional<SourceDescriptionFamilySearchEntry> m_description;
    SourceReferenceFamilySearchEntry m_reference;
    QString m_reasonString;
    bool m_dimmed = false;
    // The buttons start as null and the accessors return them unchecked, so callers must allow for
    // a button that was not made.
    QPushButton *m_editTagsButton = nullptr;
    QPushButton *m_showWebsiteButton = nullptr;
    QPushButton *m_agentButton = nullptr;
};

// A citation of the local person: the source's title and facts, and what cites it.
class FamilySearchManageSourceReferencesTableViewLocalCellView : public FamilySearchSourceCellView
{
    Q_OBJECT
public:
    explicit FamilySearchManageSourceReferencesTableViewLocalCellView(SourceRelation *relation);
    SourceRelation *sourceRelation() const { return m_relation; }
    // Static like the height calculation, so the same text can serve both measuring and drawing.
    static QString sourceInformationStringForSourceRelation(const SourceRelation *relation);
    static QString sourceRelationInformationForSourceRelation(const SourceRelation *relation);
    static int requiredHeight(const SourceRelation *relation, int width);

protected:
    QList<Block> blocks() const override;

private:
    // A bare pointer that is not cleared when the relation is deleted. The cell must be dropped,
    // or at least not asked for its relation, once that happens.
    SourceRelation *m_relation;
    QString m_title;
    QString m_information;
    QString m_citationLine;
};

// The facts a reference supports, edited on a copy that goes to the service on OK.
class FamilySearchEditSourceReferenceTagsWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    FamilySearchEditSourceReferenceTagsWidget(const SourceReferenceFamilySearchEntry &sourceReference,
        const std::optional<SourceDescriptionFamilySearchEntry> &sourceDescription);
    // Refers to the widget's own copy, so it is valid only while the widget lives. Copy the entry
    // if it is needed after closing.
    const SourceReferenceFamilySearchEntry &sourceReference() const { return m_reference; }
    QCheckBox *tagCheckBox(int tag) const;
    QPushButton *okButton() const { return m_okButton; }

private:
    SourceReferenceFamilySearchEntry m_reference;
    std::optional<SourceDescriptionFamilySearchEntry> m_description;
    QList<QPointer<QCheckBox>> m_checkBoxes;
    QPointer<QPushButton> m_okButton;
};

// The source box as one list to choose a description from: collections as headings that cannot be
// chosen, descriptions the person references already left out, a search field to narrow it.
class FamilySearchChooseSourceView : public QWidget
{
    Q_OBJECT
public:
    using Delegate = std::function<void(const std::optional<SourceDescriptionFamilySearchEntry> &)>;
    // The delegate receives an optional and must accept an empty one as well as a chosen
    // description.
    FamilySearchChooseSourceView(QWidget *superview, Delegate delegate, FamilySearchCoordinator *coordinator,
        const QSet<QString> &hiddenSourceIdentifiers);
    ~FamilySearchChooseSourceView() override;

    FamilySearchSourcesListController *familySearchSourcesListController() const { return m_controller; }
    AquaSelectionInfoTableView *tableView() const { return m_tableView; }
    QLineEdit *searchField() const { return m_searchField; }
    QPushButton *selectSourceButton() const { return m_selectSourceButton; }
    const QList<FamilySearchSourcesListController::Row> &results() const { return m_results; }
    const std::optional<SourceDescriptionFamilySearchEntry> &selectedSource() const
    {
        return m_selectedSource;
    }
    void selectSource();

private:
    void controllerStateDidChange(int state);
    void refreshResults();
    void selectionDidChange();

    // Stored by value, so whatever the callable captures must stay valid for as long as this view
    // can call it.
    Delegate m_delegate;
    QPointer<FamilySearchCoordinator> m_coordinator;
    QSet<QString> m_hiddenSourceIdentifiers;
    QPointer<FamilySearchSourcesListController> m_controller;
    QPointer<QWidget> m_listsContainerView;
    QPointer<QProgressBar> m_progress;
    QPointer<AquaSelectionInfoTableView> m_tableView;
    // Has no initial value here, so the constructor must set it before anything reads it.
    QStandardItemModel *m_model;
    QPointer<QLineEdit> m_searchField;
    QPointer<QPushButton> m_selectSourceButton;
    QList<FamilySearchSourcesListController::Row> m_results;
    // Empty while no description is selected. It is a copy, so it does not depend on the row it
    // came from staying in the results.
    std::optional<SourceDescriptionFamilySearchEntry> m_selectedSource;
};

class FamilySearchChooseSourceViewWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    FamilySearchChooseSourceViewWidget(
        FamilySearchCoordinator *coordinator, const QSet<QString> &hiddenSourceIdentifiers);
    FamilySearchChooseSourceView *chooseSourceView() const { return m_chooseSourceView; }
    const std::optional<SourceDescriptionFamilySearchEntry> &selectedSource() const
    {
        return m_selectedSource;
    }

private:
    // The inner view may go first, after which this is null. The selection below is held
    // separately, so it can still be read then.
    QPointer<FamilySearchChooseSourceView> m_chooseSourceView;
    std::optional<SourceDescriptionFamilySearchEntry> m_selectedSource;
};

// A person's source references on the service beside the local person's citations. Every change on
// the service asks for a reason first; local changes are each one undo step.
class FamilySearchManageSourceReferencesView : public FamilySearchSourceListsView,
                                               public FamilySearchActionReasonSheetDelegate
{
    Q_OBJECT
public:
    // The list view base must stay first in the class's base list: moc expects the QObject base
    // before plain interfaces such as the reason sheet delegate.
    FamilySearchManageSourceReferencesView(FamilySearchCoordinator *coordinator, int objectType,
        const QString &familySearchID, int grayedOutSourceReferenceTags,
        SourceContainer *localSourceContainer, QWidget *superview);
    ~FamilySearchManageSourceReferencesView() override;

    FamilySearchManageSourceReferencesController *sourceReferenceController() const { return m_controller; }
    int grayedOutSourceReferenceTags() const { return m_grayedOutSourceReferenceTags; }
    AquaSelectionInfoTableView *localTableView() const { return m_localTableView; }
    AquaSelectionInfoTableView *familySearchTableView() const { return m_familySearchTableView; }
    QPushButton *attachSourceFromSourceBoxButton() const { return m_attachButton; }
    QPushButton *createNewSourceAndAttachButton() const { return m_createButton; }
    QPushButton *deleteSourceReferenceButton() const { return m_deleteReferenceButton; }
    QPushButton *moveSourceToMySourceBoxButton() const { return m_moveButton; }
    QPushButton *copyFamilySearchSourceToLocalButton() const { return m_copyToLocalButton; }
    QPushButton *addLocalSourceRelationButton() const { return m_addLocalButton; }
    QPushButton *deleteLocalSourceRelationButton() const { return m_deleteLocalButton; }
    QPushButton *copyLocalSourceToFamilySearchButton() const { return m_uploadLocalButton; }
    const std::optional<SourceReferenceFamilySearchEntry> &selectedSourceReference() const
    {
        return m_selectedReference;
    }
    SourceRelation *selectedSourceRelation() const;
    FamilySearchManageSourceReferencesTableViewFamilySearchCellView *familySearchCell(int row) const;
    FamilySearchManageSourceReferencesTableViewLocalCellView *localCell(int row) const;

    void createNewSourceAndAttach();
    void attachSourceFromSourceBox();
    void copyLocalSourceToFamilySearchAndAttach();
    void deleteSourceReference();
    void moveSourceToMySourceBox();
    void copyFamilySearchSourceToLocal();
    void addLocalSource();
    void deleteLocalSourceRelation();
    // Both entries arrive by reference and may belong to a cell. Copy them before work that can
    // rebuild the tables, as that may destroy the cell that owns them.
    void editTagsButtonClicked(QWidget *button, const SourceReferenceFamilySearchEntry &reference,
        const std::optional<SourceDescriptionFamilySearchEntry> &description);
    void showContributor(const QString &contributorID, QWidget *anchor);
    void doubleClick(int row);

    // A missing reason is an empty optional, which differs from an empty string, so check it
    // before reading the text. The user data tells which change the answer belongs to.
    void familySearchActionReasonSheetDidSubmitReason(FamilySearchActionReasonSheet *sheet,
        const std::optional<QString> &reason, const QVariant &userData) override;

protected:
    // Returning true stops the event from reaching the watched object, so events that are merely
    // observed must be passed on to the base class.
    bool eventFilter(QObject *watched, QEvent *event) override;

    void controllerDidBecomeReady() override;
    void updateButtons() override;

private:
    void reloadTables();
    void familySearchSelectionDidChange();
    void localSelectionDidChange();
    // Starts a change without making it. The record is a map so that it fits in a QVariant and can
    // wait with the sheet until the reason is submitted.
    void askForReason(const QString &title, const QVariantMap &record, const QStringList &changeObjectIDs);

    QPointer<FamilySearchManageSourceReferencesController> m_controller;
    int m_grayedOutSourceReferenceTags;
    QPointer<AquaSelectionInfoTableView> m_localTableView;
    QPointer<AquaSelectionInfoTableView> m_familySearchTableView;
    QStandardItemModel *m_localModel;
    QStandardItemModel *m_familySearchModel;
    FamilySearchSourceTables::LazyCells *m_localCells = nullptr;
    FamilySearchSourceTables::LazyCells *m_familySearchCells = nullptr;
    QPointer<QPushButton> m_attachButton;
    QPointer<QPushButton> m_createButton;
    QPointer<QPushButton> m_deleteReferenceButton;
    QPointer<QPushButton> m_moveButton;
    QPointer<QPushButton> m_copyToLocalButton;
    QPointer<QPushButton> m_addLocalButton;
    QPointer<QPushButton> m_deleteLocalButton;
    QPointer<QPushButton> m_uploadLocalButton;
    // Held by value, so it outlives a reload of the references. It may then describe a reference
    // that is no longer in the list.
    std::optional<SourceReferenceFamilySearchEntry> m_selectedReference;
    // Unlike the selected reference this is a bare pointer, so it must be reset before the
    // relation it points to is deleted.
    SourceRelation *m_selectedRelation = nullptr;
    // The references are copies and stay readable on their own, while the list of relations below
    // holds only pointers and must be refreshed when a relation goes away.
    QList<SourceReferenceFamilySearchEntry> m_shownReferences;
    QList<SourceRelation *> m_shownRelations;
    // No real width is -1, so the first comparison with an actual width, even 0, counts as a
    // change.
    int m_lastFamilySearchWidth = -1;
};

// The sheet of a person's source references, opened by the person's status, the compare sheet and
// the compare view, made by name.
class FamilySearchManageSourceReferencesViewSheet : public BaseFamilySearchSheet
{
    Q_OBJECT
public:
    FamilySearchManageSourceReferencesViewSheet(FamilySearchCoordinator *coordinator, int objectType,
        const QString &familySearchID, int grayedOutSourceReferenceTags, Person *localSourceContainer);

    using BaseFamilySearchSheet::openAsSheetModalForWindow;
    // Declaring this overload would hide the base class functions of the same name, which the
    // using line keeps visible. Being invokable, it can be called by name through the meta-object,
    // without the caller including this header.
    Q_INVOKABLE void openAsSheetModalForWindow(QWidget *window);
    FamilySearchManageSourceReferencesView *sourceReferencesView() const { return m_view; }

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(800, 400); }
    void sheetDidAppear() override;

protected:
    // Builds the content on request, which is why the sheet keeps the constructor arguments as
    // fields. The view pointer starts as null, so callers must check it before the content exists.
    QWidget *manuallyCreateContentView() override;

private:
    QPointer<FamilySearchCoordinator> m_coordinator;
    int m_objectType;
    QString m_familySearchID;
    int m_grayedOutSourceReferenceTags;
    // Clears itself when the context is destroyed, which the bare container pointer below does
    // not. Check the context before touching the container.
    QPointer<ManagedObjectContext> m_localContext;
    SourceContainer *m_localSourceContainer;
    QPointer<FamilySearchManageSourceReferencesView> m_view;
};
