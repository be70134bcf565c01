/*
 * Runs a sheet for adding, renaming, recolouring and deleting labels. Titles are edited in the
 * table cells and written through the model's column; the buttons work on the selected rows, of
 * which there may be several. Adding and removing post the labels-changed notification at once,
 * while title and colour edits rely on the one posted when the sheet closes.
 */
#include "app/ManagementSheets/EditLabelsSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/ManagementSheets/ManagementSheetObjectsModel.h"

#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

KW_REGISTER_CLASS(EditLabelsSheet, BaseSheet, ManagedObjectContext *)

namespace {
QString text(const char *key)
{
    return ApplicationTexts::mainTableText(QLatin1String(key));
}

// The colours a label can take; new labels take them in turn.
const struct
{
    // Both members point to string literals, which last as long as the program, so the menu's
    // lambdas can keep the bare pointer.
    const char *color;
    const char *nameKey;
} labelColors[] = {{"#E5484D", "_EditLabelsSheet_ColorRed"}, {"#F76B15", "_EditLabelsSheet_ColorOrange"},
    {"#FFC53D", "_EditLabelsSheet_ColorYellow"}, {"#46A758", "_EditLabelsSheet_ColorGreen"},
    {"#0090FF", "_EditLabelsSheet_ColorBlue"}, {"#8E4EC6", "_EditLabelsSheet_ColorPurple"},
    {"#8B8D98", "_EditLabelsSheet_ColorGray"}};

QIcon swatch(const char *color)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content, so it is cleared before the disc is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill(QString::fromLatin1(color));
    painter.setBrush(fill);
    painter.setPen(fill.darker(130));
    // The half-pixel offset puts the one-pixel outline on whole pixels: it is centred on 2.5 and
    // 13.5, covers 2 to 14 and leaves a margin of 2 on each side.
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(pixmap);
}
} // namespace

EditLabelsSheet::EditLabelsSheet(ManagedObjectContext *context, QObject *parent)
    : BaseManagementSheet(context, parent)
{
    init();
}

QString EditLabelsSheet::titleForHeader() const
{
    return text("_EditLabelsSheet_HeaderTitle");
}

QWidget *EditLabelsSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->resize(380, 340);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 12, 12, 12);

    auto collator = std::make_shared<QCollator>();
    m_labelsArrayController = new ManagementSheetObjectsModel(
        context(), Label::entityNameOfClass(),
        [collator](ManagedObject *a, ManagedObject *b) {
            return collator->compare(static_cast<Label *>(a)->title(), static_cast<Label *>(b)->title()) < 0;
        },
        this);
    ManagementSheetObjectsModel::Column title;
    title.title = text("_EditLabelsSheet_TitleColumn");
    title.data = [](ManagedObject *object, int role) -> QVariant {
        auto *label = static_cast<Label *>(object);
        // The edit role returns the title too, so the cell editor opens with the present text
        // instead of an empty field.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return label->title();
        if (role == Qt::DecorationRole)
            return QPixmap::fromImage(label->icon());
        return QVariant();
    };
    // Closing the editor without a change calls this as well; the comparison keeps that from
    // counting as an edit of the label.
    title.setData = [](ManagedObject *object, const QVariant &value) {
        auto *label = static_cast<Label *>(object);
        if (label->title() != value.toString())
            label->setTitle(value.toString());
    };
    m_labelsArrayController->addColumn(title);
    commitCellEditingBeforeReset(m_labelsArrayController);

    m_labelsTableView = new AquaSelectionInfoTableView(view);
    m_labelsTableView->setObjectName(QStringLiteral("labelsTableView"));
    setUpList(m_labelsTableView, m_labelsArrayController);
    m_labelsTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_labelsTableView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::SelectedClicked);
    layout->addWidget(m_labelsTableView);

    auto *addButton = new QPushButton(text("_EditLabelsSheet_AddButton"));
    addButton->setObjectName(QStringLiteral("addButton"));
    m_removeButton = new QPushButton(text("_EditLabelsSheet_RemoveButton"));
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_colorButton = new QPushButton(text("_EditLabelsSheet_ColorButton"));
    m_colorButton->setObjectName(QStringLiteral("colorButton"));
    auto *colors = new QMenu(m_colorButton);
    for (const auto &entry : labelColors) {
        QAction *item = colors->addAction(swatch(entry.color), text(entry.nameKey));
        connect(item, &QAction::triggered, this,
            [this, color = entry.color] { setColorOfSelection(QString::fromLatin1(color)); });
    }
    m_colorButton->setMenu(colors);
    createBottomBar(380, {addButton, m_removeButton, m_colorButton});

    connect(addButton, &QPushButton::clicked, this, &EditLabelsSheet::add);
    connect(m_removeButton, &QPushButton::clicked, this, &EditLabelsSheet::remove);
    // Removing and recolouring need at least one selected row, so both buttons follow the
    // selection.
    auto updateRemove = [this] {
        m_removeButton->setEnabled(m_labelsTableView->selectionModel()->hasSelection());
        m_colorButton->setEnabled(m_labelsTableView->selectionModel()->hasSelection());
    };
    connect(m_labelsTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, updateRemove);
    // A model reset empties the selection without a selectionChanged signal, so the buttons have
    // to be updated here too.
    connect(m_labelsArrayController, &QAbstractItemModel::modelReset, this, updateRemove);

    m_labelsArrayController->fetch();
    m_labelsTableView->resizeColumnsToContents();
    updateRemove();
    return view;
}

