/*
 * Builds a new menu from a context's living repositories, sorted by name, and ties each entry to
 * its repository through ModelMenuItem. The none entry and the edit entry frame that list and
 * appear only when asked for. A null context leaves just those optional entries.
 */
#include "app/ManagementSheets/SourceRepositoryMenus.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/SourceRepository.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QAction>
#include <QCollator>
#include <QMenu>

#include <algorithm>

QMenu *SourceRepositoryMenus::allSourceRepositoriesInContext(ManagedObjectContext *context,
    const std::function<void()> &editAction, bool includeNoneOption, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    if (includeNoneOption) {
        menu->addAction(ApplicationTexts::mainTableText(QStringLiteral("_NoSourceRepositoryMenuItem")));
        menu->addSeparator();
    }
    int listed = 0;
    if (context) {
        QList<SourceRepository *> repositories = context->allSourceRepositoriesInContext();
        QCollator collator;
        // Sorted by the key name() alone: an unnamed repository is placed by its empty name, not
        // by the description shown for it. Equal names keep the order the context gave them.
        std::stable_sort(repositories.begin(), repositories.end(),
            [&collator](const SourceRepository *a, const SourceRepository *b) {
                return collator.compare(a->name(), b->name()) < 0;
            });
        const QIcon icon =
            ModelMenuItem::menuIcon(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SourceRepository")));
        for (SourceRepository *repository : repositories) {
            if (!repository->isAlive())
                continue;
            const QString title =
                repository->name().isEmpty() ? repository->objectDescription() : repository->name();
            QAction *item = menu->addAction(icon, title);
            ModelMenuItem::setRepresentedObject(item, repository);
            ++listed;
        }
    }
    if (editAction) {
        // Counts entries really added, so an empty list puts no second separator right behind the
        // one after the none entry.
        if (listed > 0)
            menu->addSeparator();
        QAction *edit = menu->addAction(
            ApplicationTexts::mainTableText(QStringLiteral("_EditSourceRepositoriesMenuItem")));
        // The action is also the connection's context, so the stored copy of editAction goes when
        // the action is deleted.
        QObject::connect(edit, &QAction::triggered, edit, editAction);
    }
    return menu;
}
