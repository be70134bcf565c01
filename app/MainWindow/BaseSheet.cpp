/*
 * Wraps a subclass's content view in a dialog, with a title strip above and a bar strip below, and
 * keeps the sheet alive while that dialog is open. init() loads the content and then builds the
 * dialog around it, so a sheet without content has no dialog and its open functions return at
 * once. The three ways to open share the order holdSelf, sheetWillAppear, m_isOpen; buttons,
 * Escape and the close box all end in close(). The held and released flags decide together when
 * the object is deleted: the later of closing and release() schedules it.
 */
#include "app/MainWindow/BaseSheet.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/TintColorAdditions.h"
#include "app/MainWindow/PanesLogging.h"

#include "platform/Widgets/NibCache.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>

namespace {
void fillTinted(QWidget *view, QPainter &painter)
{
    const QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(view);
    if (!tint.isValid())
        return;
    // 95 % of the way from the tint towards a light grey.
    const QColor light = QColor::fromRgbF(0.95f, 0.95f, 0.95f);
    const float t = 0.95f;
    // Each channel covers 95 % of its distance to the grey: a tint channel of 0.2 becomes 0.2 +
    // 0.75 × 0.95 = 0.9125, so even a strong tint leaves just a slight hue.
    const QColor blended = QColor::fromRgbF(tint.redF() + (light.redF() - tint.redF()) * t,
        tint.greenF() + (light.greenF() - tint.greenF()) * t,
        tint.blueF() + (light.blueF() - tint.blueF()) * t);
    painter.fillRect(view->rect(), blended);
}

void strokeEdge(QWidget *view, QPainter &painter, bool lowerEdge)
{
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.15f));
    // Half a pixel inwards is the middle of a pixel row: a strip 38 high is stroked at 37.5,
    // within its last row, where 38 would lie outside the widget.
    const qreal y = lowerEdge ? view->height() - 0.5 : 0.5;
    painter.drawLine(QPointF(0, y), QPointF(view->width(), y));
}
} // namespace

BaseSheet_HeaderView::BaseSheet_HeaderView(const QRect &frame, BaseSheet *baseSheet, QWidget *parent)
    : QWidget(parent)
    , m_baseSheet(baseSheet)
{
    setObjectName(QStringLiteral("BaseSheet_HeaderView"));
    setGeometry(frame);
}

void BaseSheet_HeaderView::setHeaderStyle(int style)
{
    m_style = style;
    update();
}

void BaseSheet_HeaderView::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void BaseSheet_HeaderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    fillTinted(this, painter);
    if (m_style == 0)
        strokeEdge(this, painter, true);
    if (m_title.isEmpty())
        return;
    QFont font = this->font();
    font.setPixelSize(16);
    painter.setFont(font);
    // A faint light copy below the title gives it its embossed look.
    const QRect box(10, 6, width() - 20, height() - 12);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(box.translated(0, 1), Qt::AlignCenter | Qt::TextSingleLine, m_title);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

BaseSheet_FooterView::BaseSheet_FooterView(const QRect &frame, BaseSheet *baseSheet, QWidget *parent)
    : QWidget(parent)
    , m_baseSheet(baseSheet)
{
    setObjectName(QStringLiteral("BaseSheet_FooterView"));
    setGeometry(frame);
}

void BaseSheet_FooterView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    fillTinted(this, painter);
    strokeEdge(this, painter, false);
}

BaseSheet::BaseSheet(QObject *parent)
    : QObject(parent)
{
}

namespace {
// Every sheet while it is open, for the questions of a closing window.
QList<BaseSheet *> &openSheets()
{
    static QList<BaseSheet *> sheets;
    return sheets;
}
} // namespace

// Compares top-level windows, so any widget inside the window will do as the argument. A sheet
// that was never opened on a window has no windowForSheet and is skipped. The result is a copy, so
// closing sheets while walking it does not disturb the walk.
QList<BaseSheet *> BaseSheet::openSheetsOnWindow(const QWidget *window)
{
    QList<BaseSheet *> found;
    if (!window)
        return found;
    for (BaseSheet *sheet : std::as_const(openSheets())) {
        if (sheet->isOpen() && sheet->windowForSheet()
            && sheet->windowForSheet()->window() == window->window())
            found.append(sheet);
    }
    return found;
}

BaseSheet::~BaseSheet()
{
    openSheets().removeAll(this);
    if (m_headerView)
        m_headerView->setBaseSheet(nullptr);
    if (m_footerView)
        m_footerView->setBaseSheet(nullptr);
    if (m_sheet) {
        // The filter goes before the dialog does, so the events sent while it is destroyed no
        // longer reach this half-destroyed sheet. Deleting the dialog deletes the content inside
        // it and clears the guarded m_contentView, which makes the last delete a no-op.
        m_sheet->removeEventFilter(this);
        delete m_sheet;
    }
    delete m_contentView; // only when it never made it into a window
}

