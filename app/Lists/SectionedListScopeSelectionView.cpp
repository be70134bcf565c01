/*
 * Shows the scope that narrows a list and lets the user change it through a pop-up menu. The
 * controller holds the choice that counts: selectScope() hands a new one to it and stores it in
 * the preferences, and the controller's scopeChanged signal then brings it back to the label. The
 * constructor reads the stored choice once. The scopes editor is made by name through the class
 * registry, so the bar works without one. After teardown() the pointers to controller and
 * preferences are null, and choosing or editing does nothing.
 */
#include "app/Lists/SectionedListScopeSelectionView.h"

#include "app/Lists/ListsPreferenceKeys.h"
#include "app/Lists/Scopes/ScopeMenus.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"
#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Used both to ask whether an editor exists and to make it; the template arguments in
// canEditScopes() and editScopes() have to stay the same, or the answer would be about another
// constructor.
const char editSheetClassName[] = "ScopesEditSheet";

QString scopesText(const char *key)
{
    return L("CoreScopes", key);
}

// The scopes by name, as the menu and the first choice see them.
QList<Scope *> scopesSortedByName(const SectionedListController *controller)
{
    // Without a controller the list is empty, so callers need no check of their own.
    QList<Scope *> scopes = controller ? controller->availableScopes() : QList<Scope *>();
    ScopeMenus::sortByName(scopes);
    return scopes;
}

} // namespace

// The order matters: the signals are connected first, then the first scope is set, then the label
// is made. The label misses what was announced before it existed, so the end of the constructor
// reads the scope again and updates the name.
SectionedListScopeSelectionView::SectionedListScopeSelectionView(
    KeyValueCoding *objectForHandlingPreferences, SectionedListController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_preferences(objectForHandlingPreferences)
{
    setObjectName(QStringLiteral("SectionedListScopeSelectionView"));
    if (m_controller) {
        m_scopeConnection = connect(m_controller, &SectionedListController::scopeChanged, this,
            &SectionedListScopeSelectionView::controllerScopeChanged);
        if (ManagedObjectContext *context = m_controller->managedObjectContext())
            m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
                &SectionedListScopeSelectionView::contextChanged);

        // The first scope: what was stored decides; nothing stored means the first by name. Nothing
        // is written back, so a list keeps following the first scope until the user chooses.
        const QVariant stored = m_preferences ? m_preferences->valueForKey(
                                    QLatin1String(ListsKeys::scopesScopeUniqueIDSelectionKeyForPreferences))
                                              : QVariant();
        Scope *first = nullptr;
        // Three cases: nil or an empty string takes the first scope by name, the stored no-scope
        // value leaves null, and any other text is looked up as an identifier. A lookup that finds
        // nothing does not fall back to the first by name.
        if (kvcIsNil(stored) || stored.toString().isEmpty()) {
            const QList<Scope *> scopes = scopesSortedByName(m_controller);
            first = scopes.isEmpty() ? nullptr : scopes.first();
        } else if (stored.toString() != QLatin1String(ListsKeys::scopesNoScopeSelectedValueForPreferences)) {
            first = m_controller->scopeForUniqueID(stored.toString());
        }
        // Goes straight to the controller because selectScope() would also write the preference.
        m_controller->setScope(first);
    }
    m_popUpIcon = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SectionedListScopePopUpIcon"));
    m_scopeIcon = BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SectionedListScopeIcon"));
    m_scopesFont = BRDrawing_FontsHelper::defaultPlattformFontOfSize(14);

    m_textField = new QLabel(this);
    m_textField->setObjectName(QStringLiteral("scopeName"));
    m_textField->setFont(m_scopesFont);
    m_textField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Clicks on the name pass through the label to this widget, whose mousePressEvent() opens the
    // menu.
    m_textField->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSelectedScope(m_controller ? m_controller->scope() : nullptr);
    updateScopeName();
}

SectionedListScopeSelectionView::~SectionedListScopeSelectionView()
{
    teardown();
}

// May run twice, once by an explicit call and again from the destructor: closing is guarded by the
// menu pointer, and disconnecting a connection that is already gone does nothing.
void SectionedListScopeSelectionView::teardown()
{
    if (m_menu)
        m_menu->close();
    disconnect(m_scopeConnection);
    disconnect(m_contextConnection);
    m_selectedScope = nullptr;
    m_controller = nullptr;
    m_preferences = nullptr;
}

