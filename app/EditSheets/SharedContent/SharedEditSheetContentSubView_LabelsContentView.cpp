/*
 * Shows the labels of the root object's context as checkbox rows and writes each tick straight to
 * the root object, with one last row for its private flag. A row is identified by a variant that
 * either wraps a Label pointer or holds a marker string, so the methods that read, sort and write
 * a row test for the marker first. The sorted m_allLabels is the shared state: it supplies the
 * rows and their sort keys, and updateRows rebuilds it at construction and whenever contextChanged
 * sees a label come or go. Ticks are not cached here but read from the root object each time.
 */
#include "app/EditSheets/SharedContent/SharedEditSheetContentSubView_LabelsContentView.h"

#include "app/EditSheets/BaseEditSheetListControl.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QPushButton>

#include <algorithm>
#include <limits>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(SharedEditSheetContentSubView_LabelsContentView)

namespace {
QString text(const char *key)
{
    return L("SharedEditSheetContentSubViews", key);
}
} // namespace

// A root that is not a BaseObject leaves m_objectForLabels null; no context is then connected and
// the list holds just the private row. updateRows must come after the member is set, because it
// takes the context from it.
SharedEditSheetContentSubView_LabelsContentView::SharedEditSheetContentSubView_LabelsContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView)
    : SharedEditSheetObjectListContentSubView(sheet, contentView)
    , m_objectForLabels(contentView ? dynamic_cast<BaseObject *>(contentView->rootObject()) : nullptr)
{
    if (ManagedObjectContext *context =
            m_objectForLabels ? m_objectForLabels->managedObjectContext() : nullptr)
        m_contextConnection = connect(context, &ManagedObjectContext::objectsDidChange, this,
            &SharedEditSheetContentSubView_LabelsContentView::contextChanged);
    // These two keys belong to the root, not to a label: they feed the checkbox column, which the
    // row watch on titles and icons does not cover.
    watchRootObject(m_objectForLabels, {QStringLiteral("labelRelations"), QStringLiteral("isPrivate")});
    updateRows();
}

SharedEditSheetContentSubView_LabelsContentView::~SharedEditSheetContentSubView_LabelsContentView() = default;

QString SharedEditSheetContentSubView_LabelsContentView::title() const
{
    return text("_SharedEditSheetContentSubView_LabelsContentView_Title");
}

// Checks the stored type before the text, so a value that merely converts to the marker string
// does not count as the private row.
bool SharedEditSheetContentSubView_LabelsContentView::isPrivateRow(const QVariant &object)
{
    return object.userType() == QMetaType::QString
        && object.toString() == QLatin1String(LabelsContentViewKeys::PrivateRowMarker);
}

void SharedEditSheetContentSubView_LabelsContentView::contextChanged(const ObjectsChange &change)
{
    // A label made or deleted anywhere; renames and icons come through the row watch.
    if (change.invalidatedAll) {
        updateRows();
        return;
    }
    // One label in either set is enough. Returning at the first hit means that a change with 20
    // new labels causes one reload, not 20.
    for (const QSet<ManagedObject *> *objects : {&change.inserted, &change.deleted})
        for (ManagedObject *object : *objects)
            if (dynamic_cast<Label *>(object)) {
                updateRows();
                return;
            }
}

void SharedEditSheetContentSubView_LabelsContentView::updateRows()
{
    reloadRowsAnnouncingCount([this] {
        // Without a living root the label list becomes empty, yet numberOfRows still reports 1 for
        // the private row.
        ManagedObjectContext *context = m_objectForLabels && m_objectForLabels->isAlive()
            ? m_objectForLabels->managedObjectContext()
            : nullptr;
        m_allLabels = context ? context->allLabelsInContext() : QList<Label *>();
        // Must run before the sort, whose comparison calls title() on every pointer left in the
        // list.
        m_allLabels.removeIf([](Label *label) { return !label || !label->isAlive(); });
        std::stable_sort(m_allLabels.begin(), m_allLabels.end(),
            [](Label *a, Label *b) { return a->title().localeAwareCompare(b->title()) < 0; });
        // The watch is set anew with each refill, so that it follows the labels now listed.
        watchRows(QList<ManagedObject *>(m_allLabels.cbegin(), m_allLabels.cend()),
            {QStringLiteral("title"), QStringLiteral("icon")});
    });
}

QVariant SharedEditSheetContentSubView_LabelsContentView::representedObjectForRow(qint64 row)
{
    // With three labels, rows 0 to 2 are labels and row 3 is the private row. Any other index
    // outside the list gives the marker too, never an invalid variant.
    if (row >= 0 && row < m_allLabels.size())
        return kvcVariant(m_allLabels.at(row));
    return QString::fromLatin1(LabelsContentViewKeys::PrivateRowMarker);
}

