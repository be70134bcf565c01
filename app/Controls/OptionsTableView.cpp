/*
 * Shows options as rows of a list and passes the clicked one's tag and user info to a delegate.
 * The option data sits in its own list and is matched to the rows by position, so both must keep
 * the same order.
 */
#include "app/Controls/OptionsTableView.h"

#include <QListWidget>
#include <QVBoxLayout>

OptionsTableView::OptionsTableView(QWidget *superview)
    : QWidget(superview)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new QListWidget(this);
    m_tableView->setObjectName(QStringLiteral("optionsTableView"));
    // Rows act as buttons: a click chooses, nothing stays highlighted.
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setStyleSheet(
        QStringLiteral("QListWidget::item:selected { background: transparent; color: palette(text); }"));
    m_tableView->setIconSize(QSize(16, 16));
    layout->addWidget(m_tableView);
    connect(m_tableView, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The handler looks up the current row, so the clicked item has to become current first.
        m_tableView->setCurrentItem(item);
        optionButtonClicked();
    });
    if (superview)
        setGeometry(superview->rect());
}

void OptionsTableView::addOptionWithTitle(
    const QString &title, const QImage &icon, qint32 tag, const QVariant &userInfo)
{
    m_options.append({title, icon, tag, userInfo});
    // Constructing the item with the list appends it, which gives it the same index as the option
    // just added.
    auto *item = new QListWidgetItem(title, m_tableView);
    if (!icon.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(icon)));
}

void OptionsTableView::optionButtonClicked()
{
    const int row = m_tableView->currentRow();
    if (row < 0 || row >= m_options.size() || !m_delegate)
        return;
    // A copy stays valid if the delegate changes the options during the call.
    const Option option = m_options.at(row);
    m_delegate->didSelectOptionWithTag(option.tag, option.userInfo);
}
