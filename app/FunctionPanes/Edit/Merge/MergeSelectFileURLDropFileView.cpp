/*
 * Takes a file or folder by drag and drop, keeps its path and paints either its icon or a plus
 * sign inside a dashed frame. A drag is tested on entry and again on the drop, both times by
 * localPathOf() followed by acceptsPath(). An accepted drop ends in setFileURL(), which owners can
 * also call directly and which does not run that test itself.
 */
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLDropFileView.h"

#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

MergeSelectFileURLDropFileView::MergeSelectFileURLDropFileView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setMinimumSize(160, 160);
}

void MergeSelectFileURLDropFileView::setFileURL(const QString &path)
{
    // This early return also ends the round trip with a listener that answers fileURLChanged by
    // setting the same path again.
    if (path == m_fileURL)
        return;
    m_fileURL = path;
    m_icon = path.isEmpty() ? QIcon() : QFileIconProvider().icon(QFileInfo(path));
    update();
    emit fileURLChanged(path);
}

bool MergeSelectFileURLDropFileView::acceptsPath(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (m_onlyAllowFolders)
        return info.isDir();
    // The suffix is lowered before the comparison, so "Tree.GED" matches "ged"; the allowed
    // extensions themselves must therefore be lower case and without a dot. An empty list refuses
    // every file.
    return m_allowedExtensions.contains(info.suffix().toLower());
}

QString MergeSelectFileURLDropFileView::localPathOf(const QMimeData *data)
{
    // Only the first URL counts, and a remote one gives an empty path, which acceptsPath()
    // refuses.
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().first().isLocalFile())
        return QString();
    QString path = data->urls().first().toLocalFile();
    // A folder dropped from a file manager may come with a trailing slash.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

void MergeSelectFileURLDropFileView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsPath(localPathOf(event->mimeData()))) {
        event->ignore();
        return;
    }
    m_highlight = true;
    update();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MergeSelectFileURLDropFileView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_highlight = false;
    update();
    event->accept();
}

void MergeSelectFileURLDropFileView::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here, also when
    // the drop is refused.
    m_highlight = false;
    update();
    const QString path = localPathOf(event->mimeData());
    if (!acceptsPath(path) || event->source() == this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setFileURL(path);
}

void MergeSelectFileURLDropFileView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_highlight ? QColor(128, 128, 128) : QColor(191, 191, 191);
    const QRectF bounds = rect();
    const double inset = m_iconInset;
    if (!m_fileURL.isEmpty() && !m_icon.isNull()) {
        const QRect iconRect = bounds.adjusted(inset, inset, -inset, -inset).toRect();
        m_icon.paint(&painter, iconRect);
    } else {
        QFont font = painter.font();
        font.setPixelSize(36);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(bounds.adjusted(2 * inset, 2 * inset, -2 * inset, -2 * inset), Qt::AlignCenter,
            QStringLiteral("+"));
    }
    QPen pen(color, 4);
    // Dash lengths count in pen widths: 6.0 / 4 is 1.5, which at a width of 4 gives dashes and
    // gaps of 6 pixels.
    pen.setDashPattern({6.0 / 4, 6.0 / 4});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half of the 4 pixel pen lies outside the path, so an inset of 3 keeps the whole line within
    // the widget.
    painter.drawRoundedRect(bounds.adjusted(3, 3, -3, -3), 10, 10);
}