// Called from a subclass's constructor, so the virtual hooks it reaches are those of that class,
// not of one derived further.
void BaseSheet::init()
{
    m_contentView = nullptr;
    loadNib();
    createSheet();
}

void BaseSheet::loadNib()
{
    if (m_nibLoaded)
        return;
    const QString name = nibName();
    if (!name.isEmpty()) {
        if (!NibCache::nibNamed(name, NibCache::QuietlyMissingFile)) {
            qCWarning(lcPanes).noquote() << QStringLiteral("Failed to load Sheet Window Nib '%1'").arg(name);
            return;
        }
        m_contentView = NibCache::instantiate(name, this);
        // A bottom bar that is already set wins over one found in the interface file. The bar is
        // then detached from the content, because createSheet measures it separately and moves it
        // into the footer.
        if (m_contentView && !m_bottomBarContentView)
            m_bottomBarContentView =
                m_contentView->findChild<QWidget *>(QStringLiteral("bottomBarContentView"));
        if (m_bottomBarContentView)
            m_bottomBarContentView->setParent(nullptr);
    } else {
        m_contentView = manuallyCreateContentView();
    }
    if (!m_contentView)
        return;
    // Set on success alone, so a failed load can be tried again. nibDidLoad runs before
    // createSheet, when sheet() is still null.
    m_nibLoaded = true;
    nibDidLoad();
}

void BaseSheet::createSheet()
{
    if (m_sheet || !m_contentView)
        return;
    // A view sized by its interface file, or by its maker, keeps that size; one built in code and
    // never sized has only Qt's default size of a new window (640 × 480), so its layout's wish counts.
    const auto wantedSize = [](const QWidget *view) {
        return view->testAttribute(Qt::WA_Resized) && !view->size().isEmpty() ? view->size()
                                                                              : view->sizeHint();
    };
    const QSize content = wantedSize(m_contentView);
    const int width = content.width();
    int height = content.height();
    m_footerHeight = 0;
    if (m_bottomBarContentView) {
        m_footerHeight = wantedSize(m_bottomBarContentView).height();
        height += m_footerHeight;
    }
    const QString title = titleForHeader();
    // An empty title or header style 2 gives no header strip. With a title, content of 600 × 300
    // and a bar 44 high make a dialog of 600 × 382.
    m_headerHeight = !title.isEmpty() && headerStyle() != 2 ? headerHeight : 0;
    height += m_headerHeight;

    auto *window = new QDialog;
    window->setObjectName(metaObject()->className());
    // Escape and reject() end the dialog without a close event: the sheet must still end, or it
    // would stay open for its re-open guard and hold itself for ever.
    connect(window, &QDialog::finished, this, [this] {
        if (m_isOpen)
            close(nullptr);
    });
    // A window that goes while the sheet is open (its parent window closed) ends the sheet too, or
    // the sheet would hold itself for ever.
    connect(window, &QObject::destroyed, this, [this] {
        if (!m_isOpen)
            return;
        m_isOpen = false;
        giveUpSelf();
    });
    window->setSizeGripEnabled(false);
    if (!title.isEmpty())
        window->setWindowTitle(title);
    window->setMinimumSize(minSheetSize().boundedTo(QSize(width, height)));
    window->setMaximumSize(maxSheetSize().expandedTo(QSize(width, height)));
    if (isResizable()) {
        window->setMinimumSize(minSheetSize());
        window->setMaximumSize(maxSheetSize());
    } else {
        window->setFixedSize(width, height);
    }
    window->resize(width, height);
    // setParent hides a widget, hence the show() after it; from here the dialog owns the content.
    m_contentView->setParent(window);
    m_contentView->show();
    if (m_bottomBarContentView) {
        m_footerView =
            new BaseSheet_FooterView(QRect(0, height - m_footerHeight, width, m_footerHeight), this, window);
        m_bottomBarContentView->setParent(m_footerView);
        m_bottomBarContentView->setGeometry(0, 0, width, m_footerHeight);
        m_bottomBarContentView->show();
    }
    if (m_headerHeight > 0) {
        m_headerView = new BaseSheet_HeaderView(QRect(0, 0, width, headerHeight), this, window);
        m_headerView->setHeaderStyle(headerStyle());
        m_headerView->setTitle(title);
    }
    window->installEventFilter(this);
    m_sheet = window;
    // Measures the dialog itself, since the minimum of a resizable sheet may have enlarged it: a
    // computed 400 × 338 opens as 500 × 400 under the default minimum. The filter was not yet
    // installed at the resize above, so this first layout is done by hand.
    layoutStrips();
}

void BaseSheet::layoutStrips()
{
    if (!m_sheet)
        return;
    const int width = m_sheet->width();
    const int height = m_sheet->height();
    if (m_headerView)
        m_headerView->setGeometry(0, 0, width, headerHeight);
    if (m_footerView) {
        m_footerView->setGeometry(0, height - m_footerHeight, width, m_footerHeight);
        if (m_bottomBarContentView)
            m_bottomBarContentView->setGeometry(0, 0, width, m_footerHeight);
    }
    if (m_contentView)
        m_contentView->setGeometry(0, m_headerHeight, width, height - m_headerHeight - m_footerHeight);
}

