#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QPointer>

class BaseFloatingWidget;
class QMenu;
#include <QMessageBox>
class QPushButton;
class ObjectsChangeObserver;
class Source;
class SourceContainer;
class SourceRelation;

namespace SharedContentKeys {
// The picker of existing sources, found by name.
inline constexpr char SourceSelectionWidgetClassName[] = "SourceSelectionWidget";
} // namespace SharedContentKeys

// The citations of the root object: the cited source's labels, media, title (renamed in place for
// every object citing it), the page, the notes and the certainty; adding new or existing sources,
// pasting a copied citation, and per row editing, removing, deleting the source and copying.
class SharedEditSheetContentSubView_SourcesContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_SourcesContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_SourcesContentView() override;

    const QList<SourceRelation *> &allSourceRelations() const { return m_allSourceRelations; }
    QPushButton *addSourceButton() const { return m_addSourceButton; }
    // The add menu as it is now: the title item (when asked), new, existing and paste.
    QMenu *menuForAddSourcePopUpButton(bool titleOnly, bool includingTitleItem, QWidget *parent = nullptr);
    // The last popover or question opened by the block, while open.
    BaseFloatingWidget *openWidget() const { return m_openWidget; }
    QMessageBox *openQuestion() const { return m_openQuestion; }

    qint64 numberOfRows() override { return m_allSourceRelations.size(); }
    const QList<EditSheetListColumn> &listColumns() const override;
    QVariant representedObjectForRow(qint64 row) override;
    void configureControl(BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    void reconfigureControl(
        BaseEditSheetListControl *control, const QVariant &object, qint64 column) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void rowHasBeenDoubleClicked(const QVariant &object) override;
    QList<QWidget *> buttonsForRow(const QVariant &object) override;
    void placeholderTextHasBeenClicked() override;
    void buildButtons() override;
    void layoutContentViews() override;
    QString title() const override;
    QString countDisplayString() const override;
    QString placeholderStringForEmptyList() override;
    ManagedObjectContext *managedObjectContext() const override;
    void teardown() override;

    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;

    void addNewSource();
    void addExistingSource(QWidget *attachTo);
    void sourceSelectionWidgetDidCommit(BaseFloatingWidget *widget);
    void editSource(SourceRelation *relation);
    void removeSourceRelation(SourceRelation *relation);
    void removeSource(SourceRelation *relation);
    void copySourceRelation(SourceRelation *relation);
    void pasteSourceRelation();
    Q_INVOKABLE void selectLabels(BaseEditSheetListControl *control);
    Q_INVOKABLE void openSourceRelationNotesWidget(BaseEditSheetListControl *control);
    Q_INVOKABLE void openSourceQualitySettingsWidget(BaseEditSheetListControl *control);

protected:
    void updateRows() override;

private:
    SourceContainer *m_objectForSources = nullptr;
    QList<SourceRelation *> m_allSourceRelations;
    QPointer<QPushButton> m_addSourceButton;
    QPointer<BaseFloatingWidget> m_openWidget;
    QPointer<QMessageBox> m_openQuestion;
};
