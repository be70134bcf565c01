/*
 * Builds a scrolling column of tool tiles and turns clicks on their buttons into sheets on the
 * pane's window. nibDidLoad adds the tiles through addFunction, which makes the content view
 * taller with each one. A button's action string is both its object name and the argument of
 * performAction, so it ties together the layout, the lookup in buttonForAction and the dispatch.
 * performAction checks for read-only mode first and then picks a dialog, most of them created by
 * class name through ClassRegistry, so the pane needs no header for those.
 */
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenancePane.h"

#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceBaseDialog.h"
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMaintenanceOptimizeMedia.h"
#include "app/FunctionPanes/Edit/DatabaseMaintenance/DatabaseMantenancePaneFunctionBackgroundView.h"
#include "app/FunctionPanes/Edit/Merge/PersonDuplicateSearchSheetOpening.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Merge/PersonDuplicateSearch.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

KW_REGISTER_FUNCTION_PANE(DatabaseMaintenancePane)

namespace {

// Lays the tiles out across the width of the pane; their height is fixed.
class DatabaseMaintenancePane_ContentView : public FlippedNSView
{
public:
    using FlippedNSView::FlippedNSView;

protected:
    // Only the width follows the pane; the y and height that addFunction gave a tile are kept.
    // Children of other types are left alone.
    void resizeEvent(QResizeEvent *event) override
    {
        FlippedNSView::resizeEvent(event);
        for (QObject *child : children()) {
            if (auto *tile = qobject_cast<DatabaseMantenancePaneFunctionBackgroundView *>(child))
                tile->setGeometry(0, tile->y(), width(), tile->height());
        }
    }
};

// Looked up in ClassRegistry by performAction. One sheet serves all three type editors and is told
// by an entity name which types to edit.
constexpr char conclusionTypesSheet[] = "EditConclusionTypesSheet";

} // namespace

DatabaseMaintenancePane::DatabaseMaintenancePane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
{
}

DatabaseMaintenancePane::~DatabaseMaintenancePane()
{
    // Done here because virtual calls from a base destructor would no longer reach this class, and
    // m_tiles would already be destroyed.
    teardown();
}

QString DatabaseMaintenancePane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L(DatabaseMaintenanceKeys::TextTable, "_DatabaseMaintenancePaneName");
}

QImage DatabaseMaintenancePane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("DatabaseMaintenanceMaskIcon"));
}

bool DatabaseMaintenancePane::manuallyCreateContentView()
{
    auto *view = new DatabaseMaintenancePane_ContentView;
    view->setObjectName(QStringLiteral("DatabaseMaintenancePaneContentView"));
    // The height of 1 is the seed that addFunction adds to, and 500 is a provisional width until
    // the pane sits in its scroll view.
    view->setGeometry(0, 0, 500, 1);
    setContentView(view);
    return true;
}

