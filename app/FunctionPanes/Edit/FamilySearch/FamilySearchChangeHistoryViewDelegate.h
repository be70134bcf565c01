#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchCollaboration.h"

class FamilySearchChangeHistoryView;

// Who may let the user restore changes, and hears of each restore (the compare sheet).
class FamilySearchChangeHistoryViewDelegate
{
public:
    virtual ~FamilySearchChangeHistoryViewDelegate() = default;
    virtual bool canRestoreChangesInFamilySearchChangeHistoryView(FamilySearchChangeHistoryView *view) = 0;
    virtual void familySearchChangeHistoryView(FamilySearchChangeHistoryView *view,
        const FamilySearchPersonChangesReadJobResult &didRestoreChange) = 0;
};