void EditLabelsSheet::add()
{
    ManagedObjectContext *ctx = context();
    if (!ctx || ctx->isReadOnly())
        return;
    // Ends an open cell edit before the list changes beneath it.
    endEditing();
    auto *label = ctx->insertNew<Label>();
    if (!label)
        return;
    label->setTitle(text("_EditLabelsSheet_NewLabel"));
    // Counted after the insertion, so the new label is included and 1 is subtracted to get its
    // index. The first label has count 1, index 0 and is red; the eighth has 7 % 7 = 0 and is red
    // again. Deleting labels lowers the count, so colours can repeat sooner.
    const int count = ctx->countForEntity(Label::entityNameOfClass());
    label->setColorString(QString::fromLatin1(labelColors[(count - 1) % int(std::size(labelColors))].color));
    postNotification(SharedContentKeys::LabelsChangedNotificationName);
    ctx->processPendingChanges();
    // The new label needs a row before it can be selected and its title opened for editing.
    m_labelsArrayController->fetch();
    const QModelIndex index = selectObject(m_labelsTableView, m_labelsArrayController, label);
    if (!index.isValid())
        return;
    m_labelsTableView->setFocus();
    m_labelsTableView->edit(index);
}

void EditLabelsSheet::remove()
{
    ManagedObjectContext *ctx = context();
    if (!ctx || ctx->isReadOnly())
        return;
    // The objects are collected before the first one is deleted, because a deletion can change the
    // rows and the selection being walked through.
    QList<ManagedObject *> labels;
    for (const QModelIndex &row : m_labelsTableView->selectionModel()->selectedRows()) {
        if (ManagedObject *label = m_labelsArrayController->objectAtRow(row.row()))
            labels.append(label);
    }
    for (ManagedObject *label : labels)
        ctx->deleteObject(label);
    postNotification(SharedContentKeys::LabelsChangedNotificationName);
}

// Colours each selected label. No notification is posted here; sheetWillClose() does that.
void EditLabelsSheet::setColorOfSelection(const QString &color)
{
    if (!context() || context()->isReadOnly())
        return;
    for (const QModelIndex &row : m_labelsTableView->selectionModel()->selectedRows()) {
        if (auto *label = static_cast<Label *>(m_labelsArrayController->objectAtRow(row.row())))
            label->setColorString(color);
    }
}

void EditLabelsSheet::sheetWillClose()
{
    // The open edit is ended first, so the last title is stored before listeners hear that the
    // labels changed.
    endEditing();
    // Posted at each closing, whether or not anything changed, since title and colour edits are
    // not tracked.
    postNotification(SharedContentKeys::LabelsChangedNotificationName);
    BaseManagementSheet::sheetWillClose();
}