void DatabaseMaintenancePane::nibDidLoad()
{
    BaseFunctionPaneController::nibDidLoad();
    addFunction("_DatabaseMaintenance_SearchAndReplaceTitle",
        "_DatabaseMaintenance_SearchAndReplaceDescription", "SearchAndReplaceIcon",
        {"_DatabaseMaintenance_SearchAndReplaceButton"}, {"openSearchAndReplace:"}, 0);
    addFunction("_DatabaseMaintenance_CustomConclusionTypesTitle",
        "_DatabaseMaintenance_CustomConclusionTypesDescription", "CustomConclusionTypesIcon",
        {"_DatabaseMaintenance_EditPersonEventTypesButton", "_DatabaseMaintenance_EditPersonFactTypesButton",
            "_DatabaseMaintenance_EditFamilyEventTypesButton"},
        {"editPersonEventTypes:", "editPersonFactTypes:", "editFamilyEventTypes:"}, 1);
    addFunction("_DatabaseMaintenance_FailedDatesTitle", "_DatabaseMaintenance_FailedDatesDescription",
        "FailedDatesIcon", {"_DatabaseMaintenance_FailedDatesButton"}, {"openFailedDates:"}, 2);
    addFunction("_DatabaseMaintenance_DateFormatsTitle", "_DatabaseMaintenance_DateFormatsDescription",
        "DateFormatIcon", {"_DatabaseMaintenance_DateFormatsButton"}, {"openDateFormats:"}, 3);
    addFunction("_DatabaseMaintenance_NameFormatsTitle", "_DatabaseMaintenance_NameFormatsDescription",
        "NameFormatIcon", {"_DatabaseMaintenance_NameFormatsButton"}, {"openNameFormats:"}, 4);
    addFunction("_DatabaseMaintenance_EmptyEntriesTitle", "_DatabaseMaintenance_EmptyEntriesDescription",
        "EmptyEntriesIcon", {"_DatabaseMaintenance_EmptyEntriesButton"}, {"openEmptyEntries:"}, 5);
    addFunction("_DatabaseMaintenance_FamilyGenderSwitchTitle",
        "_DatabaseMaintenance_FamilyGenderSwitchDescription", "FamilySwitchIcon",
        {"_DatabaseMaintenance_FamilyGenderSwitchButton"}, {"openFamilyGenderSwitch:"}, 6);
    addFunction("_DatabaseMaintenance_DuplicateSearchTitle",
        "_DatabaseMaintenance_DuplicateSearchDescription", "DuplicateSearchIcon",
        {"_DatabaseMaintenance_DuplicateSearchButton"}, {"openDuplicateSearch:"}, 7);
    addFunction("_DatabaseMaintenance_OptimizeMediaTitle", "_DatabaseMaintenance_OptimizeMediaDescription",
        "OptimizeMediaIcon", {"_DatabaseMaintenance_OptimizeMediaButton"}, {"optimizeMedia:"}, 8);
    // The last tile's separator falls outside the content.
    if (QWidget *view = contentView()) {
        // Must follow the last addFunction, which places tiles by the current height. With nine
        // tiles of height h the view is 9h + 1 high and ends up at 9h - 2, which cuts 3 off the
        // bottom tile. The minimum height then keeps a layout from squeezing the column.
        view->resize(view->width(), view->height() - 3);
        view->setMinimumHeight(view->height());
    }
    // The duplicate search works once its sheet is there.
    if (QPushButton *duplicates = buttonForAction(QStringLiteral("openDuplicateSearch:")))
        duplicates->setEnabled(PersonDuplicateSearchSheetOpening::canOpen());
}

