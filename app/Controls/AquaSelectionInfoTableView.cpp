#include "app/Controls/AquaSelectionInfoTableView.h"

#include "app/Controls/AquaSelectionEmptyListText.h"

#include "platform/ClassRegistry.h"

AquaSelectionInfoTableView::AquaSelectionInfoTableView(QWidget *parent)
    : AquaSelectionTableView(parent)
    , m_emptyText(new AquaSelectionEmptyListText(this))
{
}

QString AquaSelectionInfoTableView::emptyListInformativeString() const
{
    return m_emptyText->string();
}

void AquaSelectionInfoTableView::setEmptyListInformativeString(const QString &string)
{
    m_emptyText->setString(string);
}

void AquaSelectionInfoTableView::setEmptyListInformativeStringFontSize(int size)
{
    m_emptyText->setFontSize(size);
}

void AquaSelectionInfoTableView::setShowEmptyListInformativeString(bool show)
{
    m_emptyText->setShow(show);
}

void AquaSelectionInfoTableView::setShowEmptyListInformativeStringBorder(bool border)
{
    m_emptyText->setShowBorder(border);
}

bool AquaSelectionInfoTableView::shouldDrawEmptyInformationString() const
{
    return m_emptyText->shouldDraw();
}

void AquaSelectionInfoTableView::startCheckTimer()
{
    m_emptyText->startCheckTimer();
}

void AquaSelectionInfoTableView::stopCheckTimer()
{
    m_emptyText->stopCheckTimer();
}

bool AquaSelectionInfoTableView::isCheckPending() const
{
    return m_emptyText->isCheckPending();
}

void AquaSelectionInfoTableView::setModel(QAbstractItemModel *model)
{
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    AquaSelectionTableView::setModel(model);
    if (model) {
        const auto check = [this] {
            startCheckTimer();
        };
        m_modelConnections = {connect(model, &QAbstractItemModel::modelReset, this, check),
            connect(model, &QAbstractItemModel::rowsInserted, this, check),
            connect(model, &QAbstractItemModel::rowsRemoved, this, check),
            connect(model, &QAbstractItemModel::layoutChanged, this, check)};
    }
    startCheckTimer();
}

void AquaSelectionInfoTableView::reloadData()
{
    reset();
    viewport()->update();
    startCheckTimer();
}

void AquaSelectionInfoTableView::drawOverlayInClipRect(QPainter *painter, const QRect &)
{
    m_emptyText->drawInViewport(painter);
}

KW_REGISTER_CLASS(AquaSelectionInfoTableView, QWidget, QWidget *)
