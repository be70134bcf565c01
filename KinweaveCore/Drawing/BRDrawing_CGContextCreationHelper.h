#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>

#include <memory>

// Off-screen drawing: bitmap contexts that end as images, and the current drawing context for
// code that draws without being handed a painter.
class BRDrawing_CGContextCreationHelper
{
public:
    BRDrawing_CGContextCreationHelper() = delete;

    // A transparent premultiplied ARGB bitmap with a painter on it (antialiased, smooth scaling).
    class Context
    {
    public:
        explicit Context(const QSize &pixelSize);
        Context(const Context &) = delete;
        Context &operator=(const Context &) = delete;
        QPainter *painter() { return &m_painter; }
        QSize size() const { return m_image.size(); }

    private:
        friend class BRDrawing_CGContextCreationHelper;
        QImage m_image; // declared first: the painter ends before its image goes
        QPainter m_painter;
    };

    // A context of size (rounded up to whole pixels); none for a size without area or one too
    // large to allocate.
    static std::unique_ptr<Context> beginCGContextWithSize(const QSizeF &size);
    // Ends the drawing and answers what was drawn; a null image for no context.
    static QImage releaseCGContextAndCreateImage(std::unique_ptr<Context> context);

    // Makes context the current drawing context (saving its state) until the matching end, which
    // restores the state. Pairs nest.
    static void beginPlattformContextWithCGContext(QPainter *context);
    static void endPlattformContextWithCGContext(QPainter *context);
    // The innermost context begun and not yet ended, or null.
    static QPainter *currentPlattformContext();
};