Scope *SectionedListScopeSelectionView::selectedScope() const
{
    // A held scope that is no longer alive counts as none, so callers test only for null.
    return m_selectedScope && m_selectedScope->isAlive() ? m_selectedScope : nullptr;
}

void SectionedListScopeSelectionView::setSelectedScope(Scope *scope)
{
    // Stores the pointer and nothing else; neither controller nor label changes, so
    // updateScopeName() has to follow when the bar should show it.
    m_selectedScope = scope;
}

bool SectionedListScopeSelectionView::canEditScopes()
{
    return ClassRegistry::canCreate<BaseSheet, QString, ManagedObjectContext *>(
        QLatin1String(editSheetClassName));
}

// Also serves choices made in this bar, since selectScope() leaves the label to this handler.
void SectionedListScopeSelectionView::controllerScopeChanged()
{
    setSelectedScope(m_controller ? m_controller->scope() : nullptr);
    updateScopeName();
}

void SectionedListScopeSelectionView::contextChanged(const ObjectsChange &change)
{
    // The name follows renames at once; a deleted scope leaves the bar through the controller.
    Scope *scope = selectedScope();
    if (scope && change.changedKey(scope, QStringLiteral("scopeName")))
        updateScopeName();
}

// Text, text colour and icon strength change together: full for a scope, half for none. The layout
// call then sets the text once more, cut to the width there is.
void SectionedListScopeSelectionView::updateScopeName()
{
    if (!m_textField) // the first choice is announced before the field exists
        return;
    QPalette palette = m_textField->palette();
    if (Scope *scope = selectedScope()) {
        m_textField->setText(scope->scopeNameToDisplay());
        palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.4, 0.4, 0.4, 1.0));
        m_scopeIconFraction = 1.0;
    } else {
        m_textField->setText(scopesText("_Scopes_ScopeSelectionMenu_NoScope"));
        palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.4, 0.4, 0.4, 0.5));
        m_scopeIconFraction = 0.5;
    }
    m_textField->setPalette(palette);
    layoutScopeSelectionViewSubViews();
    update();
}

void SectionedListScopeSelectionView::layoutScopeSelectionViewSubViews()
{
    if (!m_textField)
        return;
    const int W = width(), H = height();
    const int bw = border().width(), sw = spacing().width();
    const QFontMetrics metrics(m_scopesFont);
    const int h = metrics.height();
    const int x = bw + scopeIconSize().width() + sw;
    // At a width of 200 the name starts at 2 + 21 + 4 = 27 and gets 200 - 16 - 2 - 4 - 21 - 4 =
    // 153, so it ends at 180; the pop-up icon is painted from 182. In a very narrow bar the width
    // stops at 0.
    const int w = std::max(0, W - popUpIconSize().width() - bw - sw - scopeIconSize().width() - sw);
    m_textField->setGeometry(x, int(std::floor((H - h) / 2.0)), w, h);
    // The name is cut at its tail when the bar is narrow.
    const QString name = selectedScope() ? selectedScope()->scopeNameToDisplay()
                                         : scopesText("_Scopes_ScopeSelectionMenu_NoScope");
    // Cuts the full name read from the scope, not the label's present text, which may already be
    // cut and could not grow back when the bar widens.
    m_textField->setText(metrics.elidedText(name, Qt::ElideRight, w));
}

void SectionedListScopeSelectionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int W = width(), H = height();
    const int bw = border().width();
    if (!m_scopeIcon.isNull()) {
        const QRectF box(bw, std::floor((H - scopeIconSize().height()) / 2.0), scopeIconSize().width(),
            scopeIconSize().height());
        BRDrawing_ImagesHelper::drawPlattformImage(&painter, m_scopeIcon,
            BRDrawing_GeometryHelper::fittedRectInBounds(
                box, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_scopeIcon)),
            BRDrawing_ImagesHelper::CompositeSourceOver, m_scopeIconFraction);
    }
    if (!m_popUpIcon.isNull()) {
        const QRectF box(W - bw - popUpIconSize().width(), (H - popUpIconSize().height()) / 2.0,
            popUpIconSize().width(), popUpIconSize().height());
        BRDrawing_ImagesHelper::drawPlattformImage(&painter, m_popUpIcon,
            BRDrawing_GeometryHelper::fittedRectInBounds(
                box, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_popUpIcon)),
            BRDrawing_ImagesHelper::CompositeSourceOver, 1.0);
    }
}

void SectionedListScopeSelectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutScopeSelectionViewSubViews();
}

// Builds a new menu on each call, owned by this widget. It lives as long as the bar unless the
// caller arranges for it to go earlier, as mousePressEvent() does.
QMenu *SectionedListScopeSelectionView::menuForScopesReturnActiveScopeMenuItemPointer(QAction **active)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("scopesMenu"));
    menu->setFont(m_scopesFont);
    menu->setMinimumWidth(width());
    ScopeMenus::Actions actions;
    // By identifier: the scope may be deleted while the menu is open.
    actions.choose = [this](const QString &uniqueID) {
        // The bar may have been torn down while the menu was open.
        if (!m_controller)
            return;
        // An empty identifier is the entry for no scope; an identifier that no longer resolves
        // leaves the choice as it is.
        if (uniqueID.isEmpty())
            selectScope(nullptr);
        else if (Scope *chosen = m_controller->scopeForUniqueID(uniqueID))
            selectScope(chosen);
    };
    if (m_showEditScopesMenuEntry && canEditScopes())
        actions.editScopes = [this] {
            editScopes();
        };
    QAction *checked = ScopeMenus::fillMenu(
        menu, scopesSortedByName(m_controller), m_controller ? m_controller->scope() : nullptr, actions);
    if (active)
        *active = checked;
    return menu;
}

void SectionedListScopeSelectionView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_menu)
        m_menu->close();
    QAction *active = nullptr;
    m_menu = menuForScopesReturnActiveScopeMenuItemPointer(&active);
    // The menu deletes itself on closing, and the QPointer then turns null, so scopesMenu()
    // reports none.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const QRect field = m_textField->geometry();
    // Centres the menu on the name. A menu 200 wide over a field at 27 that is 153 wide starts at
    // 27 + (153 - 200) / 2 = 4, as the division drops the half.
    const QPoint at(field.x() + (field.width() - m_menu->sizeHint().width()) / 2, field.y());
    // Given an action, popup() puts that entry at the point, so the current choice opens over the
    // name. It returns at once; the choice arrives later through the actions.
    m_menu->popup(mapToGlobal(at), active);
}

// Left empty so that the release counts as handled here and doesn't travel on to the parent
// widget.
void SectionedListScopeSelectionView::mouseReleaseEvent(QMouseEvent *) { }

void SectionedListScopeSelectionView::selectScope(Scope *scope)
{
    if (!m_controller)
        return;
    m_controller->setScope(scope);
    // No scope is stored as a value of its own and not as an empty string, which the constructor
    // would read as nothing stored and answer with the first scope by name.
    if (m_preferences)
        m_preferences->setValueForKey(scope
                ? scope->uniqueID()
                : QString::fromLatin1(ListsKeys::scopesNoScopeSelectedValueForPreferences),
            QLatin1String(ListsKeys::scopesScopeUniqueIDSelectionKeyForPreferences));
}

void SectionedListScopeSelectionView::editScopes()
{
    if (!m_controller || !m_controller->managedObjectContext())
        return;
    BaseSheet *sheet = ClassRegistry::create<BaseSheet, QString, ManagedObjectContext *>(
        QLatin1String(editSheetClassName), m_controller->entityName(), m_controller->managedObjectContext());
    if (!sheet)
        return;
    // The callback runs when the sheet ends, by which time the bar or the sheet may be deleted;
    // the QPointers let it notice that and stop.
    QPointer<SectionedListScopeSelectionView> self(this);
    QPointer<BaseSheet> guardedSheet(sheet);
    sheet->openAsSheetModalForWindow(window(), [self, guardedSheet](int) {
        if (!self || !guardedSheet || !self->m_controller)
            return;
        const QString added = guardedSheet->property("addedScope").toString();
        if (added.isEmpty())
            return;
        // Goes through selectScope() so that a newly added scope is stored as well as shown.
        if (Scope *scope = self->m_controller->scopeForUniqueID(added))
            self->selectScope(scope);
    });
    sheet->release();
}

// The scoped list tabs make their bar by this name.
KW_REGISTER_CLASS_NAMED("SectionedListScopeSelectionView", SectionedListScopeSelectionView, QWidget,
    KeyValueCoding *, SectionedListController *)
