/*
 * Measures rich text at a given width and appends formatted text to it.
 */
#include "app/Controls/AttributedStringAdditions.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

float AttributedStringAdditions::heightWhenDrawingWithWidth(const QTextDocument &document, float width)
{
    // Margin and width are changed on a copy, so the caller's document keeps its layout.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(width);
    return float(copy->documentLayout()->documentSize().height());
}

void AttributedStringAdditions::appendString(
    QTextDocument *document, const QString &string, const QTextCharFormat &format, bool lineBreak)
{
    if (!document || (string.isEmpty() && !lineBreak))
        return;
    QTextCursor cursor(document);
    // A new cursor stands at the start of the document.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lineBreak ? string + QLatin1Char('\n') : string, format);
}