bool BaseSheet::eventFilter(QObject *watched, QEvent *event)
{
    // The type is checked first: a dialog being destroyed still sends events, and reading the
    // guarded pointer then would treat a half-destroyed widget as a dialog.
    const bool interesting = event->type() == QEvent::Resize || event->type() == QEvent::Close;
    if (interesting && watched == m_sheet) {
        if (event->type() == QEvent::Resize)
            layoutStrips();
        // Escape or the window's close box end the sheet through close, like a button does.
        if (event->type() == QEvent::Close && m_isOpen) {
            event->ignore();
            close(nullptr);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void BaseSheet::holdSelf()
{
    m_heldBySelf = true;
    if (!openSheets().contains(this))
        openSheets().append(this);
}

// Uses deleteLater because the callers are still running inside this object or inside a signal of
// its dialog.
void BaseSheet::giveUpSelf()
{
    m_heldBySelf = false;
    openSheets().removeAll(this);
    if (m_released)
        deleteLater();
}

// A sheet that refused to open is not held, so releasing it right after the attempt still deletes
// it.
void BaseSheet::release()
{
    m_released = true;
    if (!m_heldBySelf)
        deleteLater();
}

// When the sheet is already open or has no dialog, the handler is dropped without being called.
void BaseSheet::openAsSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler)
{
    if (m_isOpen || !m_sheet)
        return;
    BaseFloatingWidget::closeCurrentTopmostWidget();
    m_openedAsSheet = true;
    m_openedAsWindow = false;
    holdSelf();
    m_windowForSheet = window ? window->window() : nullptr;
    m_completionHandler = std::move(completionHandler);
    sheetWillAppear();
    m_isOpen = true;
    const QSize size = m_sheet->size();
    // The window becomes the dialog's owner here, so its deletion takes the dialog along and sets
    // off the destroyed connection made in createSheet. The size is put back afterwards, whatever
    // the change of parent did to it.
    m_sheet->setParent(m_windowForSheet, Qt::Sheet);
    m_sheet->resize(size);
    m_sheet->setWindowModality(m_windowForSheet ? Qt::WindowModal : Qt::ApplicationModal);
    m_sheet->open();
    sheetDidAppear();
}

qint64 BaseSheet::openAsModal()
{
    if (m_isOpen || !m_sheet)
        return 0;
    m_openedAsSheet = false;
    m_openedAsWindow = false;
    holdSelf();
    sheetWillAppear();
    m_isOpen = true;
    // Told before exec(), which does not return until the dialog has ended.
    sheetDidAppear();
    m_sheet->setWindowModality(Qt::ApplicationModal);
    // exec() runs an event loop of its own, in which a released sheet may be deleted; without the
    // guard the members below would be read from a dead object.
    QPointer<BaseSheet> self(this);
    const int answer = m_sheet->exec();
    if (!self)
        return 0;
    m_modalSession = answer;
    return m_modalSessionResult;
}

void BaseSheet::openAsWindow()
{
    if (m_isOpen || !m_sheet)
        return;
    m_openedAsSheet = false;
    m_openedAsWindow = true;
    holdSelf();
    sheetWillAppear();
    m_isOpen = true;
    sheetDidAppear();
    m_sheet->setWindowModality(Qt::NonModal);
    m_sheet->show();
    m_sheet->raise();
    m_sheet->activateWindow();
}

// The result must be set before this call, as done() and the completion handler both receive it:
// setModalSessionResult(1) ends in done(1) and handler(1). sheetWillClose still sees the sheet as
// open.
void BaseSheet::close(QObject *)
{
    if (!m_isOpen)
        return;
    sheetWillClose();
    // Cleared before done(), which emits finished; the connection in createSheet would otherwise
    // call close() again.
    m_isOpen = false;
    if (m_sheet) {
        // done() ends a modal run and hides the window alike.
        m_sheet->done(int(m_modalSessionResult));
    }
    if (m_openedAsSheet && m_completionHandler) {
        // Moved out before the call, so the handler runs once and what it captured is freed
        // straight afterwards.
        auto handler = std::move(m_completionHandler);
        m_completionHandler = {};
        handler(int(m_modalSessionResult));
    }
    giveUpSelf();
}

QVariant BaseSheet::userInfo() const
{
    // The copy is made under the lock, so a reader on another thread gets the old or the new value
    // whole.
    std::lock_guard<std::mutex> lock(m_userInfoMutex);
    return m_userInfo;
}

void BaseSheet::setUserInfo(const QVariant &info)
{
    std::lock_guard<std::mutex> lock(m_userInfoMutex);
    m_userInfo = info;
}
