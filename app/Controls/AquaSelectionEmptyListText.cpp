/*
 * Decides when an empty list shows its informative text and paints it over the viewport. Model
 * signals, a new string and reload all lead to startCheckTimer; while that timer exists shouldDraw
 * answers false, and when it fires an empty list is repainted so that the text can appear. The
 * timer pointer is therefore both the timer and the "check pending" state.
 */
#include "app/Controls/AquaSelectionEmptyListText.h"

#include "app/Controls/AquaSelectionDrawing.h"
#include "app/Controls/ControlsUserDefaultsKeys.h"
#include "app/Controls/TintColorAdditions.h"

#include "platform/UserDefaults.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

AquaSelectionEmptyListText::AquaSelectionEmptyListText(QAbstractItemView *list)
    : QObject(list)
    , m_list(list)
{
    // A column resized anywhere may change where the text goes.
    const auto watchHeader = [this](QHeaderView *header) {
        if (header)
            connect(header, &QHeaderView::sectionResized, this, [this] {
                if (shouldDraw() && m_list)
                    m_list->viewport()->update();
            });
    };
    if (auto *table = qobject_cast<QTableView *>(list))
        watchHeader(table->horizontalHeader());
    else if (auto *tree = qobject_cast<QTreeView *>(list))
        watchHeader(tree->header());
}

AquaSelectionEmptyListText::~AquaSelectionEmptyListText()
{
    stopCheckTimer();
}

void AquaSelectionEmptyListText::setString(const QString &string)
{
    m_string = string;
    startCheckTimer();
}

void AquaSelectionEmptyListText::startCheckTimer()
{
    // A running check is not extended: with a reset at 0 ms and rows inserted at 100 ms it still
    // fires at 500 ms.
    if (m_checkTimer)
        return;
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(500);
    connect(m_checkTimer, &QTimer::timeout, this, &AquaSelectionEmptyListText::checkTimerFired);
    m_checkTimer->start();
}

void AquaSelectionEmptyListText::stopCheckTimer()
{
    delete m_checkTimer;
    m_checkTimer = nullptr;
}

void AquaSelectionEmptyListText::checkTimerFired()
{
    // The timer is still emitting its signal here, so it must not be deleted directly. The pointer
    // is cleared before the repaint because shouldDraw refuses while it is set.
    m_checkTimer->deleteLater();
    m_checkTimer = nullptr;
    if (rowCount() == 0 && m_list)
        m_list->viewport()->update();
}

int AquaSelectionEmptyListText::rowCount() const
{
    // A list without a model counts as empty, so it can show the text too.
    if (!m_list || !m_list->model())
        return 0;
    return m_list->model()->rowCount(m_list->rootIndex());
}

bool AquaSelectionEmptyListText::shouldDraw() const
{
    return !m_checkTimer && m_show && rowCount() == 0
        && UserDefaults::standardUserDefaults()->boolForKey(
            QString::fromUtf8(ApplicationKeys::ShowHelpTextInEmptyListKey))
        && !m_string.isEmpty();
}

void AquaSelectionEmptyListText::drawInViewport(QPainter *painter)
{
    if (!m_list || !shouldDraw())
        return;
    AquaSelectionDrawing::drawEmptyListInformationString(painter, m_string, m_list->viewport()->rect(),
        m_fontSize, TintColorAdditions::tintColorIfAvailableOrDefaultColor(m_list), m_showBorder);
}

void AquaSelectionEmptyListText::watchModel(QAbstractItemModel *model)
{
    // Signals of the former model must no longer start checks for this list.
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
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

void AquaSelectionEmptyListText::reload()
{
    if (!m_list)
        return;
    // Resetting the view does not make the model emit modelReset, so the check is started
    // explicitly below.
    m_list->reset();
    m_list->viewport()->update();
    startCheckTimer();
}
