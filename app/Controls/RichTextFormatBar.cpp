/*
 * Joins a row of buttons and a colour well to one text view, in both directions. A control or
 * shortcut calls a setter, which changes the view's format, gives the view the focus back and
 * rereads the look at the cursor. The view's own signals lead to the same reread in
 * updateFromCursor, so the buttons show what the text has, not what was last clicked. The view is
 * held by a guarded pointer, and without it the setters do nothing.
 */
#include "app/Controls/RichTextFormatBar.h"

#include "app/Controls/ColorWell.h"

#include "platform/Localization.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {
// The order is shared with the tool tip keys, the object names and m_alignmentButtons, which are
// all matched by index; change them together.
constexpr Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

QToolButton *toolButton(const QString &title, const QString &toolTip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(title);
    button->setToolTip(toolTip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    // A click must not take the focus from the text being formatted.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
// Lines of text, set as the alignment sets them.
QIcon alignmentIcon(Qt::Alignment alignment)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    const int lengths[] = {14, 9, 12, 7};
    for (int line = 0; line < 4; ++line) {
        const int length = lengths[line];
        const int y = 2 + line * 4;
        int x = 1;
        // The 9 long line starts at x = 1 on the left, at (16 - 9) / 2 = 3 in the centre and at 15
        // - 9 = 6 on the right.
        if (alignment == Qt::AlignHCenter)
            x = (16 - length) / 2;
        else if (alignment == Qt::AlignRight)
            x = 15 - length;
        painter.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
    return QIcon(pixmap);
}
} // namespace

RichTextFormatBar::RichTextFormatBar(QTextEdit *textView, QWidget *parent)
    : QWidget(parent)
    , m_textView(textView)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_boldButton = toolButton(L("CoreCommon", "_Common_TextFormat_BoldButton"),
        L("CoreCommon", "_Common_TextFormat_Bold"), QStringLiteral("boldButton"), this);
    QFont bold = m_boldButton->font();
    bold.setBold(true);
    m_boldButton->setFont(bold);
    m_italicButton = toolButton(L("CoreCommon", "_Common_TextFormat_ItalicButton"),
        L("CoreCommon", "_Common_TextFormat_Italic"), QStringLiteral("italicButton"), this);
    QFont italic = m_italicButton->font();
    italic.setItalic(true);
    m_italicButton->setFont(italic);
    m_textColorWell = new ColorWell(this);
    m_textColorWell->setObjectName(QStringLiteral("textColorWell"));
    m_textColorWell->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_boldButton);
    layout->addWidget(m_italicButton);
    layout->addWidget(m_textColorWell);
    layout->addSpacing(10);
    // A button group is exclusive by default, so checking one alignment unchecks the one before.
    auto *group = new QButtonGroup(this);
    const char *alignmentKeys[] = {
        "_Common_TextFormat_AlignLeft", "_Common_TextFormat_AlignCenter", "_Common_TextFormat_AlignRight"};
    const char *alignmentNames[] = {"alignLeftButton", "alignCenterButton", "alignRightButton"};
    for (int i = 0; i < 3; ++i) {
        QToolButton *button = toolButton(
            QString(), L("CoreCommon", alignmentKeys[i]), QString::fromLatin1(alignmentNames[i]), this);
        button->setIcon(alignmentIcon(alignments[i]));
        group->addButton(button);
        layout->addWidget(button);
        m_alignmentButtons << button;
        const Qt::Alignment alignment = alignments[i];
        connect(button, &QToolButton::clicked, this, [this, alignment] { setParagraphAlignment(alignment); });
    }
    layout->addStretch();

    // clicked carries the state the button has just taken, which becomes the wanted weight. It is
    // not emitted by setChecked, so updateFromCursor can set the buttons without starting another
    // change.
    connect(m_boldButton, &QToolButton::clicked, this, &RichTextFormatBar::setBold);
    connect(m_italicButton, &QToolButton::clicked, this, &RichTextFormatBar::setItalic);
    connect(m_textColorWell, &ColorWell::colorChanged, this, &RichTextFormatBar::setTextColor);
    if (m_textView) {
        // The keys a writer expects, inside the text.
        auto *boldKey = new QAction(m_textView);
        boldKey->setShortcut(QKeySequence::Bold);
        // The shortcut works only while the text view itself has the focus, so several bars in one
        // window do not compete for the keys.
        boldKey->setShortcutContext(Qt::WidgetShortcut);
        // The key does not toggle the button as a click does, so the opposite of its present state
        // is asked for; updateFromCursor then sets the button.
        connect(boldKey, &QAction::triggered, this, [this] { setBold(!m_boldButton->isChecked()); });
        auto *italicKey = new QAction(m_textView);
        italicKey->setShortcut(QKeySequence::Italic);
        italicKey->setShortcutContext(Qt::WidgetShortcut);
        connect(italicKey, &QAction::triggered, this, [this] { setItalic(!m_italicButton->isChecked()); });
        m_textView->addActions({boldKey, italicKey});
        connect(m_textView, &QTextEdit::currentCharFormatChanged, this, &RichTextFormatBar::updateFromCursor);
        // Both signals are needed: moving into a paragraph with the same character format but
        // another alignment changes only the cursor position.
        connect(m_textView, &QTextEdit::cursorPositionChanged, this, &RichTextFormatBar::updateFromCursor);
        updateFromCursor();
    }
}

// Finds the button by exact match, so a value that also carries a vertical flag, or a justified
// one, gives null.
QToolButton *RichTextFormatBar::alignmentButton(Qt::Alignment alignment) const
{
    for (int i = 0; i < 3; ++i) {
        if (alignments[i] == alignment)
            return m_alignmentButtons.at(i);
    }
    return nullptr;
}

// Common path of the character setters. Each passes a format holding a single property, and
// merging changes only that one: making text bold keeps its italics and colour.
void RichTextFormatBar::mergeFormat(const QTextCharFormat &format)
{
    if (!m_textView)
        return;
    // Without a selection the look goes to what is typed next, as in any editor.
    m_textView->mergeCurrentCharFormat(format);
    m_textView->setFocus();
    updateFromCursor();
}

void RichTextFormatBar::setBold(bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void RichTextFormatBar::setItalic(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    mergeFormat(format);
}

void RichTextFormatBar::setTextColor(const QColor &color)
{
    // An invalid colour leaves the text as it is.
    if (!color.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(color);
    mergeFormat(format);
}

void RichTextFormatBar::setParagraphAlignment(Qt::Alignment alignment)
{
    if (!m_textView)
        return;
    // Alignment belongs to the paragraph, not to the characters, so it cannot go through
    // mergeFormat.
    m_textView->setAlignment(alignment);
    m_textView->setFocus();
    updateFromCursor();
}

void RichTextFormatBar::updateFromCursor()
{
    if (!m_textView)
        return;
    const QTextCharFormat format = m_textView->currentCharFormat();
    // Weights from DemiBold up count as bold, though setBold itself writes only Bold or Normal.
    m_boldButton->setChecked(format.fontWeight() >= QFont::DemiBold);
    m_italicButton->setChecked(format.fontItalic());
    // Text without a colour of its own has no foreground brush and is shown as black.
    m_textColorWell->setColor(
        format.foreground().style() != Qt::NoBrush ? format.foreground().color() : QColor(Qt::black));
    // The mask removes vertical flags, which would spoil the comparison below; no horizontal flag
    // at all counts as left.
    const Qt::Alignment current = m_textView->alignment() & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < 3; ++i)
        m_alignmentButtons.at(i)->setChecked(current == alignments[i] || (i == 0 && !current));
}
