#pragma once

#include "app/EditSheets/SharedContent/SharedEditSheetObjectListContentSubView.h"

#include <QMetaObject>
#include <QPointer>

class BaseObject;
class Label;
class QPushButton;
struct ObjectsChange;

namespace LabelsContentViewKeys {
// The represented object of the last row, the root object's private flag.
inline constexpr char PrivateRowMarker[] = "ISPRIVATE";
} // namespace LabelsContentViewKeys

// Every label of the database as a ticked or unticked row, then the root object's private flag.
// Ticking assigns at once; labels made or deleted anywhere (the labels sheet) come and go at once.
class SharedEditSheetContentSubView_LabelsContentView : public SharedEditSheetObjectListContentSubView
{
    Q_OBJECT
public:
    SharedEditSheetContentSubView_LabelsContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~SharedEditSheetContentSubView_LabelsContentView() override;

    const QList<Label *> &allLabels() const { return m_allLabels; }
    QPushButton *editLabelsButton() const { return m_editLabelsButton; }

    QString title() const override;
    float percentageOfContentViewWidth(qint64) override { return 0.5f; }
    qint64 spaceForRowButtonsAtRight() override { return 0; }
    qint64 numberOfRows() override { return m_allLabels.size() + 1; }
    const QList<EditSheetListColumn> &listColumns() const override;
    bool shouldShowHeaders() override { return false; }
    qint64 initialSortingColumn() const override { return 1; }
    QVariant representedObjectForRow(qint64 row) override;
    QVariant valueForRow(const QVariant &object, qint64 column) override;
    QVariant sortingValueForRow(const QVariant &object, qint64 column) override;
    void setValueOfRow(const QVariant &value, const QVariant &object, qint64 column) override;
    void buildButtons() override;
    void teardown() override;
    QMenu *menuForImagePopUpButton(ImagePopUpButton *) override { return nullptr; }

    void editLabels();

protected:
    void updateRows() override;

private:
    void contextChanged(const ObjectsChange &change);
    static bool isPrivateRow(const QVariant &object);

    BaseObject *m_objectForLabels = nullptr;
    QList<Label *> m_allLabels;
    QPointer<QPushButton> m_editLabelsButton;
    QMetaObject::Connection m_contextConnection;
};
