#include "app/Controls/CheckBoxSelectionView.h"

#include "app/Controls/ImageAdditions.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {
QIcon rowIcon(const QImage &image)
{
    return image.isNull()
        ? QIcon()
        : QIcon(QPixmap::fromImage(ImageAdditions::scaledImageWithSize(image, QSizeF(16, 16))));
}
} // namespace

CheckBoxSelectionView::CheckBoxSelectionView(QWidget *parent)
    : QTableWidget(parent)
{
    setColumnCount(1);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    setFrameShape(QFrame::StyledPanel);
}

void CheckBoxSelectionView::addRowWithIdentifier(
    const QString &identifier, const QString &label, const QImage &icon, bool checked)
{
    m_rows.push_back({identifier, label, icon});
    if (checked)
        m_checked.insert(identifier);
}

void CheckBoxSelectionView::sortRowsByLabel()
{
    std::stable_sort(m_rows.begin(), m_rows.end(),
        [](const Row &a, const Row &b) { return a.label.compare(b.label, Qt::CaseInsensitive) < 0; });
}

void CheckBoxSelectionView::finishedAdding()
{
    setRowCount(int(m_rows.size()));
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const Row &entry = m_rows[size_t(row)];
        auto *item = new QTableWidgetItem(rowIcon(entry.icon), entry.label);
        // Ticked by the view's own click handling, so the item takes no clicks itself.
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(m_checked.contains(entry.identifier) ? Qt::Checked : Qt::Unchecked);
        setItem(row, 0, item);
    }
}

QStringList CheckBoxSelectionView::checkedIdentifiers() const
{
    return QStringList(m_checked.begin(), m_checked.end());
}

QString CheckBoxSelectionView::identifierAtRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].identifier : QString();
}

bool CheckBoxSelectionView::isRowChecked(int row) const
{
    return m_checked.contains(identifierAtRow(row)) && row >= 0 && row < int(m_rows.size());
}

void CheckBoxSelectionView::toggleRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const QString &identifier = m_rows[size_t(row)].identifier;
    const bool checked = !m_checked.contains(identifier);
    if (checked)
        m_checked.insert(identifier);
    else
        m_checked.remove(identifier);
    if (QTableWidgetItem *cell = item(row, 0))
        cell->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (m_changesAction)
        m_changesAction(this);
}

void CheckBoxSelectionView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        setCurrentCell(rowAt(event->position().toPoint().y()), 0);
        toggleRow(rowAt(event->position().toPoint().y()));
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void CheckBoxSelectionView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void CheckBoxSelectionView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a double click ticks again, as two single clicks would.
    mousePressEvent(event);
}

void CheckBoxSelectionView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        toggleRow(currentRow());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
