/*
 * Shows a book template as a tile whose sample picture follows the pointer, and reports a chosen
 * template to the library's delegate. Pointer moves set m_currentIndex, from which thumbnail picks
 * the image that the base class paints. A left press starts a single-shot timer, and either its
 * timeout or a double click ends in delayedCallDelegateForSelectionOfTemplate. Releases go to the
 * base class.
 */
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookTemplateItemView.h"

#include "app/FunctionPanes/Publish/Books/BooksStartView.h"

#include "KinweaveCore/Books/BookBaseTemplate.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

BooksStartViewSectionBookTemplateItemView::BooksStartViewSectionBookTemplateItemView(
    const QString &templateClassName, const QRect &frame, QWidget *parent)
    : BooksStartViewSectionItemView(frame, parent)
    , m_templateClassName(templateClassName)
    , m_templateThumbnailNames(BookBaseTemplate::templateThumbnailNamesForClassName(templateClassName))
{
    setObjectName(templateClassName);
    // Without tracking, Qt sends move events only while a button is held, and the samples would
    // not change on mere hovering.
    setMouseTracking(true);
}

BooksStartViewSectionBookTemplateItemView::~BooksStartViewSectionBookTemplateItemView()
{
    cancelPendingChoice();
}

QString BooksStartViewSectionBookTemplateItemView::title() const
{
    return BookBaseTemplate::templateNameForClassName(m_templateClassName);
}

// Not cached in the tile, since the picture changes with the index. A template without sample
// names fails the range test even at index 0, and the null image makes the base class show its
// placeholder.
QImage BooksStartViewSectionBookTemplateItemView::thumbnail()
{
    if (m_currentIndex < 0 || m_currentIndex >= m_templateThumbnailNames.size())
        return QImage();
    const QString name = m_templateThumbnailNames.at(m_currentIndex);
    return name.isEmpty() ? QImage() : BRDrawing_ImagesHelper::imageNamed(name);
}

// The tile is cut into count strips of equal width. With a width of 200 and 4 samples a strip is
// 50 wide, so x = 120 gives floor(2.4) = 2. At x = 200 the result would be 4, which is limited to
// 3.
int BooksStartViewSectionBookTemplateItemView::indexForPosition(qreal x, qreal width, int count)
{
    if (x <= 0 || count <= 0 || width <= 0)
        return 0;
    const int index = int(std::floor(x / (width / count)));
    return std::min(index, count - 1);
}

void BooksStartViewSectionBookTemplateItemView::updateIndex(qreal x)
{
    const int index = indexForPosition(x, width(), int(m_templateThumbnailNames.size()));
    // Repaints only when the pointer enters another strip, not on each move.
    if (index != m_currentIndex) {
        m_currentIndex = index;
        update();
    }
}

bool BooksStartViewSectionBookTemplateItemView::hasPendingChoice() const
{
    return m_choiceTimer && m_choiceTimer->isActive();
}

void BooksStartViewSectionBookTemplateItemView::cancelPendingChoice()
{
    if (m_choiceTimer)
        m_choiceTimer->stop();
}

// Reached from the timeout and from a double click. Stopping the timer first makes sure that a
// direct call is not followed by a second one. If the tile has lost its library by then, the
// choice is dropped.
void BooksStartViewSectionBookTemplateItemView::delayedCallDelegateForSelectionOfTemplate()
{
    cancelPendingChoice();
    BooksStartView *library = booksStartView();
    if (library && library->delegate())
        library->delegate()->didSelectTemplateWithClassName(m_templateClassName);
}

void BooksStartViewSectionBookTemplateItemView::mousePressEvent(QMouseEvent *event)
{
    // Any new press ends a waiting choice, so a right click within the interval also takes back
    // the left click before it.
    cancelPendingChoice();
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The second click of a double click arrives as its own event; until then a click waits.
    if (!m_choiceTimer) {
        m_choiceTimer = new QTimer(this);
        m_choiceTimer->setSingleShot(true);
        connect(m_choiceTimer, &QTimer::timeout, this,
            &BooksStartViewSectionBookTemplateItemView::delayedCallDelegateForSelectionOfTemplate);
    }
    // With an interval of 400 ms, a single press reports the template after 400 ms. If a second
    // click comes at 250 ms, Qt delivers it as a double click, which stops the timer and reports
    // the template once, right then.
    m_choiceTimer->start(QApplication::doubleClickInterval());
    event->accept();
}

void BooksStartViewSectionBookTemplateItemView::mouseDoubleClickEvent(QMouseEvent *event)
{
    cancelPendingChoice();
    if (event->button() == Qt::LeftButton)
        delayedCallDelegateForSelectionOfTemplate();
    event->accept();
}

void BooksStartViewSectionBookTemplateItemView::mouseMoveEvent(QMouseEvent *event)
{
    updateIndex(event->position().x());
    QWidget::mouseMoveEvent(event);
}

void BooksStartViewSectionBookTemplateItemView::enterEvent(QEnterEvent *event)
{
    updateIndex(event->position().x());
    m_mouseIsInside = true;
    setShadowBlurRadius(4);
    // Repaints even if the index stayed the same, because the larger shadow has to appear.
    update();
}

void BooksStartViewSectionBookTemplateItemView::leaveEvent(QEvent *)
{
    // Back to the first sample and the normal shadow, so a tile at rest looks the same wherever
    // the pointer left it.
    m_currentIndex = 0;
    m_mouseIsInside = false;
    setShadowBlurRadius(2);
    update();
}
