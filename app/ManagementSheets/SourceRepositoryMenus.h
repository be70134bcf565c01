#pragma once

#include <functional>

class ManagedObjectContext;
class QMenu;
class QWidget;

// The menu of a database's source repositories by name, each item representing its repository;
// optionally led by a none item (representing nothing) and ended by an item that runs editAction.
class SourceRepositoryMenus
{
public:
    SourceRepositoryMenus() = delete;

    static QMenu *allSourceRepositoriesInContext(ManagedObjectContext *context,
        const std::function<void()> &editAction = {}, bool includeNoneOption = false,
        QWidget *parent = nullptr);
};
