/*
 * Builds a text document about the slideshow's current object and paints it in a rounded,
 * translucent panel. Setting an object rebuilds the document at once, and the rebuild also sizes
 * the layer and hides it when no text was written. Painting only draws the document left by the
 * last rebuild, so a change to the object's texts shows after another call of
 * updateContentsAndSize. The object is held as a plain pointer and is not owned here.
 */
#include "app/FunctionPanes/View/SlideshowInformationLayer.h"

#include "app/FunctionPanes/View/SlideshowView.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Reports/NarrativeReportGenerator.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace {
constexpr qreal textWidth = 300;
constexpr qreal padding = 8;

QTextCharFormat format(const QFont &font)
{
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(Qt::white);
    return format;
}
} // namespace

SlideshowInformationLayer::SlideshowInformationLayer(SlideshowView *slideshowView)
    : CALayerResponder(slideshowView)
    , m_slideshowView(slideshowView)
    , m_stringForObject(std::make_unique<QTextDocument>())
{
    setCornerRadius(12);
    setMasksToBounds(true);
    setBorder(QColor(0, 0, 0, 102), 3);
    setBackgroundColor(QColor(0, 0, 0, 64));
    // Stays hidden until a rebuild has written some text.
    setHidden(true);
}

SlideshowInformationLayer::~SlideshowInformationLayer() = default;

void SlideshowInformationLayer::setObject(BaseObject *object)
{
    m_object = object;
    updateContentsAndSize();
}

QString SlideshowInformationLayer::plainText() const
{
    return m_stringForObject->toPlainText();
}

// Starts from a new document each time, so no text or format of the previous object stays behind.
// Pointers handed out earlier by stringForObject end with the old document.
void SlideshowInformationLayer::updateContentsAndSize()
{
    m_stringForObject = std::make_unique<QTextDocument>();
    // The space around the text comes from padding alone, which the size below adds once on each
    // side.
    m_stringForObject->setDocumentMargin(0);
    QTextCursor cursor(m_stringForObject.get());
    // Set by the first part that has text; it decides both the gaps between parts and whether the
    // panel shows at all.
    bool written = false;
    auto paragraph = [&](const QString &text, const QFont &font) {
        if (text.isEmpty())
            return;
        // An empty line between the parts, as two line breaks give.
        if (written) {
            cursor.insertBlock();
            cursor.insertBlock();
        }
        cursor.setCharFormat(format(font));
        cursor.insertText(text);
        written = true;
    };
    // A null object or one that is not a BaseMedia gives null here, which leaves the document
    // empty and the panel hidden.
    auto *media = dynamic_cast<BaseMedia *>(m_object);
    if (media && media->isAlive()) {
        paragraph(media->title(), BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(16));
        paragraph(media->objectDescriptionsForAllRelatedMediaContainers(),
            BRDrawing_FontsHelper::defaultPlattformFontOfSize(14));
        if (m_slideshowView && m_slideshowView->showNarrativeReportInDescription()) {
            for (MediaRelation *relation : media->mediaContainerRelations()) {
                auto *person = dynamic_cast<Person *>(relation->mediaContainer());
                if (!person || !person->isAlive())
                    continue;
                NarrativeReportGenerator generator(person->managedObjectContext());
                generator.setPerson(person);
                paragraph(generator.generateNarrativeString().trimmed(),
                    BRDrawing_FontsHelper::defaultPlattformFontOfSize(10));
            }
        }
    }
    // The wrap width must be set before the height is read, because the height depends on where
    // lines break.
    m_stringForObject->setTextWidth(textWidth);
    const QSizeF text = m_stringForObject->documentLayout()->documentSize();
    // A long story is cut at the foot of the screen rather than running off it.
    const qreal room = m_slideshowView ? m_slideshowView->height() - 32 : text.height() + 2 * padding;
    // Short text narrows the panel: an ideal width of 120 gives 136, and the widest panel is 316.
    // In a view 600 high the room is 568, so text 900 high gets a panel of 568. The lower limit of
    // 16 keeps the clip height in drawInContext from going negative in a very low view.
    const QSizeF size(std::round(std::min(m_stringForObject->idealWidth(), textWidth) + 2 * padding),
        std::round(std::min(text.height() + 2 * padding, std::max<qreal>(room, 2 * padding))));
    // Nothing to tell: no panel.
    setHidden(!written);
    QRectF frame = this->frame();
    frame.setSize(size);
    setFrame(frame);
    setNeedsDisplay();
}

void SlideshowInformationLayer::drawInContext(QPainter *context)
{
    context->save();
    context->translate(padding, padding);
    QAbstractTextDocumentLayout::PaintContext paint;
    paint.palette.setColor(QPalette::Text, Qt::white);
    // The clip is in the translated coordinates, so it starts at zero and leaves the padding free
    // on all four sides, also when the text is cut.
    paint.clip = QRectF(0, 0, bounds().width() - 2 * padding, bounds().height() - 2 * padding);
    m_stringForObject->documentLayout()->draw(context, paint);
    context->restore();
}
