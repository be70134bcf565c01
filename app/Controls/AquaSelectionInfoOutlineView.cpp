#include "app/Controls/AquaSelectionInfoOutlineView.h"

#include "app/Controls/AquaSelectionEmptyListText.h"

#include "platform/ClassRegistry.h"

AquaSelectionInfoOutlineView::AquaSelectionInfoOutlineView(QWidget *parent)
    : AquaSelectionOutlineView(parent)
    , m_emptyText(new AquaSelectionEmptyListText(this))
{
}

QString AquaSelectionInfoOutlineView::emptyListInformativeString() const
{
    return m_emptyText->string();
}

void AquaSelectionInfoOutlineView::setEmptyListInformativeString(const QString &string)
{
    m_emptyText->setString(string);
}

void AquaSelectionInfoOutlineView::setEmptyListInformativeStringFontSize(int size)
{
    m_emptyText->setFontSize(size);
}

void AquaSelectionInfoOutlineView::setShowEmptyListInformativeString(bool show)
{
    m_emptyText->setShow(show);
}

void AquaSelectionInfoOutlineView::setShowEmptyListInformativeStringBorder(bool border)
{
    m_emptyText->setShowBorder(border);
}

bool AquaSelectionInfoOutlineView::shouldDrawEmptyInformationString() const
{
    return m_emptyText->shouldDraw();
}

void AquaSelectionInfoOutlineView::startCheckTimer()
{
    m_emptyText->startCheckTimer();
}

void AquaSelectionInfoOutlineView::stopCheckTimer()
{
    m_emptyText->stopCheckTimer();
}

bool AquaSelectionInfoOutlineView::isCheckPending() const
{
    return m_emptyText->isCheckPending();
}

void AquaSelectionInfoOutlineView::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &c : std::as_const(m_checkConnections))
        disconnect(c);
    m_checkConnections.clear();
    AquaSelectionOutlineView::setModel(model);
    if (model) {
        const auto check = [this] {
            startCheckTimer();
        };
        m_checkConnections = {connect(model, &QAbstractItemModel::modelReset, this, check),
            connect(model, &QAbstractItemModel::rowsInserted, this, check),
            connect(model, &QAbstractItemModel::rowsRemoved, this, check),
            connect(model, &QAbstractItemModel::layoutChanged, this, check)};
    }
    startCheckTimer();
}

void AquaSelectionInfoOutlineView::reloadData()
{
    reset();
    viewport()->update();
    startCheckTimer();
}

void AquaSelectionInfoOutlineView::drawOverlayInClipRect(QPainter *painter, const QRect &)
{
    m_emptyText->drawInViewport(painter);
}

KW_REGISTER_CLASS(AquaSelectionInfoOutlineView, QWidget, QWidget *)
