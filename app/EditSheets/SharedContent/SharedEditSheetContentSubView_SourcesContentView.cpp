/*
 * Lists the citations of the root object, one SourceRelation per row, and edits both the citation
 * and the source behind it. updateRows copies the container's relations into m_allSourceRelations
 * and watches them; the column methods turn each row's object back into a relation and read or
 * write through it. Buttons, menus and floating widgets change the model, not the cached list,
 * which is taken afresh from the container in updateRows. Page, notes and quality belong to the
 * citation, whereas title, labels, media and the private mark belong to the source and so show
 * wherever it is cited. After teardown container and context are null.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_SourcesContentView.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/DeleteQuestion.h"
#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/EditSheets/SharedContent/CitationWidgets.h"
#include "app/EditSheets/SharedContent/SourceRelationPasteboard.h"
#include "app/Lists/SelectLabelsWidget.h"

#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/Entities/SourceContainer.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char textTable[] = "SharedEditSheetContentSubViews";

QString text(const char *key)
{
    return L(textTable, key);
}

SourceRelation *relationOf(const QVariant &object)
{
    return kvcObjectAs<SourceRelation>(object);
}

// The cited source of a living citation.
Source *sourceOf(const QVariant &object)
{
    SourceRelation *relation = relationOf(object);
    // Null covers three cases: no citation in the variant, a citation already deleted, and one
    // without a source. The label and media columns then count as 0.
    return relation && relation->isAlive() ? relation->source() : nullptr;
}

} // namespace

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_SourcesContentView)

SharedEditSheetContentSubView_SourcesContentView::SharedEditSheetContentSubView_SourcesContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_objectForSources(contentView ? dynamic_cast<SourceContainer *>(contentView->rootObject()) : nullptr)
{
    // For a root object that is no SourceContainer the cast has left null; updateRows then lists
    // nothing and the methods that add sources return early.
    watchRootObject(m_objectForSources, {QStringLiteral("sourceRelations")});
    updateRows();
}

SharedEditSheetContentSubView_SourcesContentView::~SharedEditSheetContentSubView_SourcesContentView() =
    default;

void SharedEditSheetContentSubView_SourcesContentView::updateRows()
{
    reloadRowsAnnouncingCount([this] {
        // The rows and the objects to watch are exchanged inside the same callback, so the two
        // lists cannot drift apart.
        m_allSourceRelations = m_objectForSources && m_objectForSources->isAlive()
            ? m_objectForSources->sourceRelations()
            : QList<SourceRelation *>();
        // A QList of SourceRelation pointers does not convert to a QList of its base class
        // pointers, so the elements are copied one by one.
        QList<ManagedObject *> watched(m_allSourceRelations.cbegin(), m_allSourceRelations.cend());
        // The keys starting with "source." reach through the citation, so a title or label changed
        // at the source from another place is noticed here as well.
        watchRows(watched,
            {QStringLiteral("source.labelRelations"), QStringLiteral("source.media"),
                QStringLiteral("source.title"), QStringLiteral("source.isPrivate"), QStringLiteral("page"),
                QStringLiteral("notes"), QStringLiteral("localizedCertaintyDescription")});
    });
}

ManagedObjectContext *SharedEditSheetContentSubView_SourcesContentView::managedObjectContext() const
{
    // Gives null once teardown has cleared the container; the methods that add, paste or delete
    // sources take this as their signal to do nothing.
    return m_objectForSources ? m_objectForSources->managedObjectContext() : nullptr;
}

QVariant SharedEditSheetContentSubView_SourcesContentView::representedObjectForRow(qint64 row)
{
    // Rows outside the list give an invalid QVariant: with three citations, row 2 is the last
    // valid one and row 3 is empty.
    return row >= 0 && row < m_allSourceRelations.size() ? kvcVariant(m_allSourceRelations.at(row))
                                                         : QVariant();
}

const QList<EditSheetListColumn> &SharedEditSheetContentSubView_SourcesContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    // Built once and shared by all instances, so the lambdas capture nothing and work from the
    // object passed in. The position in this list is the column number used by valueForRow,
    // setValueOfRow and the configure methods: labels 0, media 1, title 2, page 3, notes 4,
    // quality 5. Moving an entry means changing those too. The four text shares add up to 1 (0.5,
    // 0.15, 0.15 and 0.2), with the title's share reduced for the fixed image columns.
    static const QList<EditSheetListColumn> columns = {
        Column::imageColumn("labels", "LabelTableHeader",
            [](const QVariant &object) -> QVariant {
                Source *source = sourceOf(object);
                return source ? qlonglong(source->assignedLabels().size()) : 0;
            }),
        Column::imageColumn("media", "HasMediaTableHeader",
            [](const QVariant &object) -> QVariant {
                Source *source = sourceOf(object);
                return source && source->hasMedia() ? 1 : 0;
            }),
        {.key = "title",
            .titleTable = textTable,
            .titleKey = "_SharedEditSheetContentSubView_SourcesContentView_SourceTitleHeader",
            .width = Column::shareLessFixedColumns(0.5f),
            .cell = Cell::TextField},
        {.key = "page",
            .titleTable = "CoreCommon",
            .titleKey = "_Common_Page",
            .width = Column::share(0.15f),
            .cell = Cell::TextField},
        {.key = "notes",
            .titleTable = textTable,
            .titleKey = "_SharedEditSheetContentSubView_SourcesContentView_CitationNotesHeader",
            .width = Column::share(0.15f),
            .cell = Cell::Label,
            .sortValue = [](const QVariant &object) -> QVariant {
                SourceRelation *relation = relationOf(object);
                // Sorts by a number instead of the localized count in the cell; as text, "10"
                // would come before "9".
                return relation ? qlonglong(relation->notes().size()) : 0;
            }},
        {.key = "quality",
            .titleTable = textTable,
            .titleKey = "_SharedEditSheetContentSubView_SourcesContentView_CitationQualityHeader",
            .width = Column::share(0.2f),
            .cell = Cell::Label,
            .sortValue = [](const QVariant &object) -> QVariant {
                SourceRelation *relation = relationOf(object);
                // The certainty is shown as localized text, whose alphabetical order would differ
                // from language to language, so a value made for sorting is used.
                return relation ? relation->valueToSortByCertainty() : 0;
            }},
    };
    return columns;
}

void SharedEditSheetContentSubView_SourcesContentView::layoutContentViews()
{
    // The base layout runs first and the header is looked up anew after it. When the header row or
    // the title header is absent, no tooltip is set.
    BaseEditSheetListContentSubView::layoutContentViews();
    // The title is the source's own: renaming it here renames it wherever the source is cited.
    if (BaseEditSheetListHeaderViewRowView *headers = headerRowView())
        if (BaseEditSheetListHeaderView *titleHeader = headers->headerViews().value(columnOfKey("title")))
            titleHeader->setToolTip(
                text("_SharedEditSheetContentSubView_SourcesContentView_SourceTitleToolTip"));
}

void SharedEditSheetContentSubView_SourcesContentView::configureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    BaseEditSheetListContentSubView::configureControl(control, object, column);
    // Column 0 has to stay an image column, because the cast result is used directly. The action
    // is given by name, so a renamed selectLabels has to be changed here by hand.
    if (column == 0) {
        auto *image = qobject_cast<EditSheetListImageControl *>(control);
        image->setTarget(this);
        image->setAction("selectLabels");
    } else if (column == 4 || column == 5) {
        configureCitationCell(control, column == 4 ? CitationCell::Notes : CitationCell::Quality);
    }
}

void SharedEditSheetContentSubView_SourcesContentView::reconfigureControl(
    BaseEditSheetListControl *control, const QVariant &object, qint64 column)
{
    BaseEditSheetListContentSubView::reconfigureControl(control, object, column);
    // Unlike the first configuration, this also passes the object, so that the notes or quality
    // cell can be brought in line with the citation its row now shows.
    if (column == 4 || column == 5)
        reconfigureCitationCell(control, object, column == 4 ? CitationCell::Notes : CitationCell::Quality);
}

QVariant SharedEditSheetContentSubView_SourcesContentView::valueForRow(const QVariant &object, qint64 column)
{
    SourceRelation *relation = relationOf(object);
    // A row can outlive its citation for a moment; a deleted one gives empty cells instead of
    // being read.
    if (!relation || !relation->isAlive())
        return QVariant();
    Source *source = relation->source();
    // Turns a null image into an invalid QVariant, so that "no image" is the same as "no value"
    // for the cell.
    auto image = [](const QImage &image) {
        return image.isNull() ? QVariant() : QVariant(image);
    };
    switch (column) {
    case 0:
        return source ? image(ListDisplayKeys::labelImage(source)) : QVariant();
    case 1:
        return source ? image(ListDisplayKeys::hasMediaIcon(source)) : QVariant();
    case 2:
        // A citation without a source still gives a string, an empty one, since this is a text
        // column.
        return source ? source->title() : QString();
    case 3:
        return relation->page();
    case 4:
        return relation->localizedNotesCountString();
    case 5:
        return relation->localizedCertaintyDescription();
    default:
        return QVariant();
    }
}

void SharedEditSheetContentSubView_SourcesContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    SourceRelation *relation = relationOf(object);
    // Read-only mode is enforced here as well, not only by the absence of buttons.
    if (!relation || !relation->isAlive() || isReadOnly())
        return;
    // Only page and title can be written; values for other columns fall through. Comparing first
    // means that leaving a field unchanged, say page "12" with "12" still in it, sets nothing and
    // causes no change notice.
    if (column == 3 && relation->page() != value.toString())
        relation->setPage(value.toString());
    else if (column == 2)
        if (Source *source = relation->source(); source && source->title() != value.toString())
            source->setTitle(value.toString());
}

void SharedEditSheetContentSubView_SourcesContentView::rowHasBeenDoubleClicked(const QVariant &object)
{
    // The variant may hold no citation; editSource tests for null and for a deleted one.
    editSource(relationOf(object));
}

QMenu *SharedEditSheetContentSubView_SourcesContentView::menuForAddSourcePopUpButton(
    bool titleOnly, bool includingTitleItem, QWidget *parent)
{
    // The menu belongs to the given parent unless the caller arranges otherwise, as
    // placeholderTextHasBeenClicked does with WA_DeleteOnClose.
    auto *menu = new QMenu(parent);
    // A disabled entry serves as the heading; with titleOnly the menu ends after it.
    if (includingTitleItem)
        menu->addAction(text("_AddNewSourcesPopUpMenu"))->setEnabled(false);
    if (titleOnly)
        return menu;
    const bool readOnly = isReadOnly();
    ManagedObjectContext *context = managedObjectContext();
    QPointer<SharedEditSheetContentSubView_SourcesContentView> self(this);
    if (!readOnly)
        menu->addAction(text("_AddNewSourceMenuItem"), this, [self] {
            if (self)
                self->addNewSource();
        });
    // Choosing an existing source makes sense only when the context holds at least one.
    if (context && context->sourceCountInContext() != 0)
        menu->addAction(text("_AddExistingSourceMenuItem"), this, [self] {
            if (self)
                self->addExistingSource(
                    self->m_addSourceButton ? static_cast<QWidget *>(self->m_addSourceButton) : self.data());
        });
    // Pasting is offered only while the clipboard holds a citation that can be pasted into this
    // context, so the entry depends on the moment the menu is built.
    if (!readOnly && context
        && SourceRelationPasteboard::canPasteSourceRelationFromPasteboard(
            QGuiApplication::clipboard(), context)) {
        menu->addSeparator();
        menu->addAction(text("_PasteSourceRelationMenuItem"), this, [self] {
            if (self)
                self->pasteSourceRelation();
        });
    }
    return menu;
}

void SharedEditSheetContentSubView_SourcesContentView::buildButtons()
{
    BaseEditSheetListContentSubView::buildButtons();
    if (isReadOnly())
        return;
    m_addSourceButton = standardPopUpButton();
    m_addSourceButton->setText(text("_AddNewSourcesPopUpMenu"));
    QMenu *menu = m_addSourceButton->menu();
    // Filled each time it opens, so it always offers what can be done now (a citation just copied).
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        // The actions remain the property of current, because adding them to another menu does not
        // transfer them. As a child of menu, current lives on after this function; deleting it
        // here would take the entries out again.
        QMenu *current = menuForAddSourcePopUpButton(false, false, menu);
        for (QAction *action : current->actions())
            menu->addAction(action);
    });
    addButton(m_addSourceButton);
}

void SharedEditSheetContentSubView_SourcesContentView::placeholderTextHasBeenClicked()
{
    if (isReadOnly())
        return;
    QMenu *menu = menuForAddSourcePopUpButton(false, false, this);
    // popup returns at once while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void SharedEditSheetContentSubView_SourcesContentView::addNewSource()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context || !m_objectForSources || !m_objectForSources->isAlive())
        return;
    // The source side makes the link to the container. The cached rows are not touched here;
    // updateRows reads the new citation from the container.
    if (Source *source = context->createNewSource())
        source->addObjectToSource(m_objectForSources);
}

void SharedEditSheetContentSubView_SourcesContentView::addExistingSource(QWidget *attachTo)
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return;
    BaseFloatingWidget *widget = makeSourceSelectionWidget(context);
    if (!widget)
        return;
    // The target is set before the widget is shown; the chosen sources arrive later in
    // sourceSelectionWidgetDidCommit.
    widget->setCommitTargetAndAction(
        this, &SharedEditSheetContentSubView_SourcesContentView::sourceSelectionWidgetDidCommit);
    m_openWidget = widget;
    widget->showAttachedToView(attachTo ? attachTo : this, QSizeF(), BaseFloatingWidget::MinYEdge);
}

void SharedEditSheetContentSubView_SourcesContentView::sourceSelectionWidgetDidCommit(
    BaseFloatingWidget *widget)
{
    // The root object may have been deleted, or the view torn down, between opening the widget and
    // committing it.
    if (!widget || !m_objectForSources || !m_objectForSources->isAlive())
        return;
    // The selection is read by key, so this method needs only the BaseFloatingWidget type and not
    // the concrete widget. Sources deleted since they were selected are passed over.
    for (const QVariant &entry : widget->valueForKey(QStringLiteral("selectedSources")).toList())
        if (auto *source = kvcObjectAs<Source>(entry); source && source->isAlive())
            source->addObjectToSource(m_objectForSources);
}

void SharedEditSheetContentSubView_SourcesContentView::editSource(SourceRelation *relation)
{
    // Opens the cited source for editing, not the citation itself.
    if (relation && relation->isAlive())
        requestEditOfObject(relation->source());
}

void SharedEditSheetContentSubView_SourcesContentView::removeSourceRelation(SourceRelation *relation)
{
    // Takes away only the link between object and source, without the question that removeSource
    // asks; the source itself is not passed for removal.
    if (relation && relation->isAlive() && relation->managedObjectContext())
        relation->managedObjectContext()->removeSourceRelation(relation);
}

void SharedEditSheetContentSubView_SourcesContentView::removeSource(SourceRelation *relation)
{
    Source *source = relation && relation->isAlive() ? relation->source() : nullptr;
    ManagedObjectContext *context = managedObjectContext();
    if (!source || !context)
        return;
    // The source is held by its context: a question left open past the source's deletion does nothing.
    const QString id = context->idForObject(source);
    // The context can be destroyed as well while the question is open. The callback therefore
    // keeps only a guarded pointer and the id, and looks the source up again when the answer
    // comes.
    QPointer<ManagedObjectContext> guardedContext(context);
    m_openQuestion = askBeforeDeleting(window(), text("_DeleteSourceAlertMessage").arg(source->title()),
        QString::fromLatin1(ApplicationKeys::SuppressDeleteSourceAlertKey), [guardedContext, id] {
            if (!guardedContext)
                return;
            if (auto *doomed = dynamic_cast<Source *>(guardedContext->objectForID(id));
                doomed && doomed->isAlive())
                guardedContext->removeSource(doomed);
        });
}

void SharedEditSheetContentSubView_SourcesContentView::copySourceRelation(SourceRelation *relation)
{
    if (relation && relation->isAlive())
        SourceRelationPasteboard::copySourceRelationToPasteboard(relation);
}

void SharedEditSheetContentSubView_SourcesContentView::pasteSourceRelation()
{
    ManagedObjectContext *context = managedObjectContext();
    // Checked again although the menu was built under the same conditions, since time passes
    // between opening the menu and choosing the entry.
    if (!context || !m_objectForSources || isReadOnly())
        return;
    SourceRelationPasteboard::createNewSourceRelationFromPasteboard(
        QGuiApplication::clipboard(), context, nullptr, m_objectForSources);
}

QList<QWidget *> SharedEditSheetContentSubView_SourcesContentView::buttonsForRow(const QVariant &object)
{
    return {optionsButtonForRow(object)};
}

QMenu *SharedEditSheetContentSubView_SourcesContentView::menuForImagePopUpButton(ImagePopUpButton *button)
{
    auto *menu = new QMenu(button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The row's citation travels in the button's user data. Without one the menu comes back empty,
    // not null, so the caller can treat it like any other.
    SourceRelation *relation = relationOf(button->userData());
    if (!relation)
        return menu;
    QPointer<SharedEditSheetContentSubView_SourcesContentView> self(this);
    // Wraps one of this class's methods together with the citation into a menu action. The lambda
    // guards only the view; whether the citation is still alive is tested by the methods
    // themselves, and a method newly used here has to do the same.
    auto act = [self, relation](
                   void (SharedEditSheetContentSubView_SourcesContentView::*method)(SourceRelation *)) {
        return [self, relation, method] {
            if (self)
                (self.data()->*method)(relation);
        };
    };
    menu->addAction(
        text("_EditSourceButton"), this, act(&SharedEditSheetContentSubView_SourcesContentView::editSource));
    // In read-only mode the menu ends after the edit entry.
    if (isReadOnly())
        return menu;
    menu->addSeparator();
    menu->addAction(text("_RemoveSourceButton"), this,
        act(&SharedEditSheetContentSubView_SourcesContentView::removeSource));
    menu->addAction(text("_RemoveSourceRelationButton"), this,
        act(&SharedEditSheetContentSubView_SourcesContentView::removeSourceRelation));
    menu->addSeparator();
    menu->addAction(text("_CopySourceRelationButton"), this,
        act(&SharedEditSheetContentSubView_SourcesContentView::copySourceRelation));
    return menu;
}

void SharedEditSheetContentSubView_SourcesContentView::selectLabels(BaseEditSheetListControl *control)
{
    SourceRelation *relation = control ? relationOf(control->rowView()->representedObject()) : nullptr;
    Source *source = relation && relation->isAlive() ? relation->source() : nullptr;
    // Labels belong to the source, so a citation without one has nothing to edit here.
    if (isReadOnly() || !source)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    auto *widget = new SelectLabelsWidget(
        source->assignedLabels(), source->isPrivate(), managedObjectContext(), window());
    // The widget carries the citation, and both callbacks find the source through it each time
    // they are called. If the citation has been deleted while the widget is open, they get null
    // and write nothing.
    widget->setUserData(kvcVariant(relation));
    auto sourceOf = [](SelectLabelsWidget *from) -> Source * {
        auto *cited = kvcObjectAs<SourceRelation>(from->userData());
        return cited && cited->isAlive() ? cited->source() : nullptr;
    };
    widget->setChangesTarget(this);
    // The set holds the complete selection and replaces the source's labels, so a label missing
    // from it is taken off. QSet has no defined order, so the resulting list has none either.
    widget->setChangesAction([sourceOf](const QSet<Label *> &labels, SelectLabelsWidget *from) {
        if (Source *target = sourceOf(from))
            target->setAssignedLabels(QList<Label *>(labels.cbegin(), labels.cend()));
    });
    widget->setIsPrivateChangesTarget(this);
    // The private mark is set on the source, not on this citation alone.
    widget->setIsPrivateChangesAction([sourceOf](bool isPrivate, SelectLabelsWidget *from) {
        if (Source *target = sourceOf(from))
            target->setIsPrivate(isPrivate);
    });
    m_openWidget = showWidgetAtControl(widget, control);
}

void SharedEditSheetContentSubView_SourcesContentView::openSourceRelationNotesWidget(
    BaseEditSheetListControl *control)
{
    SourceRelation *relation = control ? relationOf(control->rowView()->representedObject()) : nullptr;
    // The cell can be clicked in read-only mode too, so the check is made here, before any open
    // widget is closed.
    if (isReadOnly() || !relation || !relation->isAlive())
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    m_openWidget = showWidgetAtControl(new NotesWidget(relation), control);
}

void SharedEditSheetContentSubView_SourcesContentView::openSourceQualitySettingsWidget(
    BaseEditSheetListControl *control)
{
    SourceRelation *relation = control ? relationOf(control->rowView()->representedObject()) : nullptr;
    if (isReadOnly() || !relation || !relation->isAlive())
        return;
    // The widget currently on top is closed before the new one is built, so the two do not stack;
    // m_openWidget then refers to the new one.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    m_openWidget = showWidgetAtControl(new SourceRelationCertaintySettingsWidget(relation), control);
}

QString SharedEditSheetContentSubView_SourcesContentView::title() const
{
    return text("_SharedEditSheetContentSubView_SourcesContentView_Title");
}

QString SharedEditSheetContentSubView_SourcesContentView::countDisplayString() const
{
    // Counts in the container, not in m_allSourceRelations, so the number is right even before the
    // rows have been reloaded; a missing or deleted container counts as 0.
    const qint64 count = m_objectForSources && m_objectForSources->isAlive()
        ? m_objectForSources->sourceRelations().size()
        : 0;
    return countString(count);
}

QString SharedEditSheetContentSubView_SourcesContentView::placeholderStringForEmptyList()
{
    return text("_NoSourcesFound");
}

void SharedEditSheetContentSubView_SourcesContentView::teardown()
{
    // Cleared before the base class is torn down, so anything that asks for rows or for the
    // context in the meantime gets an empty list and null.
    m_objectForSources = nullptr;
    m_allSourceRelations.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
