/*
 * Runs the sheet that sends the web site to a disc, a folder or an FTP server. The pages are built
 * once with the content view; when the sheet appears the menu is filled, the FTP settings are
 * loaded and the folder page is chosen, and each new choice fits the window to its page. Burning
 * and saving close the sheet first and leave the work to the preview pane. An upload keeps it
 * open: the pane exports into a folder, then the upload controller sends that folder and reports
 * back here as to its delegate. The FTP settings are stored when the sheet is destroyed.
 */
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportExportToSheet.h"

#include "app/Controls/ChoiceQuestion.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportFTPKeyChain.h"
#include "app/FunctionPanes/Publish/WebSite/WebSiteExportPreviewPane.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/WebSite/FTPUploadController.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

namespace K = WebSiteExportExportToSheetKeys;

namespace {

QString text(const char *key)
{
    return L(WebSiteExportKeys::TextTable, key);
}

QString common(const char *key)
{
    return L("CoreCommon", key);
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

QLabel *explanation(const char *textKey, QWidget *parent)
{
    auto *label = new QLabel(text(textKey), parent);
    label->setWordWrap(true);
    return label;
}

// Cancel at the left, the page's own action at the right.
QHBoxLayout *buttonRow(QPushButton *cancel, QPushButton *action)
{
    auto *row = new QHBoxLayout;
    row->addWidget(cancel);
    row->addStretch();
    row->addWidget(action);
    action->setDefault(true);
    return row;
}

// The name becomes the object name, by which the button can be found among the page's children.
QPushButton *button(const QString &title, const char *name, QWidget *parent)
{
    auto *made = new QPushButton(title, parent);
    made->setObjectName(QLatin1String(name));
    made->setMinimumWidth(90);
    return made;
}

// The sheet's content: each change of its frame lays the sheet out again.
class ExportToContentView : public QWidget
{
public:
    // May be empty, in which case a resize does nothing more than usual.
    std::function<void()> frameChanged;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (frameChanged)
            frameChanged();
    }
};

} // namespace

WebSiteExportExportToSheet::WebSiteExportExportToSheet(WebSiteExportPreviewPane *pane)
    : BaseSheet(nullptr)
{
    // m_pane isn't assigned until init() has returned, so nothing that runs inside it may count on
    // the pane.
    init();
    m_pane = pane;
}

WebSiteExportExportToSheet::~WebSiteExportExportToSheet()
{
    // Comes first, while the fields can still be read. It runs however the sheet was ended, so
    // what was typed is kept after Cancel too.
    storeFTPUploadConfigToDefaults();
    // The transfer ends with the sheet; nothing reports to it any more.
    if (m_ftpUploadController)
        m_ftpUploadController->setFtpUploadControllerDelegate(nullptr);
    m_ftpUploadController.reset();
}

QString WebSiteExportExportToSheet::titleForHeader() const
{
    return text("_WebSiteExport_ExportToSheet_Title");
}

QString WebSiteExportExportToSheet::megabytes(quint64 bytes)
{
    // One megabyte is 1024 × 1024 bytes here: 1572864 bytes give "1.5".
    return QString::number(double(bytes) / 1048576.0, 'f', 1);
}

