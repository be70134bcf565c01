#pragma once

#include "tests/app/EditSheets/EditSheetTestPane.h"

// The test pane, remembering which objects its sheet was asked to open.
class RecordingEditSheetTestPane : public EditSheetTestPane
{
public:
    using EditSheetTestPane::EditSheetTestPane;
    QList<ManagedObject *> editRequests;
    void editSheetViewRequestsEditForObject(EditSheetView *, ManagedObject *object) override
    {
        editRequests.append(object);
    }
};
