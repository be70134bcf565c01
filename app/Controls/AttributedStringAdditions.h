#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextDocument;

// Rich text is a QTextDocument; these build and measure one.
class AttributedStringAdditions
{
public:
    AttributedStringAdditions() = delete;

    // Height of the document laid out at width (without the document's margin).
    static float heightWhenDrawingWithWidth(const QTextDocument &document, float width);

    // Appends string in format, followed by a line break when lineBreak is set (in the same format).
    // An empty string with a line break adds the line break alone.
    static void appendString(
        QTextDocument *document, const QString &string, const QTextCharFormat &format, bool lineBreak);
    static void appendString(QTextDocument *document, const QString &string, const QTextCharFormat &format)
    {
        appendString(document, string, format, false);
    }
};
