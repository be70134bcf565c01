/*
 * Declares a sheet that edits one kind of conclusion type and acts as delegate for two of its own
 * widgets, the icon well and the table. The commands behind the buttons take no type as argument;
 * those that change or remove something find their target through the table's selection. The
 * private handlers carry values between the selected type and the fields, in both directions.
 */
#pragma once

#include "app/Controls/AquaSelectionContextualTableView.h"
#include "app/Controls/AquaSelectionKeyboardDelegate.h"
#include "app/Controls/DropTargetImageView.h"
#include "app/ManagementSheets/BaseManagementSheet.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class ConclusionType;

// The event or fact types of one kind ("ConclusionPersonEventType", "ConclusionFamilyEventType",
// "ConclusionPersonFactType"): the user's own are added, named and removed; every type has a
// GEDCOM tag and may have an icon of its own; the standard types can be restored.
class EditConclusionTypesSheet : public BaseManagementSheet,
                                 public DropTargetImageViewDelegate,
                                 public AquaSelectionKeyboardDelegate
{
    Q_OBJECT
public:
    EditConclusionTypesSheet(
        ManagedObjectContext *context, const QString &conclusionTypeEntityName, QObject *parent = nullptr);
    ~EditConclusionTypesSheet() override;

    QString titleForHeader() const override;
    QSize minSheetSize() const override { return QSize(900, 500); }
    QSize maxSheetSize() const override { return QSize(2000, 2000); }

    // At most this many users of a type are named when its removal is asked.
    static constexpr int maxListedAssociatedObjects = 11;

    void addConclusionType();
    void removeConclusionType();
    void addIcon();
    void removeIcon();
    void resetStandardEventTypes();
    void sheetWillClose() override;

    // Null when no row is selected. The table must exist, as it is used without a test.
    ConclusionType *selectedConclusionType() const;
    void selectConclusionType(ConclusionType *type);
    QString conclusionTypeEntityName() const { return m_conclusionTypeEntityName; }

    // This and the following accessors return null until manuallyCreateContentView() has filled
    // the members, and again once the object in question is destroyed.
    AquaSelectionContextualTableView *conclusionTypesTableView() const { return m_conclusionTypesTableView; }
    ManagementSheetObjectsModel *conclusionTypesArrayController() const
    {
        return m_conclusionTypesArrayController;
    }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QLineEdit *typeNameTextField() const { return m_typeNameTextField; }
    QLineEdit *gedcomTagTextField() const { return m_gedcomTagTextField; }
    QLabel *gedcomTagExportWarningLabel() const { return m_gedcomTagExportWarningLabel; }
    DropTargetImageView *iconImageView() const { return m_iconImageView; }
    QPushButton *addIconButton() const { return m_addIconButton; }
    QPushButton *removeIconButton() const { return m_removeIconButton; }

    // The icon well's delegate.
    bool dropTargetImageViewWantsToSetImageFromFilePath(
        DropTargetImageView *view, const QString &path) override;
    bool dropTargetImageViewWantsToSetImageFromData(
        DropTargetImageView *view, const QByteArray &data) override;

    // The list's keys: Delete removes a type of the user's own.
    bool respondsToPerformDeleteAction() const override { return true; }
    // Follows the same route as the remove button, including the question asked for a type in use.
    bool aquaSelectionContextualTableViewPerformDeleteAction() override;

protected:
    // Creates the model, the table and the fields that the other methods use, so it has to run
    // before any command or selection call.
    QWidget *manuallyCreateContentView() override;

private:
    // Copies from the type to the controls; typeNameEdited() and gedcomTagEdited() copy from the
    // fields to the type.
    void selectionChanged();
    void updateGedcomTagWarning();
    void typeNameEdited();
    void gedcomTagEdited();
    void setIconFromImage(const QImage &image);
    void removeType(ConclusionType *type);

    // Not owned. The context can go away while the sheet exists, so the methods that use it test
    // this pointer first.
    QPointer<ManagedObjectContext> m_managedObjectContext;
    // Fixed at construction. It decides the title, which types are listed, what is created by
    // adding and what a reset covers.
    QString m_conclusionTypeEntityName;
    // The model is a child of the sheet, while the widgets below belong to the content view and
    // can be destroyed before it; QPointer turns such members to null instead of leaving them
    // dangling.
    QPointer<ManagementSheetObjectsModel> m_conclusionTypesArrayController;
    QPointer<AquaSelectionContextualTableView> m_conclusionTypesTableView;
    QPointer<QPushButton> m_addButton;
    QPointer<QPushButton> m_removeButton;
    QPointer<QLineEdit> m_typeNameTextField;
    QPointer<QLineEdit> m_gedcomTagTextField;
    QPointer<QLabel> m_gedcomTagExportWarningLabel;
    QPointer<DropTargetImageView> m_iconImageView;
    QPointer<QPushButton> m_addIconButton;
    QPointer<QPushButton> m_removeIconButton;
};
