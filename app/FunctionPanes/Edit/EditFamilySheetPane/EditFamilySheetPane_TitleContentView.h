#pragma once

#include "app/EditSheets/BaseLargeTitleContentSubView.h"

#include <QList>

class Family;

// The family's name as the sheet's large title; it follows the partners' names, from which the
// family's name is made.
class EditFamilySheetPane_TitleContentView : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    EditFamilySheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView);
    ~EditFamilySheetPane_TitleContentView() override;

    QString title() const override;
    ManagedObject *objectToBookmark() const override;
    ManagedObject *objectForMedia() const override;
    void teardown() override;

private:
    Family *m_family = nullptr;
    QList<int> m_observations;
};
