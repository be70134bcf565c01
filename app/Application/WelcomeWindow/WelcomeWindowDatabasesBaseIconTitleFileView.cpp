/*
 * Lays out and paints a tile made of an icon, a name line and a date line, with a spinner that can
 * lie over the icon. Setters store a value and ask for a repaint, and each paintEvent draws from
 * that stored state alone. A resize leads to layoutTile(), which places the parts from the tile's
 * size and two virtual numbers, iconScaling() and bottomSpacingUnderText(), and shortens the name
 * again for the new width. The spinner and the half-faded icon belong together: both are set when
 * an action starts and both are undone by the next update().
 */
#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseIconTitleFileView.h"

#include "app/Controls/ApplicationTexts.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QtMath>

WelcomeWindowDatabasesIconView::WelcomeWindowDatabasesIconView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(false);
    // Clicks pass through to the tile, which does the counting; the labels and the spinner are set
    // the same way.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WelcomeWindowDatabasesIconView::setImage(const QImage &image)
{
    m_image = image;
    QWidget::update();
}

void WelcomeWindowDatabasesIconView::setAlphaValue(qreal alpha)
{
    m_alpha = alpha;
    QWidget::update();
}

void WelcomeWindowDatabasesIconView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_alpha);
    // The size is in points, so a 360 x 360 pixel image of ratio 2 counts as 180 x 180. In a view
    // of 180 x 178 it is fitted to 178 x 178 and starts at x = 1.
    const QSizeF natural = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QSizeF fitted = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_image);
}