const QList<EditSheetListColumn> &SharedEditSheetContentSubView_LabelsContentView::listColumns() const
{
    using Column = EditSheetListColumn;
    using Cell = EditSheetListColumn::Cell;
    static const QList<EditSheetListColumn> columns = {
        {.key = "assigned", .width = Column::fixed(32), .cell = Cell::Checkbox},
        {.key = "label", .width = Column::shareLessFixedColumns(1.0f), .cell = Cell::Label},
    };
    return columns;
}

QVariant SharedEditSheetContentSubView_LabelsContentView::valueForRow(const QVariant &object, qint64 column)
{
    if (!m_objectForLabels || !m_objectForLabels->isAlive())
        return QVariant();
    if (isPrivateRow(object)) {
        if (column == 0)
            return m_objectForLabels->isPrivate();
        if (column == 1)
            return QVariantMap {{QStringLiteral("label"), text("_IsPrivateLabel")},
                {QStringLiteral("icon"),
                    BRDrawing_ImagesHelper::imageNamed(QStringLiteral("IsPrivateLockIcon"))}};
        return SharedEditSheetObjectListContentSubView::valueForRow(object, column);
    }
    Label *label = kvcObjectAs<Label>(object);
    if (!label || !label->isAlive())
        return QVariant();
    if (column == 0)
        return m_objectForLabels->assignedLabels().contains(label);
    if (column == 1) {
        QVariantMap value;
        // Title and icon are added only when present, so a label with neither gives an empty map,
        // while a deleted label gives an invalid variant.
        if (!label->title().isNull())
            value.insert(QStringLiteral("label"), label->title());
        if (const QImage icon = label->icon(); !icon.isNull())
            value.insert(QStringLiteral("icon"), icon);
        return value;
    }
    return SharedEditSheetObjectListContentSubView::valueForRow(object, column);
}

QVariant SharedEditSheetContentSubView_LabelsContentView::sortingValueForRow(const QVariant &object, qint64)
{
    // The database's order by title; the private flag stays last.
    if (isPrivateRow(object))
        return std::numeric_limits<qint64>::max();
    Label *label = kvcObjectAs<Label>(object);
    // The column is ignored, so sorting by either one gives the same order. Three labels get the
    // keys 0, 1 and 2; a label no longer in the list gets the largest qint64, like the private
    // row.
    const qsizetype index = label ? m_allLabels.indexOf(label) : -1;
    return index >= 0 ? QVariant(qint64(index)) : QVariant(std::numeric_limits<qint64>::max());
}

void SharedEditSheetContentSubView_LabelsContentView::setValueOfRow(
    const QVariant &value, const QVariant &object, qint64 column)
{
    if (column != 0 || !m_objectForLabels || !m_objectForLabels->isAlive())
        return;
    if (isPrivateRow(object)) {
        m_objectForLabels->setIsPrivate(value.toBool());
        return;
    }
    Label *label = kvcObjectAs<Label>(object);
    if (!label || !label->isAlive())
        return;
    // A bool true converts to 1 and assigns; other values go to the removal branch, which does
    // nothing if the label is not assigned.
    if (value.toInt() == 1)
        m_objectForLabels->addLabel(label);
    else if (m_objectForLabels->assignedLabels().contains(label))
        m_objectForLabels->removeLabel(label);
}

void SharedEditSheetContentSubView_LabelsContentView::buildButtons()
{
    SharedEditSheetObjectListContentSubView::buildButtons();
    if (isReadOnly())
        return;
    m_editLabelsButton = standardButton();
    m_editLabelsButton->setObjectName(QStringLiteral("editLabelsButton"));
    m_editLabelsButton->setText(text("_EditLabelsButton"));
    connect(m_editLabelsButton, &QPushButton::clicked, this, [this] { editLabels(); });
    addButton(m_editLabelsButton);
}

void SharedEditSheetContentSubView_LabelsContentView::editLabels()
{
    ManagedObjectContext *context = m_objectForLabels && m_objectForLabels->isAlive()
        ? m_objectForLabels->managedObjectContext()
        : nullptr;
    if (!context)
        return;
    // The sheet is made by its registered name, so this code needs no header of that class, but
    // the string must match the registration. If nothing is created, the click has no effect.
    // Labels added or deleted in the sheet return through contextChanged.
    BaseSheet *sheet =
        ClassRegistry::create<BaseSheet, ManagedObjectContext *>(QStringLiteral("EditLabelsSheet"), context);
    if (!sheet)
        return;
    sheet->openAsSheetModalForWindow(window());
    sheet->release();
}

void SharedEditSheetContentSubView_LabelsContentView::teardown()
{
    // Disconnecting comes first, so that no context change can refill the list once the members
    // are cleared.
    disconnect(m_contextConnection);
    m_objectForLabels = nullptr;
    m_allLabels.clear();
    SharedEditSheetObjectListContentSubView::teardown();
}