QString WebSiteExportExportToSheet::duration(double seconds)
{
    // Fractions are dropped and negative times count as 0, so 3725.9 becomes 01:02:05. Hours
    // aren't wrapped at 24, and beyond 99 they simply take more digits.
    const qint64 whole = qint64(seconds < 0 ? 0 : seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg((whole / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString WebSiteExportExportToSheet::savedURLForSaveExportDestination()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString folder = defaults->objectForKey(key(K::SavedDestination)).toString();
    if (folder.isEmpty())
        return QString();
    // A folder that no longer exists is forgotten at once, so the sheet starts without a
    // destination instead of with a dead path. A drive that isn't mounted at this moment counts as
    // gone too.
    if (!QFileInfo(folder).isDir()) {
        defaults->removeObjectForKey(key(K::SavedDestination));
        return QString();
    }
    return folder;
}

void WebSiteExportExportToSheet::saveURLForSaveExportDestination(const QString &folder)
{
    // cleanPath() stores one plain form, so "/a/b/../c/" is kept as "/a/c". An empty folder is
    // handed over as an invalid QVariant, not as an empty string.
    UserDefaults::standardUserDefaults()->setObjectForKey(
        folder.isEmpty() ? QVariant() : QVariant(QDir::cleanPath(folder)), key(K::SavedDestination));
}

// Builds the three pages without a parent, then puts them into the container, hidden, so that
// showPage() alone decides which one is seen. The menu stays empty until sheetWillAppear().
QWidget *WebSiteExportExportToSheet::manuallyCreateContentView()
{
    auto *view = new ExportToContentView;
    view->setObjectName(QStringLiteral("exportToSheetContent"));
    view->frameChanged = [this] {
        layoutSheet();
    };
    m_menuView = new WebSiteExportExportToMenuView(view);
    m_menuView->setObjectName(QStringLiteral("menuView"));
    m_containerView = new WebSiteExportExportToContainerView(view);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    m_burnView = buildBurnView();
    m_saveView = buildSaveView();
    m_ftpUploadView = buildFTPUploadView();
    for (QWidget *page : {m_burnView.data(), m_saveView.data(), m_ftpUploadView.data()}) {
        page->setParent(m_containerView);
        page->hide();
    }
    // A provisional size, 100 for the menu beside a page of 440 × 170;
    // menuViewSelectionDidChange() computes the real one from the menu and the chosen page.
    view->resize(100 + m_saveView->width(), m_saveView->height());
    return view;
}

// The button of this page follows the disc's name: it is enabled only while the name holds more
// than spaces.
QWidget *WebSiteExportExportToSheet::buildBurnView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("burnView"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->addWidget(explanation("_WebSiteExport_Burn_Explanation", page));
    auto *form = new QFormLayout;
    m_discName = new QLineEdit(page);
    m_discName->setObjectName(QStringLiteral("currentCDDVDNameTextField"));
    m_discName->setMaxLength(32);
    connect(m_discName, &QLineEdit::textChanged, this, &WebSiteExportExportToSheet::discNameDidChange);
    form->addRow(text("_WebSiteExport_Burn_DiscName"), m_discName);
    layout->addLayout(form);
    layout->addStretch();
    QPushButton *cancel = button(common("_Common_CancelButton"), "closeButton", page);
    connect(cancel, &QPushButton::clicked, this, &WebSiteExportExportToSheet::closeSheet);
    m_burnButton = button(text("_WebSiteExport_Burn_Button"), "burnButton", page);
    connect(m_burnButton, &QPushButton::clicked, this, &WebSiteExportExportToSheet::startBurnExport);
    layout->addLayout(buttonRow(cancel, m_burnButton));
    // A starting size: menuViewSelectionDidChange() reads the page's size to fit the window, so a
    // page that gains rows needs a larger one here.
    page->resize(440, 190);
    return page;
}

QWidget *WebSiteExportExportToSheet::buildSaveView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("saveView"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->addWidget(explanation("_WebSiteExport_Save_Explanation", page));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(text("_WebSiteExport_Save_Destination"), page));
    m_destination = new QLineEdit(page);
    m_destination->setObjectName(QStringLiteral("currentDestinationPathControl"));
    // The path changes through setDestination() alone, which keeps the export button in step with
    // it.
    m_destination->setReadOnly(true);
    m_destination->setPlaceholderText(text("_WebSiteExport_Save_NoFolder"));
    row->addWidget(m_destination, 1);
    QPushButton *choose = button(text("_WebSiteExport_Save_ChooseButton"), "chooseDestinationButton", page);
    connect(choose, &QPushButton::clicked, this, &WebSiteExportExportToSheet::selectSaveExportDestination);
    row->addWidget(choose);
    layout->addLayout(row);
    layout->addStretch();
    QPushButton *cancel = button(common("_Common_CancelButton"), "closeButton", page);
    connect(cancel, &QPushButton::clicked, this, &WebSiteExportExportToSheet::closeSheet);
    m_exportButton = button(text("_WebSiteExport_Save_ExportButton"), "exportButton", page);
    connect(m_exportButton, &QPushButton::clicked, this, &WebSiteExportExportToSheet::startSaveExport);
    layout->addLayout(buttonRow(cancel, m_exportButton));
    page->resize(440, 170);
    return page;
}

QWidget *WebSiteExportExportToSheet::buildFTPUploadView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FTPUploadView"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->addWidget(explanation("_WebSiteExport_FTP_Explanation", page));
    auto *form = new QFormLayout;
    // Makes one labelled row and stores the field in the given member. The name is the object
    // name, the label a key of the text table.
    const auto field = [&](QPointer<QLineEdit> &target, const char *name, const char *label) {
        target = new QLineEdit(page);
        target->setObjectName(QLatin1String(name));
        form->addRow(text(label), target);
    };
    field(m_server, "serverTextField", "_WebSiteExport_FTP_Server");
    field(m_port, "portTextField", "_WebSiteExport_FTP_Port");
    m_port->setMaximumWidth(80);
    // Only a hint in the empty field, not a value: with nothing typed, serverAddress() receives an
    // empty port.
    m_port->setPlaceholderText(QStringLiteral("21"));
    field(m_path, "pathTextField", "_WebSiteExport_FTP_Path");
    field(m_user, "userTextField", "_WebSiteExport_FTP_User");
    field(m_password, "passwordSecureTextField", "_WebSiteExport_FTP_Password");
    m_password->setEchoMode(QLineEdit::Password);
    m_useTLS = new QCheckBox(text("_WebSiteExport_FTP_UseTLS"), page);
    m_useTLS->setObjectName(QStringLiteral("useTLSCheckBox"));
    // Set before the signal is connected: useTLSDidChange() works on the warning label, which
    // isn't made until further down.
    m_useTLS->setChecked(true);
    connect(m_useTLS, &QCheckBox::toggled, this, &WebSiteExportExportToSheet::useTLSDidChange);
    form->addRow(QString(), m_useTLS);
    layout->addLayout(form);
    m_plainWarning = new QLabel(text("_WebSiteExport_FTP_PlainWarning"), page);
    m_plainWarning->setObjectName(QStringLiteral("plainTextWarning"));
    m_plainWarning->setWordWrap(true);
    m_plainWarning->setStyleSheet(QStringLiteral("color: #a33;"));
    layout->addWidget(m_plainWarning);
    m_keychainWarning = new QLabel(text("_WebSiteExport_FTP_NoKeychain"), page);
    m_keychainWarning->setObjectName(QStringLiteral("keychainWarning"));
    m_keychainWarning->setWordWrap(true);
    m_keychainWarning->setStyleSheet(QStringLiteral("color: #a33;"));
    layout->addWidget(m_keychainWarning);
    m_progressIndicator = new QProgressBar(page);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // The bar moves in thousandths; uploadedBytes() scales to this range, so the two have to be
    // changed together.
    m_progressIndicator->setRange(0, 1000);
    m_progressIndicator->setTextVisible(false);
    layout->addWidget(m_progressIndicator);
    m_progressText = new QLabel(page);
    m_progressText->setObjectName(QStringLiteral("progressTextField"));
    layout->addWidget(m_progressText);
    layout->addStretch();
    QPushButton *cancel = button(common("_Common_CancelButton"), "cancelUploadButton", page);
    // Unlike on the other pages, this Cancel first stops a running transfer and closes the sheet
    // only when there is none.
    connect(cancel, &QPushButton::clicked, this, &WebSiteExportExportToSheet::cancelUpload);
    m_uploadButton = button(text("_WebSiteExport_FTP_UploadButton"), "uploadButton", page);
    connect(m_uploadButton, &QPushButton::clicked, this, &WebSiteExportExportToSheet::startUpload);
    layout->addLayout(buttonRow(cancel, m_uploadButton));
    page->resize(460, 390);
    return page;
}

void WebSiteExportExportToSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    m_progressIndicator->hide();
    m_progressText->hide();
    // Tells the user beforehand that the password can't be kept when there is no secret store.
    m_keychainWarning->setVisible(!SecretStore::isAvailable());
    // Also sets the export button: without a remembered folder it starts disabled.
    setDestination(savedURLForSaveExportDestination());
}

void WebSiteExportExportToSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // The items are made at the first appearance only; otherwise each further one would add them
    // again. The FTP settings below are read every time.
    if (!m_menuFilled) {
        m_menuFilled = true;
        m_menuView->setMenuViewDelegate(this);
        struct Item
        {
            QWidget *page;
            const char *identifier;
            const char *icon;
            const char *selectedIcon;
            const char *title;
        };
        // The order counts: it is the order in the menu, and the page chosen at the start is found
        // by its position.
        const Item items[] = {
            {m_burnView, "burn", "WebSiteExport_Burn.png", "WebSiteExport_BurnSelected.png",
                "_WebSiteExport_Export_MenuItemTitle_Burn"},
            {m_saveView, "save", "WebSiteExport_Save.png", "WebSiteExport_SaveSelected.png",
                "_WebSiteExport_Export_MenuItemTitle_Save"},
            {m_ftpUploadView, "upload", "WebSiteExport_FTPUpload.png", "WebSiteExport_FTPUploadSelected.png",
                "_WebSiteExport_Export_MenuItemTitle_Upload"},
        };
        for (const Item &entry : items) {
            auto *item = new WebSiteExportExportToMenuItemView(m_menuView);
            item->setObjectName(QStringLiteral("menuItem_") + QLatin1String(entry.identifier));
            item->setIdentifier(QLatin1String(entry.identifier));
            item->setContentView(entry.page);
            item->setIcon(BRDrawing_ImagesHelper::imageNamed(QLatin1String(entry.icon)));
            item->setSelectedIcon(BRDrawing_ImagesHelper::imageNamed(QLatin1String(entry.selectedIcon)));
            item->setLocalizedTitle(text(entry.title));
            m_menuView->addMenuItemView(item);
        }
        // No text change has been signalled yet, so the burn button's first state has to be worked
        // out here.
        discNameDidChange();
        m_exportButton->setEnabled(!m_destination->text().isEmpty());
    }
    loadFTPUploadConfigFromDefaults();
    const QList<WebSiteExportExportToMenuItemView *> items = m_menuView->menuItemViews();
    // Position 1 is the folder page. Selecting it calls menuViewSelectionDidChange(), which sizes
    // the window and shows the page.
    if (items.size() > 1)
        m_menuView->setSelectedMenuItemView(items.at(1));
}

