/*
 * Creates bitmap drawing contexts, turns them into images, and tracks which painter is current on
 * each thread. Creating a bitmap context does not make it current; that takes a begin call, which
 * saves the painter's state and pushes it, and a matching end, which removes it and restores the
 * state. The stack holds plain pointers without owning them, so a painter must outlive its
 * pairing.
 */
#include "KinweaveCore/Drawing/BRDrawing_CGContextCreationHelper.h"

#include "KinweaveCore/Drawing/DrawingLogging.h"

#include <QList>

#include <cmath>

namespace {
// Contexts are per thread, like drawing itself.
thread_local QList<QPainter *> contextStack;

// Bitmaps beyond this many pixels (1 GB of memory) are refused rather than allocated.
constexpr qint64 maximumPixels = qint64(16384) * 16384;
} // namespace

BRDrawing_CGContextCreationHelper::Context::Context(const QSize &pixelSize)
    : m_image(pixelSize, QImage::Format_ARGB32_Premultiplied)
{
    // Without image memory the painter stays inactive, which beginCGContextWithSize checks to
    // report failure.
    if (m_image.isNull())
        return;
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

std::unique_ptr<BRDrawing_CGContextCreationHelper::Context>
BRDrawing_CGContextCreationHelper::beginCGContextWithSize(const QSizeF &size)
{
    // The negated comparisons also reject NaN, for which every ordering comparison is false.
    if (!(size.width() > 0) || !(size.height() > 0) || !std::isfinite(size.width())
        || !std::isfinite(size.height()))
        return nullptr;
    const qint64 width = qint64(std::ceil(size.width()));
    const qint64 height = qint64(std::ceil(size.height()));
    // Dividing the limit avoids overflow in width times height. At a height of 16384 the widest
    // bitmap allowed is 16384.
    if (width > maximumPixels / height) {
        qCWarning(lcDrawing) << "Refused a bitmap context of" << width << "x" << height << "pixels";
        return nullptr;
    }
    auto context = std::make_unique<Context>(QSize(int(width), int(height)));
    if (!context->m_painter.isActive())
        return nullptr;
    return context;
}

QImage BRDrawing_CGContextCreationHelper::releaseCGContextAndCreateImage(std::unique_ptr<Context> context)
{
    if (!context)
        return QImage();
    // Painting must end before the image is handed out, since the context and its painter are
    // destroyed on return.
    if (context->m_painter.isActive())
        context->m_painter.end();
    return context->m_image;
}

void BRDrawing_CGContextCreationHelper::beginPlattformContextWithCGContext(QPainter *context)
{
    if (!context)
        return;
    context->save();
    contextStack.append(context);
}

void BRDrawing_CGContextCreationHelper::endPlattformContextWithCGContext(QPainter *context)
{
    if (!context)
        return;
    // Ends the innermost pairing of this context; an end without begin changes nothing.
    for (qsizetype i = contextStack.size() - 1; i >= 0; --i) {
        // Searching from the top matters when a painter is nested: after begins of A, B and A,
        // ending A removes the last entry and leaves A, B.
        if (contextStack.at(i) == context) {
            contextStack.remove(i);
            context->restore();
            return;
        }
    }
}

QPainter *BRDrawing_CGContextCreationHelper::currentPlattformContext()
{
    return contextStack.isEmpty() ? nullptr : contextStack.last();
}
