#pragma once

#include <QString>

#include <functional>

class ManagedObjectContext;
class QMenu;
class QWidget;

// The menu of the enabled event or fact types of one kind ("ConclusionPersonEventType",
// "ConclusionFamilyEventType", "ConclusionPersonFactType"), sorted by name, each item representing
// its type; with an edit action, a last item runs it (titled editActionLabel, or the standard
// manage title when that is empty).
class ConclusionTypeMenus
{
public:
    ConclusionTypeMenus() = delete;

    static QMenu *conclusionMenuInManageObjectContext(const QString &conclusionTypeEntityName,
        ManagedObjectContext *context, const std::function<void()> &editAction = {},
        const QString &editActionLabel = QString(), QWidget *parent = nullptr);
};