// Fits the window to the menu and the chosen page, then shows the page. A cleared selection or an
// item without a page leaves everything as it is.
void WebSiteExportExportToSheet::menuViewSelectionDidChange()
{
    WebSiteExportExportToMenuItemView *item = m_menuView->selectedMenuItemView();
    QWidget *page = item ? item->contentView() : nullptr;
    if (!page)
        return;
    const QSize menu = m_menuView->requiredSize();
    // The widths add up and the larger height wins: a menu of 100 × 308 beside a page of 440 × 170
    // gives 540 × 308.
    const QSize content(menu.width() + page->width(), std::max(page->height(), menu.height()));
    if (QDialog *window = sheet(); window && contentView()) {
        // What the window has around the content view, such as a header, is measured as a
        // difference and added again, so it keeps its room at each new size.
        const QSize frame = window->size() - contentView()->size();
        window->setFixedSize(content + frame);
    }
    // At once, not only when the window system has answered the window's new size.
    if (contentView())
        contentView()->resize(content);
    // showPage() stretches the page to the container as it is at that moment, so the size is noted
    // before and put back after; layoutSheet() then fits both into the new content.
    const QSize pageSize = page->size();
    m_containerView->showPage(page);
    page->resize(pageSize);
    layoutSheet();
}

// Gives the menu the width it needs and the container the rest, both at full height. Called by
// each resize of the content view and after each change of page.
void WebSiteExportExportToSheet::layoutSheet()
{
    QWidget *view = contentView();
    // Resizes can arrive before the sheet has its content view or the menu exists; there is
    // nothing to place then.
    if (!view || !m_menuView)
        return;
    const int menuWidth = m_menuView->requiredSize().width();
    m_menuView->setGeometry(0, 0, menuWidth, view->height());
    // Called directly because setGeometry() sends no resize event when the size stays the same,
    // and items added since then would be left without a place.
    m_menuView->layoutMenuItems();
    m_containerView->setGeometry(menuWidth, 0, view->width() - menuWidth, view->height());
    if (QWidget *page = m_containerView->page())
        page->setGeometry(m_containerView->rect());
}

