/*
 * Fills a popover with text, rows of buttons and an optional table, all placed by hand. Each
 * change to the content runs layOutContent() again, and showWithRect() sets the final height
 * before the popover appears. A click on a button or an option stores the choice first and then
 * calls commit(), so whoever handles the commit finds it already recorded.
 */
#include "app/Controls/AlertBoxWidget.h"

#include "app/Controls/StringAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {
constexpr int headlineHeight = 28;
// A row is 4 points higher than its button, which leaves the gap between rows.
constexpr int rowHeight = 24;
constexpr int buttonHeight = 20;
constexpr int buttonSpacing = 5;
constexpr int tableHeight = 150;
constexpr int frameHeight = 40;

// Used both by the message label and for measuring it in requiredContentHeight(); the two have to
// agree or the height will not fit the text.
QFont messageFont()
{
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
}
} // namespace

AlertBoxWidget::AlertBoxWidget(qint32 width, QObject *parent)
    : BaseFloatingWidget(parent)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("alertBoxContentView"));
    // The height is provisional until showWithRect() sets it; the width stays and decides where
    // the text wraps.
    content->resize(qMax(1, width), 200);
    setContentView(content);
}

void AlertBoxWidget::setAlertTextHeadline(const QString &headline)
{
    if (!m_headlineTextField) {
        m_headlineTextField = new QLabel(contentView());
        m_headlineTextField->setObjectName(QStringLiteral("headlineTextField"));
        m_headlineTextField->setFont(BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(11));
        m_headlineTextField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_headlineTextField->setText(headline);
    layOutContent();
}

void AlertBoxWidget::setAlertTextString(const QString &text)
{
    if (!m_textField) {
        m_textField = new QLabel(contentView());
        m_textField->setObjectName(QStringLiteral("textField"));
        m_textField->setFont(messageFont());
        m_textField->setWordWrap(true);
        m_textField->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_textField->setText(text);
    layOutContent();
}

QPushButton *AlertBoxWidget::addButtonWithTitle(const QString &title, qint32 tag, qint32 row)
{
    row = qMax(0, row);
    // Rows left out are created too: a first button in row 2 makes rows 0 to 2, and each of them
    // takes room in the height.
    while (m_lastButtonLeftPositions.size() <= row)
        m_lastButtonLeftPositions.append(0);
    auto *button = new QPushButton(title, contentView());
    button->setFont(messageFont());
    button->setProperty("tag", tag);
    button->adjustSize();
    const qint64 used = m_lastButtonLeftPositions.at(row);
    m_buttons.append({button, row, used});
    // The next button starts left of this one. In a content 300 wide, a first button 60 wide sits
    // at x 240 and leaves an offset of 65; a second one 50 wide then sits at 300 - 50 - 65 = 185
    // and ends at 235, 5 short of the first.
    m_lastButtonLeftPositions[row] = qint64(std::floor(double(used + button->width() + buttonSpacing)));
    connect(button, &QPushButton::clicked, this, [this, button] { buttonClicked(button); });
    layOutContent();
    return button;
}

void AlertBoxWidget::buttonClicked(QPushButton *button)
{
    if (!button)
        return;
    m_lastButtonClickedTag = button->property("tag").toInt();
    commit(button);
}

void AlertBoxWidget::setShowsOptionsWidget(bool shows)
{
    if (shows) {
        // Asking for the table again keeps the one that is there.
        if (!m_optionsTableView) {
            m_optionsTableView = new OptionsTableView(contentView());
            m_optionsTableView->setDelegate(this);
        }
    } else if (m_optionsTableView) {
        // The QPointer turns null with the deletion, so the layout below no longer counts the
        // table.
        delete m_optionsTableView;
    }
    layOutContent();
}

void AlertBoxWidget::didSelectOptionWithTag(qint32 tag, const QVariant &userInfo)
{
    m_lastClickedUserInfoInOptionTableView = userInfo;
    m_lastClickedTagInOptionTableView = tag;
    commit();
}

qint64 AlertBoxWidget::requiredContentHeight() const
{
    const int width = contentView()->width();
    qint64 textHeight = 0;
    if (m_textField && !m_textField->text().isEmpty()) {
        textHeight = qint64(std::floor(
            StringAdditions::heightOfStringWhenDrawingWithWidth(m_textField->text(), width, messageFont())));
    }
    // A message 30 high with two button rows takes 30 + 48 + 40 = 118; a table makes it 268.
    qint64 height = textHeight + rowHeight * m_lastButtonLeftPositions.size() + frameHeight;
    if (m_optionsTableView)
        height += tableHeight;
    return height;
}

void AlertBoxWidget::layOutContent()
{
    // Laid out from the bottom: button rows, then the table, the message and the headline on top.
    QWidget *content = contentView();
    const int width = content->width();
    const int height = content->height();
    const int rows = int(m_lastButtonLeftPositions.size());
    if (m_headlineTextField)
        m_headlineTextField->setGeometry(0, 0, width, headlineHeight);
    int messageBottom = height - headlineHeight;
    if (m_optionsTableView) {
        // At height 268 with two rows the table starts at 268 - 48 - 150 = 70, so the message gets
        // the room from 20 to 70.
        const int tableTop = height - rowHeight * rows - tableHeight;
        m_optionsTableView->setGeometry(0, tableTop, width, tableHeight);
        // Beside a table the message keeps to the room above it.
        messageBottom = qMin(messageBottom, tableTop);
    }
    if (m_textField)
        m_textField->setGeometry(0, 20, width, qMax(0, messageBottom - 20));
    for (const RowButton &entry : m_buttons) {
        // A button deleted elsewhere is skipped, but the width it took in its row stays taken.
        if (!entry.button)
            continue;
        const int x = width - entry.button->width() - int(entry.rightOffset);
        // Row 0 touches the bottom edge; each further row lies 24 higher.
        const int y = height - rowHeight * entry.row - buttonHeight;
        entry.button->setGeometry(x, y, entry.button->width(), buttonHeight);
    }
}

void AlertBoxWidget::showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge)
{
    // The height has to be set first, because the layout measures from the bottom edge. The
    // popover is shown last, with its content in final size.
    contentView()->resize(contentView()->width(), int(requiredContentHeight()));
    layOutContent();
    BaseFloatingWidget::showWithRect(rect, ofView, andPreferredEdge);
}