WelcomeWindowDatabasesSpinner::WelcomeWindowDatabasesSpinner(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void WelcomeWindowDatabasesSpinner::startAnimation()
{
    // A second start keeps the running timer; a new one would overwrite the id, and the old timer
    // could no longer be killed.
    if (!m_timer)
        m_timer = startTimer(80);
    show();
}

void WelcomeWindowDatabasesSpinner::stopAnimation()
{
    if (m_timer)
        killTimer(m_timer);
    // Zero is also what isAnimating() takes for "stopped".
    m_timer = 0;
    hide();
}

void WelcomeWindowDatabasesSpinner::timerEvent(QTimerEvent *)
{
    // Twelve steps of 80 ms make one turn in 960 ms.
    m_step = (m_step + 1) % 12;
    QWidget::update();
}

void WelcomeWindowDatabasesSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal radius = qMin(width(), height()) / 2.0;
    for (int i = 0; i < 12; ++i) {
        // Adding 12 keeps the remainder from going negative: at step 2, spoke 5 has age 9 and
        // alpha 255 - 162 = 93. The newest spoke is opaque, and the oldest, of age 11, still has
        // alpha 57.
        const int age = (m_step - i + 12) % 12;
        painter.setPen(QPen(QColor(60, 60, 60, 255 - age * 18), radius / 5.0, Qt::SolidLine, Qt::RoundCap));
        // Restoring after each spoke keeps the angles from adding up.
        painter.save();
        painter.rotate(i * 30.0);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}

WelcomeWindowDatabasesBaseIconTitleFileView::WelcomeWindowDatabasesBaseIconTitleFileView(
    const QRect &frame, WelcomeWindowDatabasesView *databasesView)
    : WelcomeWindowDatabasesBaseFileView(frame, databasesView)
    , m_iconImageView(new WelcomeWindowDatabasesIconView(this))
    , m_nameTextField(new QLabel(this))
    , m_dateTextField(new QLabel(this))
    , m_spinner(new WelcomeWindowDatabasesSpinner(this))
{
    m_iconImageView->setObjectName(QStringLiteral("iconImageView"));
    m_nameTextField->setObjectName(QStringLiteral("nameTextField"));
    m_dateTextField->setObjectName(QStringLiteral("dateTextField"));
    for (QLabel *label : {m_nameTextField, m_dateTextField}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = label->font();
        font.setPixelSize(label == m_nameTextField ? 12 : 11);
        label->setFont(font);
    }
    QPalette secondary = m_dateTextField->palette();
    secondary.setColor(QPalette::WindowText, QColor(0, 0, 0, 128));
    m_dateTextField->setPalette(secondary);
    // Virtual calls made here do not reach a subclass, so one that overrides the layout or its
    // numbers has to lay out again in its own constructor.
    layoutTile();
}

void WelcomeWindowDatabasesBaseIconTitleFileView::setName(const QString &name)
{
    m_name = name;
    // The tooltip keeps the full name when the label shows it shortened.
    m_nameTextField->setToolTip(name);
    showElidedName();
}

void WelcomeWindowDatabasesBaseIconTitleFileView::showElidedName()
{
    m_nameTextField->setText(
        m_nameTextField->fontMetrics().elidedText(m_name, Qt::ElideMiddle, qMax(0, width() - 8)));
}

void WelcomeWindowDatabasesBaseIconTitleFileView::showSpinningProgressIndicatorUntilNextUpdate()
{
    m_iconImageView->setAlphaValue(0.5);
    m_spinner->raise();
    m_spinner->startAnimation();
}

void WelcomeWindowDatabasesBaseIconTitleFileView::forceRemoveSpinningProgressIndicator()
{
    m_iconImageView->setAlphaValue(1.0);
    m_spinner->stopAnimation();
}

bool WelcomeWindowDatabasesBaseIconTitleFileView::spinningProgressIndicatorIsShowing() const
{
    return m_spinner->isAnimating();
}

void WelcomeWindowDatabasesBaseIconTitleFileView::update()
{
    WelcomeWindowDatabasesBaseFileView::update();
    if (spinningProgressIndicatorIsShowing())
        forceRemoveSpinningProgressIndicator();
}

void WelcomeWindowDatabasesBaseIconTitleFileView::resizeEvent(QResizeEvent *)
{
    layoutTile();
}

// A tile 210 high with no bottom spacing leaves 178 for the icon, with the name at y = 178 and the
// date at y = 194. With a scaling of 0.7 the icon gets y = 53 and height 124, so a smaller icon
// still sits just above the name.
void WelcomeWindowDatabasesBaseIconTitleFileView::layoutTile()
{
    const qreal s = iconScaling();
    const int t = bottomSpacingUnderText();
    const int available = height() - 32 - t;
    m_iconImageView->setGeometry(0, int((1 - s) * available), width(), int(s * qMax(0, available)));
    m_nameTextField->setGeometry(0, height() - 32 - t, width(), 16);
    m_dateTextField->setGeometry(0, height() - 16 - t, width(), 16);
    m_spinner->setGeometry(m_iconImageView->x() + m_iconImageView->width() / 2 - 16,
        m_iconImageView->y() + m_iconImageView->height() / 2 - 16, 32, 32);
    showElidedName();
}

QImage WelcomeWindowDatabasesBaseIconTitleFileView::vectorIconNamed(const QString &name, const QSize &size)
{
    QImageReader reader(QStringLiteral(":/images/") + name + QStringLiteral(".svg"));
    const QSize natural = reader.size();
    // Without a usable box or a readable SVG, the image helper looks the name up instead.
    if (size.isEmpty() || !natural.isValid())
        return BRDrawing_ImagesHelper::imageNamed(name);
    // Drawn at the bottom of the box with room around it, like the icons of the databases.
    const QSize box = size * 2;
    // For a size of 180 x 178 the box is 360 x 356 pixels. A square icon becomes 299 x 299 and is
    // drawn at (30, 57), touching the bottom edge.
    const QSize drawn = natural.scaled(box * 0.84, Qt::KeepAspectRatio);
    reader.setScaledSize(drawn);
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(
        QPoint((box.width() - drawn.width()) / 2, box.height() - drawn.height()), reader.read());
    painter.end();
    // Set after the drawing, because a painter on an image of ratio 2 would take the positions
    // above as points and double them.
    image.setDevicePixelRatio(2.0);
    return image;
}

void WelcomeWindowDatabasesBaseIconTitleFileView::fillEmptyNameAndIcon(
    const QString &nameKey, const QString &iconName)
{
    if (m_name.isEmpty())
        setName(ApplicationTexts::mainTableText(nameKey));
    if (m_iconImageView->image().isNull())
        m_iconImageView->setImage(vectorIconNamed(iconName, m_iconImageView->size()));
}
