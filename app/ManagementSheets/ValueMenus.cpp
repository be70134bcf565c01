/*
 * Turns coded model values into menus whose texts are for reading and whose tags carry the code
 * back to the caller. Most menus go through a list of ValueItem, filled by codes() or by a loop,
 * which menuOf() then turns into actions. The citation lists are kept between calls, but the QMenu
 * is new each time. The temple menu makes its actions directly, because its separator has a tag
 * and its items carry data as well.
 */
#include "app/ManagementSheets/ValueMenus.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/ManagementSheets/ModelMenuItem.h"

#include "KinweaveCore/Model/Entities/AdditionalName.h"
#include "KinweaveCore/Model/Entities/Event.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/Entities/ToDo.h"

#include "platform/Localization.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <vector>

namespace {
// Holds no QAction, so one list can serve several menus. On a separator row the other fields go
// unread.
struct ValueItem
{
    QString title;
    int tag;
    QImage image;
    bool separator = false;
};

// With a null parent nothing owns the result, and the caller must delete it.
QMenu *menuOf(const std::vector<ValueItem> &items, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    for (const ValueItem &value : items) {
        if (value.separator) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(value.title);
        ModelMenuItem::setTag(item, value.tag);
        if (!value.image.isNull())
            item->setIcon(ModelMenuItem::menuIcon(value.image));
    }
    return menu;
}

// Codes from 0 on until the first without a text.
std::vector<ValueItem> codes(
    const std::function<QString(int)> &text, const std::function<QImage(int)> &image = {})
{
    std::vector<ValueItem> items;
    // Only an empty text ends the loop, so the text function must return one past its last code.
    // Texts for 0, 1 and 2 and none for 3 give three items tagged 0 to 2; a gap would hide the
    // codes after it.
    for (int code = 0;; ++code) {
        const QString title = text(code);
        if (title.isEmpty())
            break;
        items.push_back({title, code, image ? image(code) : QImage()});
    }
    return items;
}
} // namespace

QMenu *AdditionalNameMenus::menuForAdditionalNameType(QWidget *parent)
{
    // The common types first; -1 stands for the separator.
    static const int order[] = {0, 3, 7, -1, 1, 2, 4, 5, 6, 8, 9, 10};
    std::vector<ValueItem> items;
    // The tag is the type, not the row: the second item carries 3, and the first after the
    // separator carries 1. A type left out of the table cannot be chosen.
    for (const int type : order) {
        if (type < 0)
            items.push_back({QString(), 0, QImage(), true});
        else
            items.push_back({AdditionalName::typeStringForType(type), type, QImage()});
    }
    return menuOf(items, parent);
}

QMenu *ToDoMenus::localizedTypeMenu(QWidget *parent)
{
    return menuOf(codes(&ToDo::localizedToDoTypeForType), parent);
}

QMenu *ToDoMenus::localizedPriorityMenu(QWidget *parent)
{
    return menuOf(codes(&ToDo::localizedToDoTypeForPriority, &ToDo::iconForPriority), parent);
}

QMenu *ToDoMenus::localizedStatusMenu(QWidget *parent)
{
    return menuOf(codes(&ToDo::localizedToDoStatusForStatus, &ToDo::iconForStatus), parent);
}

namespace {
// The citation menus are the same all run long: their items are made once and each caller gets a
// menu of its own built from them.
const std::vector<ValueItem> &qualityItems()
{
    // Filled on the first call and not refreshed, so the texts stay in the language in use at that
    // moment.
    static const std::vector<ValueItem> items =
        codes(&SourceRelation::localizedStringForSourceRelationQuality);
    return items;
}

const std::vector<ValueItem> &informationItems()
{
    static const std::vector<ValueItem> items =
        codes(&SourceRelation::localizedStringForSourceRelationInformation);
    return items;
}

const std::vector<ValueItem> &evidenceItems()
{
    static const std::vector<ValueItem> items =
        codes(&SourceRelation::localizedStringForSourceRelationEvidence);
    return items;
}
} // namespace

QMenu *SourceRelationMenus::sourceRelationQualityMenu(QWidget *parent)
{
    return menuOf(qualityItems(), parent);
}

QMenu *SourceRelationMenus::sourceRelationInformationMenu(QWidget *parent)
{
    return menuOf(informationItems(), parent);
}

QMenu *SourceRelationMenus::sourceRelationEvidenceMenu(QWidget *parent)
{
    return menuOf(evidenceItems(), parent);
}

QMenu *EventLDSSupportMenus::ldsTempleMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // Both special tags are negative and so cannot collide with a temple's index, which starts at
    // 0.
    ModelMenuItem::setTag(
        menu->addAction(ApplicationTexts::mainTableText(QStringLiteral("_Event_LDSNoTemple"))), noTempleTag);
    ModelMenuItem::setTag(menu->addSeparator(), separatorTag);
    const QStringList &templeCodes = Event::ldsTempleCodes();
    for (int index = 0; index < templeCodes.size(); ++index) {
        const QString &code = templeCodes.at(index);
        QAction *item =
            menu->addAction(QStringLiteral("%1 (%2)").arg(Event::ldsTempleNameForTempleCode(code), code));
        ModelMenuItem::setTag(item, index);
        item->setData(code);
    }
    return menu;
}

QMenu *EventLDSSupportMenus::ldsStatusMenuForEventKey(const QString &eventKey, QWidget *parent)
{
    std::vector<ValueItem> items;
    const QStringList keys = Event::statusKeysForLDSEvent(eventKey);
    // The tag is a position in this event's own key list, so it has to be resolved with the same
    // eventKey. No keys give an empty menu.
    for (int index = 0; index < keys.size(); ++index)
        items.push_back({Event::statusStringForLDSStatusKey(keys.at(index)), index, QImage()});
    return menuOf(items, parent);
}
