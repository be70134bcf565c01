#pragma once

#include <QPointer>
#include <QWidget>

class ColorWell;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

// A row of the text look controls a rich text view needs: bold, italic, the text colour and the
// paragraph's alignment, each applied to the selection (or to what is typed next), and showing the
// look at the cursor. Ctrl+B and Ctrl+I work in the text view as well.
class RichTextFormatBar : public QWidget
{
    Q_OBJECT
public:
    explicit RichTextFormatBar(QTextEdit *textView, QWidget *parent = nullptr);

    QTextEdit *textView() const { return m_textView; }
    QToolButton *boldButton() const { return m_boldButton; }
    QToolButton *italicButton() const { return m_italicButton; }
    ColorWell *textColorWell() const { return m_textColorWell; }
    QToolButton *alignmentButton(Qt::Alignment alignment) const;

    void setBold(bool bold);
    void setItalic(bool italic);
    void setTextColor(const QColor &color);
    void setParagraphAlignment(Qt::Alignment alignment);

private:
    void mergeFormat(const QTextCharFormat &format);
    void updateFromCursor();

    QPointer<QTextEdit> m_textView;
    QToolButton *m_boldButton = nullptr;
    QToolButton *m_italicButton = nullptr;
    ColorWell *m_textColorWell = nullptr;
    QList<QToolButton *> m_alignmentButtons;
};