// Questions and panels hang on the sheet while it is open and otherwise on the pane's window. The
// result is null when the pane is gone too.
QWidget *WebSiteExportExportToSheet::alertWindow() const
{
    if (sheet() && isOpen())
        return sheet();
    return m_pane ? m_pane->windowForAlerts() : nullptr;
}

// MARK: disc

void WebSiteExportExportToSheet::discNameDidChange()
{
    // The name field is connected before the button is made, hence the check.
    if (m_burnButton)
        m_burnButton->setEnabled(!m_discName->text().trimmed().isEmpty());
}

void WebSiteExportExportToSheet::startBurnExport()
{
    QString name = m_discName->text().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Kinweave");
    // Pane and name are held in locals because after close() no member is touched; this works even
    // if closing deletes the sheet. The QPointer shows whether the pane is still there.
    QPointer<WebSiteExportPreviewPane> pane = m_pane;
    close(m_burnButton);
    if (pane)
        pane->startBurnWithTitle(name);
}

// MARK: folder

void WebSiteExportExportToSheet::setDestination(const QString &folder)
{
    // Shown in the system's own notation, such as C:\Sites for C:/Sites; startSaveExport() turns
    // it back before use.
    m_destination->setText(QDir::toNativeSeparators(folder));
    m_destination->setToolTip(m_destination->text());
    // A path too long for the field shows its beginning, not its end; the tool tip has all of it.
    m_destination->setCursorPosition(0);
    if (m_exportButton)
        m_exportButton->setEnabled(!folder.isEmpty());
}

void WebSiteExportExportToSheet::selectSaveExportDestination()
{
    auto *panel = new QFileDialog(alertWindow());
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    // The panel is opened without waiting for an answer, so it has to delete itself once closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setObjectName(QStringLiteral("exportFolderPanel"));
    if (!m_destination->text().isEmpty())
        panel->setDirectory(m_destination->text());
    QPointer<WebSiteExportExportToSheet> self = this;
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &folder) {
        if (!self || folder.isEmpty())
            return;
        // The folder is remembered as soon as it is chosen, whether or not an export follows.
        self->setDestination(folder);
        saveURLForSaveExportDestination(folder);
    });
    panel->open();
}

void WebSiteExportExportToSheet::startSaveExport()
{
    // The field's text is the only record of the destination, so it is read back from there.
    // Without a folder nothing happens and the sheet stays open.
    const QString folder = QDir::fromNativeSeparators(m_destination->text());
    if (folder.isEmpty())
        return;
    // As for the disc, only locals are used once the sheet has been closed.
    QPointer<WebSiteExportPreviewPane> pane = m_pane;
    close(m_exportButton);
    if (pane)
        pane->startExportTo(folder);
}

void WebSiteExportExportToSheet::closeSheet()
{
    // No button is handed over, whereas the burn and export actions pass their own.
    close(nullptr);
}

// MARK: FTP

void WebSiteExportExportToSheet::useTLSDidChange()
{
    // The warning about an unencrypted transfer shows exactly while TLS is switched off.
    m_plainWarning->setVisible(!m_useTLS->isChecked());
}

// Each setting is taken over only if it was stored; a missing one leaves its field alone, so TLS
// stays on until the user has once switched it off.
void WebSiteExportExportToSheet::loadFTPUploadConfigFromDefaults()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QVariant user = defaults->objectForKey(key(K::FTPUser));
    const QVariant server = defaults->objectForKey(key(K::FTPServer));
    if (user.isValid())
        m_user->setText(user.toString());
    if (server.isValid())
        m_server->setText(server.toString());
    if (const QVariant port = defaults->objectForKey(key(K::FTPPort)); port.isValid())
        m_port->setText(port.toString());
    if (const QVariant path = defaults->objectForKey(key(K::FTPPath)); path.isValid())
        m_path->setText(path.toString());
    if (const QVariant tls = defaults->objectForKey(key(K::FTPUseTLS)); tls.isValid())
        m_useTLS->setChecked(tls.toBool());
    // setChecked() emits no signal when the state stays the same, so the warning is brought into
    // line by hand.
    useTLSDidChange();
    // The password is filed under server and user, so both are needed to look it up. An empty
    // answer doesn't clear what is in the field.
    if (user.isValid() && server.isValid()) {
        const QString password = WebSiteExportFTPKeyChain::passwordForFTPAccountFromKeychainForServer(
            server.toString(), user.toString());
        if (!password.isEmpty())
            m_password->setText(password);
    }
}

