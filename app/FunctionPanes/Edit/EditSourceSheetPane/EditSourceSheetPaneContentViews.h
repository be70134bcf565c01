#pragma once

#include "app/EditSheets/BaseLargeTitleContentSubView.h"
#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"
#include "app/FunctionPanes/Edit/EditSheetTwoFormColumnsContentSubView.h"

#include <QPointer>

class BaseFloatingWidget;
class BaseSheet;
class LightBorderedPopUpButton;
class ObjectsChangeObserver;
class QPushButton;
class Source;
class SourceRelation;

// The source's title (its description while it has none), with the bookmark and media headers.
class EditSourceSheetPane_TitleContentView : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    EditSourceSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    ManagedObject *objectToBookmark() const override;
    ManagedObject *objectForMedia() const override;
    void teardown() override;

private:
    Source *m_source = nullptr;
    QPointer<ObjectsChangeObserver> m_observer;
};

// The bibliographic fields of the source and its repository. The repository pop-up offers none, every
// repository of the database and an entry that opens the repositories sheet; it follows the
// repositories and the source's choice.
class EditSourceSheetPane_InformationContentView : public EditSheetTwoFormColumnsContentSubView
{
    Q_OBJECT
public:
    EditSourceSheetPane_InformationContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    QString title() const override;
    qint64 numberOfControlRows() override { return 5; }
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;
    void teardown() override;

    LightBorderedPopUpButton *sourceRepositoriesButton() const { return m_sourceRepositoriesButton; }
    void updateSourceRepositoryButton();
    // The user chose the pop-up's item at index.
    void sourceRepositoryDidChange(int index);
    // Shows the source's repository again, then opens the repositories sheet.
    void editSourceRepositories();
    // The repositories sheet while it is open.
    BaseSheet *openSheet() const { return m_openSheet; }

private:
    Source *m_source = nullptr;
    QPointer<LightBorderedPopUpButton> m_sourceRepositoriesButton;
    QPointer<QMenu> m_sourceRepositoriesMenu;
    QPointer<ObjectsChangeObserver> m_repositoryWatch;
    QPointer<BaseSheet> m_openSheet;
};

// The objects citing the source: their description, the page (edited here), the notes and the
// quality of each citation; citing objects are added through the picker and removed per row.
class SourceObjectsContentView_SourceObjectsContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    SourceObjectsContentView_SourceObjectsContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);

    const QList<SourceRelation *> &sourceRelations() const { return m_sourceRelations; }
    QPushButton *addObjectButton() const { return m_addObjectButton; }
    BaseFloatingWidget *openWidget() const { return m_openWidget; }

    qint64 numberOfRows() override { return m_sourceRelations.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void rowHasBeenDoubleClicked(const QVariant &object) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    void buildButtons() override;
    QString title() const override;
    QString countDisplayString() const override;
    QString placeholderStringForEmptyList() override;
    ManagedObjectContext *managedObjectContext() const override;
    void teardown() override;

    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;

    void addObjectToSource(QWidget *attachTo);
    void addObjectToSourceWidgetDidCommit(BaseFloatingWidget *widget);
    void edit(SourceRelation *relation);
    void remove(SourceRelation *relation);
    Q_INVOKABLE void openSourceRelationNotesWidget(BaseEditSheetListControl *control);
    Q_INVOKABLE void openSourceQualitySettingsWidget(BaseEditSheetListControl *control);

protected:
    void updateRows() override;

private:
    SourceRelation *writableRelationOfControl(BaseEditSheetListControl *control);

    Source *m_source = nullptr;
    QList<SourceRelation *> m_sourceRelations;
    QPointer<QPushButton> m_addObjectButton;
    QPointer<BaseFloatingWidget> m_openWidget;
};
