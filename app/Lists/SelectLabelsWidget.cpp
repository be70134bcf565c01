/*
 * Fills a popover with one checkable row per living label plus one for a private flag, and turns
 * ticks into callbacks. Each change makes checkBoxSelectionViewChanged() read the whole list again
 * through checkedLabels(), so the callbacks receive the full current state rather than a
 * difference. Building and reading the rows are static steps that rely on the same identifiers:
 * the context's id for a label and a fixed text for the flag.
 */
#include "app/Lists/SelectLabelsWidget.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/CheckBoxSelectionView.h"
#include "app/Controls/WidgetUsageStatistics.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

SelectLabelsWidget::SelectLabelsWidget(const QList<Label *> &selectedLabels, bool isPrivate,
    ManagedObjectContext *context, QWidget *windowForSheet, QObject *parent)
    : BaseFloatingWidget(parent)
    , m_context(context)
    , m_windowForSheet(windowForSheet)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("SelectLabelsWidgetContent"));
    content->resize(250, 300);
    m_checkBoxSelectionView = new CheckBoxSelectionView(content);
    m_checkBoxSelectionView->setObjectName(QStringLiteral("checkBoxSelectionView"));
    // The list ends at y 268 and the button spans 271 to 297 of 300, leaving 3 pixels above, below
    // and at both sides.
    m_checkBoxSelectionView->setGeometry(0, 0, 250, 268);
    addLabelRows(m_checkBoxSelectionView, m_context, selectedLabels, isPrivate);
    // Set after the rows are filled, so filling them cannot reach the callbacks.
    m_checkBoxSelectionView->setChangesAction(
        [this](CheckBoxSelectionView *view) { checkBoxSelectionViewChanged(view); });

    auto *button = new QPushButton(
        ApplicationTexts::mainTableText(QStringLiteral("_SelectLabelsWidget_EditLabels")), content);
    button->setObjectName(QStringLiteral("editLabelsButton"));
    button->setGeometry(3, 271, 244, 26);
    connect(button, &QPushButton::clicked, this, &SelectLabelsWidget::openEditLabelsSheet);
    setContentView(content);
}

SelectLabelsWidget::~SelectLabelsWidget()
{
    // The action holds a raw this, and the view may still exist once this destructor has run.
    if (m_checkBoxSelectionView)
        m_checkBoxSelectionView->setChangesAction({});
}

void SelectLabelsWidget::addLabelRows(CheckBoxSelectionView *view, ManagedObjectContext *context,
    const QList<Label *> &selectedLabels, bool isPrivate)
{
    if (!view)
        return;
    // Without a context the list holds the private flag's row alone.
    if (context) {
        for (Label *label : context->allLabelsInContext()) {
            if (!label->isAlive())
                continue;
            view->addRow(context->idForObject(label), label->title(),
                QIcon(QPixmap::fromImage(label->icon())), selectedLabels.contains(label));
        }
    }
    view->sortRowsByLabel();
    // The private flag's row comes after the sorting, so it stays last.
    view->addRow(QString::fromLatin1(ListKeys::SelectLabelsWidgetPrivateRowIdentifier),
        L(QStringLiteral("SharedEditSheetContentSubViews"), QStringLiteral("_IsPrivateLabel")),
        QIcon(QPixmap::fromImage(BaseObject::privateLabelImage())), isPrivate);
    view->finishedAdding();
}

QSet<Label *> SelectLabelsWidget::checkedLabels(
    const CheckBoxSelectionView *view, ManagedObjectContext *context, bool *isPrivate)
{
    QSet<Label *> labels;
    if (isPrivate)
        *isPrivate = false;
    if (!view)
        return labels;
    const QString privateRow = QString::fromLatin1(ListKeys::SelectLabelsWidgetPrivateRowIdentifier);
    for (const QVariant &identifier : view->checkedIdentifiers()) {
        const QString id = identifier.toString();
        if (id == privateRow) {
            if (isPrivate)
                *isPrivate = true;
            continue;
        }
        // Skips instead of returning, because the flag's row may still follow: for a label id and
        // then PRIVATE with no context, the result is an empty set and a flag of true.
        if (!context)
            continue;
        // A label removed since the list was made is left out.
        if (auto *label = dynamic_cast<Label *>(context->objectForID(id)); label && label->isAlive())
            labels.insert(label);
    }
    return labels;
}

void SelectLabelsWidget::checkBoxSelectionViewChanged(CheckBoxSelectionView *view)
{
    if (!view)
        return;
    bool isPrivate = false;
    const QSet<Label *> labels = checkedLabels(view, m_context, &isPrivate);
    QPointer<SelectLabelsWidget> self(this);
    // The target only guards the call: once it is destroyed, or if it was never set, its action
    // stays silent. The second call also checks self, because the first action may delete this
    // widget.
    if (m_changesTarget && m_changesAction)
        m_changesAction(labels, this);
    if (self && m_isPrivateChangesTarget && m_isPrivateChangesAction)
        m_isPrivateChangesAction(isPrivate, this);
}

void SelectLabelsWidget::openEditLabelsSheet()
{
    // Copied to locals so that nothing after close() reads this widget, even if closing destroys
    // it.
    QPointer<ManagedObjectContext> context = m_context;
    QPointer<QWidget> window = m_windowForSheet;
    close();
    if (!context)
        return;
    BaseSheet *sheet = ClassRegistry::create<BaseSheet, ManagedObjectContext *>(
        QStringLiteral("EditLabelsSheet"), context.data());
    if (!sheet)
        return;
    sheet->openAsSheetModalForWindow(window);
    sheet->release();
}

void SelectLabelsWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    WidgetUsageStatistics::countUseOf(this);
}