void WebSiteExportExportToSheet::storeFTPUploadConfigToDefaults()
{
    // Without the FTP page, never built or already destroyed, there are no fields to read, and the
    // stored settings stay untouched.
    if (!m_user)
        return;
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    defaults->setObjectForKey(m_user->text(), key(K::FTPUser));
    defaults->setObjectForKey(m_server->text(), key(K::FTPServer));
    defaults->setObjectForKey(m_port->text(), key(K::FTPPort));
    defaults->setObjectForKey(m_path->text(), key(K::FTPPath));
    defaults->setBoolForKey(m_useTLS->isChecked(), key(K::FTPUseTLS));
    // The password goes to the key chain and not to the defaults, under the same server and user
    // by which it is loaded.
    WebSiteExportFTPKeyChain::setPassword(m_password->text(), m_server->text(), m_user->text());
}

// Puts the page back to where an upload can be started; used after success, cancellation and
// failure alike.
void WebSiteExportExportToSheet::showIdle()
{
    m_uploadButton->setEnabled(true);
    m_progressIndicator->hide();
    m_progressText->hide();
}

// Checks the address, has the pane export the site into its upload folder, and only then starts
// the transfer. The export returns with its result, while the transfer reports later through the
// delegate methods below.
void WebSiteExportExportToSheet::startUpload()
{
    Message addressError;
    // The address comes first: a typing mistake is reported before the site is exported for
    // nothing.
    const QUrl server = FTPUploadController::serverAddress(m_server->text(), m_port->text(), &addressError);
    if (!server.isValid()) {
        askChoiceQuestion(alertWindow(), text("_WebSiteExport_Export_Upload_InvalidAddress"),
            addressError.text(), {common("_Common_OKButton")}, nullptr);
        return;
    }
    // Made at the first upload and used again for later ones, so its existence doesn't mean that a
    // transfer is running; isUploading() tells that.
    if (!m_ftpUploadController)
        m_ftpUploadController = std::make_unique<FTPUploadController>();
    m_progressIndicator->setValue(0);
    m_progressIndicator->show();
    m_progressText->setText(text("_WebSiteExport_Export_Preparing_Upload"));
    m_progressText->show();
    // Stays disabled until showIdle(), so a second click can't start another upload during the
    // export or the transfer.
    m_uploadButton->setEnabled(false);
    QPointer<WebSiteExportExportToSheet> self = this;
    const QString folder = m_pane ? m_pane->ftpUploadFolder() : QString();
    // Without a pane or a folder the export isn't tried, and the case is reported like a failed
    // export.
    const bool exported = m_pane && !folder.isEmpty() && m_pane->startExportForFTPUploadTo(folder, sheet());
    // The progress window let the event loop run: the sheet may have gone meanwhile.
    if (!self)
        return;
    if (!exported) {
        showIdle();
        askChoiceQuestion(alertWindow(), text("_WebSiteExport_Export_Upload_Export_Failed"),
            text("_WebSiteExport_Export_Upload_Export_Failed_Informative_Text"), {common("_Common_OKButton")},
            nullptr);
        return;
    }
    // The field can be edited during the transfer; the closing message has to name the server that
    // was really used.
    m_uploadServerText = m_server->text();
    // The delegate and all the connection's settings are in place before uploadFilesAtURL(), the
    // call that begins the transfer.
    m_ftpUploadController->setFtpUploadControllerDelegate(this);
    m_ftpUploadController->setUser(m_user->text());
    m_ftpUploadController->setPassword(m_password->text());
    m_ftpUploadController->setUseTLS(m_useTLS->isChecked());
    m_ftpUploadController->setFtpServer(server);
    m_ftpUploadController->setRelativePath(m_path->text());
    m_ftpUploadController->uploadFilesAtURL(folder);
}