// Appends one tile at the bottom of the content view. Calls must come in display order, because
// the position follows from the height reached so far; index only names and numbers the tile.
// Entry i of buttonKeys is the label of the button that triggers entry i of actions.
void DatabaseMaintenancePane::addFunction(const char *titleKey, const char *descriptionKey,
    const char *imageName, const QStringList &buttonKeys, const QStringList &actions, int index)
{
    QWidget *view = contentView();
    if (!view)
        return;
    constexpr int tileHeight = DatabaseMantenancePaneFunctionBackgroundView::tileHeight;
    const int width = view->width();
    // Grows the view first, then puts the tile into the new strip at its bottom. From the starting
    // height of 1, the first tile lands at y = 1, the second at 1 + tileHeight, and so on without
    // gaps.
    view->resize(width, view->height() + tileHeight);
    auto *tile = new DatabaseMantenancePaneFunctionBackgroundView(
        QRect(0, view->height() - tileHeight, width, tileHeight), view);
    tile->setObjectName(QStringLiteral("DatabaseMaintenanceTile%1").arg(index));
    tile->setIndex(index);

    auto makeLabel = [tile](const QString &text, int pointSize, bool bold) {
        auto *label = new QLabel(text, tile);
        QFont font = label->font();
        font.setPointSize(pointSize);
        font.setBold(bold);
        label->setFont(font);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        return label;
    };
    QLabel *title = makeLabel(L(DatabaseMaintenanceKeys::TextTable, titleKey), 14, true);
    title->setObjectName(QStringLiteral("titleLabel"));
    QLabel *description = makeLabel(L(DatabaseMaintenanceKeys::TextTable, descriptionKey), 11, false);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    tile->setTitleLabel(title);
    tile->setDescriptionLabel(description);

    int x = 24;
    // Stops at the shorter list, so a label without an action, or the reverse, makes no button.
    for (qsizetype i = 0; i < buttonKeys.size() && i < actions.size(); ++i) {
        auto *button = new QPushButton(
            L(DatabaseMaintenanceKeys::TextTable, buttonKeys.at(i).toLatin1().constData()), tile);
        const QString action = actions.at(i);
        // buttonForAction finds the button by this name, so an action string should occur on one
        // button only.
        button->setObjectName(action);
        button->setGeometry(x, 102, 250, 32);
        // Shrinks or widens the button to fit its translated label. The next one starts 8 after
        // its real width: a first button 120 wide moves x from 24 to 152.
        button->adjustSize();
        button->move(x, 102);
        connect(button, &QPushButton::clicked, this, [this, action] { performAction(action); });
        x += button->width() + 8;
    }

    auto *icon = new QLabel(tile);
    icon->setObjectName(QStringLiteral("iconView"));
    icon->setAlignment(Qt::AlignCenter);
    const QImage image = BRDrawing_ImagesHelper::imageNamed(QLatin1String(imageName));
    // A missing image leaves the icon label empty; the tile is still complete and usable.
    if (!image.isNull())
        icon->setPixmap(
            QPixmap::fromImage(image.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    tile->setIconView(icon);
    tile->resize(width, tileHeight); // lays the parts out
    // Needed when the content view is already visible, since Qt does not show children added later
    // by itself.
    tile->show();
    // The content view owns the tiles. The list holds guarded pointers, which turn null when a
    // tile is deleted, so its readers test each entry.
    m_tiles.append(tile);
}

void DatabaseMaintenancePane::contentViewDidAddToSuperView()
{
    BaseFunctionPaneController::contentViewDidAddToSuperView();
    if (QWidget *view = contentView()) {
        // Takes the width of the viewport, not of the scroll area, so that a scroll bar does not
        // cover the tiles. The resize reaches resizeEvent of the content view, which stretches the
        // tiles.
        if (QScrollArea *scroll = scrollContainerView())
            view->resize(scroll->viewport()->width(), view->height());
    }
}

void DatabaseMaintenancePane::pathPaneContainerControllerDidFinishAddingPane()
{
    BaseFunctionPaneController::pathPaneContainerControllerDidFinishAddingPane();
    countPaneUsage();
}

QList<DatabaseMantenancePaneFunctionBackgroundView *> DatabaseMaintenancePane::tiles() const
{
    QList<DatabaseMantenancePaneFunctionBackgroundView *> result;
    for (const auto &tile : m_tiles) {
        if (tile)
            result.append(tile);
    }
    return result;
}

// Searches the tiles' children by object name and returns null for an unknown action, so callers
// must check the result.
QPushButton *DatabaseMaintenancePane::buttonForAction(const QString &action) const
{
    for (const auto &tile : m_tiles) {
        if (tile) {
            if (auto *button = tile->findChild<QPushButton *>(action))
                return button;
        }
    }
    return nullptr;
}

QWidget *DatabaseMaintenancePane::window() const
{
    return contentView() ? contentView()->window() : nullptr;
}

// Creates the sheet from its registered name. The class must be registered for BaseSheet with a
// context as its only constructor argument; for another name or signature, or without a window,
// the call does nothing and shows no message.
void DatabaseMaintenancePane::openPaneForPaneClass(const QString &className)
{
    QWidget *host = window();
    if (!host || !ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *>(className))
        return;
    BaseSheet *sheet =
        ClassRegistry::create<BaseSheet, ManagedObjectContext *>(className, managedObjectContext());
    if (!sheet)
        return;
    sheet->openAsSheetModalForWindow(host);
    // The open sheet holds itself.
    sheet->release();
}

// Tries the groups of actions in turn: dialogs that need only the context, type editors that also
// need an entity name, and two tools with their own set-up. An action that matches none of them
// ends without effect.
void DatabaseMaintenancePane::performAction(const QString &action)
{
    // The list of failed dates only reads; every other tool changes the database.
    if (action != QLatin1String("openFailedDates:") && isInReadOnlyMode()) {
        WindowDocument::showDatabaseIsReadOnlyAlert();
        return;
    }
    // The values are registry names, not types, so the compiler does not check them. After
    // renaming a dialog class, change its entry here too, or its button silently stops working.
    static const QHash<QString, QString> dialogs = {
        {QStringLiteral("openSearchAndReplace:"), QStringLiteral("DatabaseMaintenanceSearchAndReplace")},
        {QStringLiteral("openFailedDates:"), QStringLiteral("DatabaseMaintenanceFailedDates")},
        {QStringLiteral("openDateFormats:"), QStringLiteral("DatabaseMaintenanceDateFormats")},
        {QStringLiteral("openNameFormats:"), QStringLiteral("DatabaseMaintenanceNameFormats")},
        {QStringLiteral("openEmptyEntries:"), QStringLiteral("DatabaseMaintenanceEmptyEntries")},
        {QStringLiteral("openFamilyGenderSwitch:"), QStringLiteral("DatabaseMaintenanceFamilyGenderSwitch")},
    };
    if (const auto found = dialogs.constFind(action); found != dialogs.cend()) {
        openPaneForPaneClass(found.value());
        return;
    }
    static const QHash<QString, QString> typeEntities = {
        {QStringLiteral("editPersonEventTypes:"), QStringLiteral("ConclusionPersonEventType")},
        {QStringLiteral("editPersonFactTypes:"), QStringLiteral("ConclusionPersonFactType")},
        {QStringLiteral("editFamilyEventTypes:"), QStringLiteral("ConclusionFamilyEventType")},
    };
    QWidget *host = window();
    if (const auto found = typeEntities.constFind(action); found != typeEntities.cend()) {
        const QString name = QString::fromLatin1(conclusionTypesSheet);
        // The registry is asked for a different signature here, context plus string, which is why
        // these actions cannot go through openPaneForPaneClass.
        if (!host || !ClassRegistry::canCreate<BaseSheet, ManagedObjectContext *, QString>(name))
            return;
        BaseSheet *sheet = ClassRegistry::create<BaseSheet, ManagedObjectContext *, QString>(
            name, managedObjectContext(), found.value());
        if (sheet) {
            sheet->openAsSheetModalForWindow(host);
            sheet->release();
        }
        return;
    }
    if (action == QLatin1String("openDuplicateSearch:")) {
        // Shared ownership lets the search live on for as long as the sheet side keeps its copy,
        // after this method has returned.
        auto search = std::make_shared<PersonDuplicateSearch>(managedObjectContext());
        search->setIncludeEmptyMatches(false);
        PersonDuplicateSearchSheetOpening::open(search, host);
        return;
    }
    if (action == QLatin1String("optimizeMedia:")) {
        ManagedObjectContext *context = managedObjectContext();
        // The recompressor works from the path of the package, so a context without a package
        // controller opens no dialog.
        CoreDataPackageController *package = context ? context->coreDataPackageController() : nullptr;
        if (!host || !package)
            return;
        auto *dialog = new DatabaseMaintenanceOptimizeMedia(context, package->url());
        dialog->openAsSheetModalForWindow(host);
        dialog->release();
    }
}