void WebSiteExportExportToSheet::cancelUpload()
{
    if (m_ftpUploadController && m_ftpUploadController->isUploading()) {
        // The sheet stays open: uploadCanceled() returns it to idle, and a further click on Cancel
        // then closes it.
        m_ftpUploadController->cancelUpload();
        return;
    }
    close(nullptr);
}

void WebSiteExportExportToSheet::uploadedBytes(quint64 uploaded, quint64 total)
{
    // An empty site has nothing to divide by: it shows as done.
    const double done = total == 0 ? 1.0 : double(uploaded) / double(total);
    // 3 MB out of 12 give 0.25, which is 250 on the bar's scale of 1000.
    m_progressIndicator->setValue(int(done * 1000));
    m_progressText->setText(LF(WebSiteExportKeys::TextTable, "_WebSiteExport_Export_Uploaded_X_Of_Y_MB",
        double(uploaded) / 1048576.0, double(total) / 1048576.0));
}

// Asks on the sheet and passes the decision on later through answer. Button 0 is Cancel and button
// 1 is OK, and only 1 counts as consent; every other result means no.
void WebSiteExportExportToSheet::continueUploadForServerWithNotTrustedCertificate(
    const QString &server, std::function<void(bool)> answer)
{
    QMessageBox *box = askChoiceQuestion(alertWindow(),
        LF(WebSiteExportKeys::TextTable, "_WebSiteExport_Export_Upload_Server_X_NotTrusted_Continue", server),
        text("_WebSiteExport_Export_Upload_Server_X_NotTrusted_Continue_InformativeText"),
        {common("_Common_CancelButton"), common("_Common_OKButton")},
        [answer](int choice) { answer(choice == 1); });
    // No is the default: the user has to choose the risk.
    if (box) {
        box->setObjectName(QStringLiteral("trustQuestion"));
        // value(0) gives null for a box without buttons, and the default is then left as it was.
        if (auto *no = qobject_cast<QPushButton *>(box->buttons().value(0)))
            box->setDefaultButton(no);
    }
}

// Asks whether to go on after an error in the transfer. Only the second button, Retry, answers
// true.
void WebSiteExportExportToSheet::resumeUploadAfterError(
    const Message &error, std::function<void(bool)> answer)
{
    QMessageBox *box = askChoiceQuestion(alertWindow(), text("_WebSiteExport_Export_Upload_Failed"),
        error.text(), {common("_Common_CancelButton"), common("_Common_RetryButton")},
        [answer](int choice) { answer(choice == 1); });
    if (box) {
        box->setObjectName(QStringLiteral("retryQuestion"));
        if (auto *no = qobject_cast<QPushButton *>(box->buttons().value(0)))
            box->setDefaultButton(no);
    }
}

void WebSiteExportExportToSheet::uploadFinishedIn(double seconds)
{
    showIdle();
    // Window and server are fetched before close(). alertWindow() won't do here, since it would
    // pick the sheet that is about to go; the message belongs on the pane's window.
    QWidget *window = m_pane ? m_pane->windowForAlerts() : nullptr;
    const QString server = m_uploadServerText;
    close(nullptr);
    QMessageBox *box = askChoiceQuestion(window, text("_WebSiteExport_Export_Upload_Finished"),
        LF(WebSiteExportKeys::TextTable, "_WebSiteExport_Export_Upload_To_Server_Finished_In", server,
            duration(seconds)),
        {common("_Common_OKButton")}, nullptr);
    if (box)
        box->setObjectName(QStringLiteral("uploadFinishedAlert"));
}

void WebSiteExportExportToSheet::uploadCanceled()
{
    // The sheet stays open with its fields as they were, so the upload can be started again.
    showIdle();
}

void WebSiteExportExportToSheet::uploadFailedWithError(const Message &error)
{
    // The page is made usable again before the message appears. The sheet stays open behind it, so
    // that the settings can be corrected for another try.
    showIdle();
    QMessageBox *box = askChoiceQuestion(alertWindow(), text("_WebSiteExport_Export_Upload_Failed"),
        error.text(), {common("_Common_OKButton")}, nullptr);
    if (box)
        box->setObjectName(QStringLiteral("uploadFailedAlert"));
}
