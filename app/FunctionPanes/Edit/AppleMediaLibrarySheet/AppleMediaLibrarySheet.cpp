/*
 * Shows the albums of the pictures folder as a tree beside the thumbnails of the chosen album, and
 * hands the selected pictures to a delegate as dictionaries. Reading folders and making thumbnails
 * run as submitted jobs, whose results come back as queued calls on the application object, so
 * models and views are changed only on its thread. Two counters tell late results from current
 * ones: the model's generation for thumbnails, the sheet's m_albumRequest for picture lists.
 * Choosing an album clears the search, empties the grid and loads the new list before the grid is
 * shown again.
 */
#include "app/FunctionPanes/Edit/AppleMediaLibrarySheet/AppleMediaLibrarySheet.h"

#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Stats/BrelinStats.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

KW_REGISTER_CLASS(AppleMediaLibrarySheet, AddMediaSourceSheetOperations)

namespace {
QString text(const char *key)
{
    return L("Localizable", key);
}

// The lambda runs while the program's statics are initialised, which puts the check in the table
// before a popover asks for it. The value itself carries nothing.
const bool kRegisteredCheck = [] {
    AddMediaSourceSheets::registerAvailabilityCheck(
        QStringLiteral("AppleMediaLibrarySheet"), &AppleMediaLibrarySheet::appleMediaLibrarySheetIsAvailable);
    return true;
}();

// Thumbnails made at once; more would only keep the disk busier without showing anything sooner.
constexpr int kThumbnailsInFlight = 4;
// Thumbnails asked for long ago (the grid scrolled past them) are forgotten beyond this many.
constexpr int kThumbnailsWanted = 256;
// Thumbnails kept, the oldest made going first: a few screens' worth, not a whole large album.
constexpr int kThumbnailsKept = 600;

// Both start above Qt::UserRole to keep clear of Qt's own roles. The identifier is for finding an
// album in the tree, the path for reading its pictures.
enum AlbumRole { AlbumIdentifierRole = Qt::UserRole + 1, AlbumPathRole };

// Adds what lies below the album, depth first, but no item for the album itself; rootAlbumLoaded
// makes the top item. Each item belongs to its parent once appended.
void addAlbums(QStandardItem *parent, const PhotoLibraryProvider::Album &album)
{
    for (const PhotoLibraryProvider::Album &child : album.albums) {
        auto *item = new QStandardItem(child.name);
        item->setEditable(false);
        item->setData(child.identifier, AlbumIdentifierRole);
        item->setData(child.path, AlbumPathRole);
        parent->appendRow(item);
        addAlbums(item, child);
    }
}

// Goes depth first, and the first match in row order wins. The parent itself is not tested, which
// is why selectMediaGroup compares the root before calling this.
QStandardItem *findAlbum(QStandardItem *parent, const QString &identifier)
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem *item = parent->child(row);
        if (item->data(AlbumIdentifierRole).toString() == identifier)
            return item;
        if (QStandardItem *found = findAlbum(item, identifier))
            return found;
    }
    return nullptr;
}
} // namespace

// The pictures of an album.

AppleMediaLibrarySheet_ImagesModel::AppleMediaLibrarySheet_ImagesModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_generation(std::make_shared<std::atomic<int>>(0))
{
    // Drawn once and shared by all rows that have no thumbnail yet. The height is worked out in
    // whole numbers: a side of 150 would give 112.
    QPixmap placeholder(thumbnailSide, thumbnailSide * 3 / 4);
    placeholder.fill(Qt::transparent);
    QPainter painter(&placeholder);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(QColor(0, 0, 0, 18));
    // The inset of half a pixel centres the one-pixel pen on the outermost pixels, so the border
    // is not cut at the edge.
    painter.drawRoundedRect(QRectF(placeholder.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // The painter has to let go of the pixmap before it is copied.
    painter.end();
    m_placeholder = placeholder;
}

AppleMediaLibrarySheet_ImagesModel::~AppleMediaLibrarySheet_ImagesModel()
{
    // Submitted jobs share this counter, so it outlives the model. Raising it lets those not yet
    // started skip the work.
    ++*m_generation;
}

// Makes names comparable without accents or case: "É" splits into "E" and a combining mark, the
// mark is dropped, and case folding leaves "e". The compatibility form also splits ligatures, so a
// single "fi" character becomes two letters. Names and search text must both pass through here, or
// they would not match.
QString AppleMediaLibrarySheet_ImagesModel::folded(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing
            && c.category() != QChar::Mark_SpacingCombining)
            result.append(c);
    return result.toCaseFolded();
}

void AppleMediaLibrarySheet_ImagesModel::setImages(
    const PhotoLibraryProvider &provider, QList<PhotoLibraryProvider::Image> images)
{
    beginResetModel();
    // Jobs under way belong to the old rows, and raising the generation voids their results.
    // m_inFlight is deliberately not reset, as each of those jobs still reports back and lowers
    // it.
    ++*m_generation;
    // Jobs share this copy, so one still running keeps its provider after the model or the sheet
    // has gone.
    m_provider = std::make_shared<const PhotoLibraryProvider>(provider);
    m_images = std::move(images);
    // Folded once per album and kept in step with m_images by index, so each key typed in the
    // search compares ready text.
    m_foldedNames.clear();
    m_foldedNames.reserve(m_images.size());
    for (const PhotoLibraryProvider::Image &image : std::as_const(m_images))
        m_foldedNames.append(folded(image.name));
    // These tables are keyed by row, and the same row numbers now mean other pictures.
    m_thumbnails.clear();
    m_thumbnailOrder.clear();
    m_wanted.clear();
    m_asked.clear();
    endResetModel();
}

int AppleMediaLibrarySheet_ImagesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a picture, and pictures have no rows below them.
    return parent.isValid() ? 0 : int(m_images.size());
}

QVariant AppleMediaLibrarySheet_ImagesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_images.size())
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_images.at(row).name;
    case Qt::DecorationRole: {
        const auto made = m_thumbnails.constFind(row);
        if (made != m_thumbnails.constEnd())
            return *made;
        // The grid asks only for the pictures it shows: those are the ones made.
        requestThumbnail(row);
        return m_placeholder;
    }
    case FilePathRole:
        return m_images.at(row).filePath;
    case FoldedNameRole:
        return m_foldedNames.at(row);
    default:
        return QVariant();
    }
}

void AppleMediaLibrarySheet_ImagesModel::requestThumbnail(int row) const
{
    // A row stays in m_asked while it waits, is being made or is kept, so repeated painting does
    // not queue it twice. A row whose picture could not be read stays as well and is not tried
    // again until the list is replaced.
    if (m_asked.contains(row))
        return;
    m_asked.insert(row, true);
    m_wanted.append(row);
    // The 257th waiting row pushes out the one asked for longest ago. Its entry in m_asked goes
    // too, so the grid can ask for it again.
    if (m_wanted.size() > kThumbnailsWanted)
        m_asked.remove(m_wanted.takeFirst());
    makeThumbnails();
}

void AppleMediaLibrarySheet_ImagesModel::makeThumbnails() const
{
    // Fills the free places, four at most. Each finished job calls this again, which keeps the
    // queue moving without a timer.
    while (m_inFlight < kThumbnailsInFlight && !m_wanted.isEmpty()) {
        // The latest asked for are those on screen now.
        const int row = m_wanted.takeLast();
        ++m_inFlight;
        // The value is copied now, while the job keeps the live counter beside it; a difference
        // between the two later means the list has been replaced.
        const int generation = *m_generation;
        QPointer<AppleMediaLibrarySheet_ImagesModel> self(
            const_cast<AppleMediaLibrarySheet_ImagesModel *>(this));
        // Path and provider are captured by value because the job must not read the model, which
        // may change or go while the job runs.
        Parallel::submit([self, provider = m_provider, path = m_images.at(row).filePath,
                             counter = m_generation, generation, row] {
            QImage image;
            // A picture of an album already left is not decoded, but the job still reports back
            // below so that its place is freed.
            if (*counter == generation)
                image = provider->thumbnail(path, QSize(thumbnailSide, thumbnailSide));
            // Posted to the application object and not to the model, since the model may be gone
            // by then; the guarded pointer is looked at only once back on that thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, image, generation, row, counter] {
                    AppleMediaLibrarySheet_ImagesModel *model = self.data();
                    if (!model)
                        return;
                    // Lowered before the generation is compared, so stale jobs free their place as
                    // well. Otherwise four of them would stop thumbnails for good.
                    --model->m_inFlight;
                    if (*counter == generation && row < model->m_images.size()) {
                        // An unreadable picture keeps its placeholder.
                        if (!image.isNull()) {
                            // The job delivers a QImage and the pixmap is made here, because
                            // pixmaps belong to the GUI thread.
                            model->keepThumbnail(row, QPixmap::fromImage(image));
                            const QModelIndex at = model->index(row);
                            emit model->dataChanged(at, at, {Qt::DecorationRole});
                        }
                    }
                    model->makeThumbnails();
                },
                Qt::QueuedConnection);
        });
    }
}

void AppleMediaLibrarySheet_ImagesModel::keepThumbnail(int row, const QPixmap &thumbnail)
{
    // A row is listed once at a time, as m_asked bars another request while its thumbnail is kept.
    // The 601st thumbnail drops the one made first.
    m_thumbnails.insert(row, thumbnail);
    m_thumbnailOrder.append(row);
    while (m_thumbnailOrder.size() > kThumbnailsKept) {
        // Made again should the grid come back to it.
        const int oldest = m_thumbnailOrder.takeFirst();
        m_thumbnails.remove(oldest);
        m_asked.remove(oldest);
    }
}

// The search.

void AppleMediaLibrarySheet_SearchFilter::setSearchText(const QString &text)
{
    // Comparing the folded forms means that changing only case or accents, as from "cafe" to
    // "Café", does not filter again.
    const QString needle = AppleMediaLibrarySheet_ImagesModel::folded(text);
    if (needle == m_needle)
        return;
    m_needle = needle;
    invalidateFilter();
}

bool AppleMediaLibrarySheet_SearchFilter::filterAcceptsRow(
    int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_needle.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    // The text may stand anywhere in the name: "each" finds "Beach".
    return index.data(AppleMediaLibrarySheet_ImagesModel::FoldedNameRole).toString().contains(m_needle);
}

// The sheet.

bool AppleMediaLibrarySheet::appleMediaLibrarySheetIsAvailable()
{
    return PhotoLibraryProvider::isAvailable();
}

AppleMediaLibrarySheet::AppleMediaLibrarySheet()
    : m_provider(std::make_shared<const PhotoLibraryProvider>())
{
    (void)kRegisteredCheck;
    // This has to come first: the widgets touched below are made in manuallyCreateContentView.
    init();
    // Loading: the views wait behind the spinning indicator until the albums are in.
    m_mainViewsContainerView->hide();
    m_noMediaLibrariesFoundMessageTextField->hide();
    m_mainProgressIndicator->show();
    QPointer<AppleMediaLibrarySheet> self(this);
    // The job shares the provider and holds the sheet only through a guarded pointer, so closing
    // the sheet during the scan leaves neither of them dangling. The pointer is tested after the
    // return to the application's thread.
    Parallel::submit([self, provider = m_provider] {
        PhotoLibraryProvider::Album root = provider->rootAlbum();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, root = std::move(root)] {
                if (self)
                    self->rootAlbumLoaded(root);
            },
            Qt::QueuedConnection);
    });
}

AppleMediaLibrarySheet::~AppleMediaLibrarySheet() = default;

QString AppleMediaLibrarySheet::titleForHeader() const
{
    return text("_AppleMediaLibrarySheet_Title");
}

QWidget *AppleMediaLibrarySheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 10, 12, 6);

    m_mainProgressIndicator = SheetControls::busyIndicator(view, QStringLiteral("mainProgressIndicator"));
    layout->addWidget(m_mainProgressIndicator);
    m_noMediaLibrariesFoundMessageTextField =
        new QLabel(text("_AppleMediaLibrarySheet_NoPicturesFolderMessage"), view);
    m_noMediaLibrariesFoundMessageTextField->setObjectName(
        QStringLiteral("noMediaLibrariesFoundMessageTextField"));
    m_noMediaLibrariesFoundMessageTextField->setAlignment(Qt::AlignCenter);
    m_noMediaLibrariesFoundMessageTextField->setWordWrap(true);
    layout->addWidget(m_noMediaLibrariesFoundMessageTextField, 1);

    m_mainViewsContainerView = new QWidget(view);
    m_mainViewsContainerView->setObjectName(QStringLiteral("mainViewsContainerView"));
    auto *main = new QVBoxLayout(m_mainViewsContainerView);
    main->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, m_mainViewsContainerView);
    splitter->setChildrenCollapsible(false);
    m_outlineView = new QTreeView(splitter);
    m_outlineView->setObjectName(QStringLiteral("outlineView"));
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The models are children of the content view and go with it, which is why results arriving
    // late test for them first.
    m_albumsModel = new QStandardItemModel(view);
    m_outlineView->setModel(m_albumsModel);
    // setModel gives the view a new selection model, so connecting before it would listen to the
    // wrong one.
    connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &AppleMediaLibrarySheet::outlineSelectionChanged);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_searchField = new QLineEdit(right);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(L("CoreCommon", "_Common_Search"));
    m_searchField->setClearButtonEnabled(true);
    connect(m_searchField, &QLineEdit::textChanged, this, &AppleMediaLibrarySheet::searchFieldChanged);
    rightLayout->addWidget(m_searchField);
    m_mediaObjectProgressIndicator =
        SheetControls::busyIndicator(right, QStringLiteral("mediaObjectProgressIndicator"));
    m_mediaObjectProgressIndicator->hide();
    rightLayout->addWidget(m_mediaObjectProgressIndicator);

    m_imagesModel = new AppleMediaLibrarySheet_ImagesModel(view);
    m_searchFilter = new AppleMediaLibrarySheet_SearchFilter(view);
    m_searchFilter->setSourceModel(m_imagesModel);
    m_mediaObjectsView = new QListView(right);
    m_mediaObjectsView->setObjectName(QStringLiteral("mediaObjectsView"));
    m_mediaObjectsView->setViewMode(QListView::IconMode);
    m_mediaObjectsView->setMovement(QListView::Static);
    m_mediaObjectsView->setResizeMode(QListView::Adjust);
    // Every cell the same size: the grid lays out thousands of pictures without asking each.
    m_mediaObjectsView->setUniformItemSizes(true);
    m_mediaObjectsView->setIconSize(QSize(AppleMediaLibrarySheet_ImagesModel::thumbnailSide,
        AppleMediaLibrarySheet_ImagesModel::thumbnailSide));
    // The cell is larger than the icon so that the name fits below the picture.
    m_mediaObjectsView->setGridSize(QSize(AppleMediaLibrarySheet_ImagesModel::thumbnailSide + 28,
        AppleMediaLibrarySheet_ImagesModel::thumbnailSide + 36));
    m_mediaObjectsView->setSpacing(4);
    m_mediaObjectsView->setWordWrap(false);
    m_mediaObjectsView->setTextElideMode(Qt::ElideMiddle);
    m_mediaObjectsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_mediaObjectsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mediaObjectsView->setContextMenuPolicy(Qt::NoContextMenu);
    m_mediaObjectsView->setModel(m_searchFilter);
    connect(m_mediaObjectsView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &AppleMediaLibrarySheet::updateImportButton);
    // A model reset clears the selection without a selectionChanged signal, so the button would
    // otherwise stay enabled with nothing selected.
    connect(
        m_searchFilter, &QAbstractItemModel::modelReset, this, &AppleMediaLibrarySheet::updateImportButton);
    connect(
        m_searchFilter, &QAbstractItemModel::rowsRemoved, this, &AppleMediaLibrarySheet::updateImportButton);
    // import tests the selection itself, so a double click that leaves nothing selected does
    // nothing.
    connect(m_mediaObjectsView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &) { import(); });
    rightLayout->addWidget(m_mediaObjectsView, 1);
    splitter->addWidget(m_outlineView);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 560});
    main->addWidget(splitter);
    layout->addWidget(m_mainViewsContainerView, 1);

    QPushButton *importButton = nullptr;
    QWidget *bar = SheetControls::cancelAndConfirmBar(
        this, L("CoreCommon", "_Common_ImportButton"), QStringLiteral("importButton"), 780, &importButton);
    m_importButton = importButton;
    connect(m_importButton, &QPushButton::clicked, this, &AppleMediaLibrarySheet::import);
    setBottomBarContentView(bar);
    view->resize(780, 480);
    return view;
}

// The container is not used: the chosen pictures reach it through the delegate, which makes the
// media.
void AppleMediaLibrarySheet::openSheetWithSheetWindow(QWidget *window, MediaContainer *)
{
    openAsSheetModalForWindow(window);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(QStringLiteral("AppleMediaLibrarySheet"));
    release();
}

void AppleMediaLibrarySheet::setAddMediaDelegate(AddMediaControllerDelegate *delegate)
{
    // A cast across from one interface to another. It succeeds for AddMediaController, which
    // implements both; a delegate without the second one becomes null, and nobody is told.
    setAppleMediaLibrarySheetDelegate(dynamic_cast<AppleMediaLibrarySheetDelegate *>(delegate));
}

void AppleMediaLibrarySheet::setAppleMediaLibrarySheetDelegate(AppleMediaLibrarySheetDelegate *delegate)
{
    m_delegate = delegate;
    // An object delegate (the add-media controller) may go while the sheet is open: then nobody is
    // told rather than a dangling one.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // A null guard alone cannot tell a destroyed object from a delegate that never was a QObject.
    // The flag keeps the two apart.
    m_delegateIsObject = m_delegateObject != nullptr;
}

AppleMediaLibrarySheetDelegate *AppleMediaLibrarySheet::appleMediaLibrarySheetDelegate() const
{
    // Null here means the object has gone. A delegate that is no QObject is returned unguarded, so
    // it has to outlive the sheet.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void AppleMediaLibrarySheet::sheetWillClose()
{
    BaseSheet::sheetWillClose();
    // Late albums and thumbnails find nothing to fill.
    ++m_albumRequest;
}

void AppleMediaLibrarySheet::rootAlbumLoaded(const PhotoLibraryProvider::Album &root)
{
    // The window went with its document meanwhile.
    if (!m_albumsModel || !m_mainViewsContainerView)
        return;
    m_mainProgressIndicator->hide();
    // Without the folder only the message is left showing, and no album is selected or loaded.
    if (!m_provider->exists()) {
        m_mainViewsContainerView->hide();
        m_noMediaLibrariesFoundMessageTextField->show();
        return;
    }
    m_noMediaLibrariesFoundMessageTextField->hide();
    m_albumsModel->clear();
    auto *top = new QStandardItem(root.name);
    top->setEditable(false);
    top->setData(root.identifier, AlbumIdentifierRole);
    top->setData(root.path, AlbumPathRole);
    m_albumsModel->appendRow(top);
    addAlbums(top, root);
    m_rootLoaded = true;
    m_mainViewsContainerView->show();
    // Expanding waits until all items are in. Making the top item current then fires the selection
    // signal, and outlineSelectionChanged starts loading its pictures.
    m_outlineView->expandAll();
    // The pictures folder itself is shown first.
    m_outlineView->setCurrentIndex(top->index());
}

// False means the identifier is not in the tree, which is also the answer before the albums have
// arrived. True only says the album is selected; its pictures come later through
// mediaObjectsLoaded.
bool AppleMediaLibrarySheet::selectMediaGroup(const QString &identifier)
{
    QStandardItem *root = m_albumsModel->item(0);
    if (!root)
        return false;
    QStandardItem *item =
        root->data(AlbumIdentifierRole).toString() == identifier ? root : findAlbum(root, identifier);
    if (!item)
        return false;
    m_outlineView->setCurrentIndex(item->index());
    return true;
}

void AppleMediaLibrarySheet::outlineSelectionChanged()
{
    const QModelIndexList selected = m_outlineView->selectionModel()->selectedIndexes();
    // With nothing selected, the album on show stays.
    if (selected.isEmpty())
        return;
    const QModelIndex last = selected.last();
    setSelectedMediaGroup(last.data(AlbumIdentifierRole).toString(), last.data(AlbumPathRole).toString());
}

void AppleMediaLibrarySheet::setSelectedMediaGroup(const QString &identifier, const QString &path)
{
    // Another album starts with an empty search.
    {
        // Blocked so that clearing does not run the search through its signal; the call after this
        // block does it once. The braces end the blocking before that.
        const QSignalBlocker quiet(m_searchField);
        m_searchField->clear();
    }
    searchFieldChanged();
    m_selectedAlbum = identifier;
    m_albumLoaded = false;
    // If album A gets request 3 and B then gets 4, a list for A that arrives late carries 3, no
    // longer matches and is dropped.
    const int request = ++m_albumRequest;
    // Emptied at once, which also clears the selection, so import cannot take pictures of the
    // former album while the new one loads.
    m_imagesModel->setImages(*m_provider, {});
    m_mediaObjectsView->hide();
    m_mediaObjectProgressIndicator->show();
    QPointer<AppleMediaLibrarySheet> self(this);
    Parallel::submit([self, provider = m_provider, path, request] {
        QList<PhotoLibraryProvider::Image> images = provider->images(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, request, images = std::move(images)]() mutable {
                if (self)
                    self->mediaObjectsLoaded(request, std::move(images));
            },
            Qt::QueuedConnection);
    });
}

void AppleMediaLibrarySheet::mediaObjectsLoaded(int request, QList<PhotoLibraryProvider::Image> images)
{
    // This also stops a list that arrives after sheetWillClose, which raises the counter as well.
    if (request != m_albumRequest || !m_imagesModel || !m_mediaObjectsView)
        return;
    m_imagesModel->setImages(*m_provider, std::move(images));
    m_albumLoaded = true;
    m_mediaObjectProgressIndicator->hide();
    m_mediaObjectsView->show();
    updateImportButton();
}

void AppleMediaLibrarySheet::searchFieldChanged()
{
    // Blanks at the ends are cut, so a field holding only spaces filters nothing out.
    m_searchFilter->setSearchText(m_searchField->text().trimmed());
    updateImportButton();
}

void AppleMediaLibrarySheet::updateImportButton()
{
    m_importButton->setEnabled(m_mediaObjectsView->selectionModel()->hasSelection());
}

QList<QVariantMap> AppleMediaLibrarySheet::dictionariesForSelection() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_mediaObjectsView->selectionModel()->selectedIndexes())
        rows.append(index.row());
    // The selection need not come in grid order. Sorting gives the pictures as they are shown and
    // unique drops repeats: 5, 2, 5 becomes 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<QVariantMap> dictionaries;
    for (int row : rows) {
        // The rows so far are those of the filtered grid. During a search its row 0 may be row 7
        // of the album, so each is mapped before m_imagesModel is read.
        const QModelIndex source = m_searchFilter->mapToSource(m_searchFilter->index(row, 0));
        if (!source.isValid())
            continue;
        const PhotoLibraryProvider::Image &image = m_imagesModel->images().at(source.row());
        // A link swapped meanwhile for one that leads out is not followed.
        if (!m_provider->contains(image.filePath))
            continue;
        QVariantMap dictionary;
        dictionary.insert(QStringLiteral("imageURL"), QUrl::fromLocalFile(image.filePath));
        // An empty name, like an invalid date below, is left out; the receiver then reads an empty
        // title or an invalid date for the absent key.
        if (!image.name.isEmpty())
            dictionary.insert(QStringLiteral("title"), image.name);
        const QDateTime date = m_provider->date(image);
        if (date.isValid())
            dictionary.insert(QStringLiteral("date"), date);
        dictionaries.append(dictionary);
    }
    return dictionaries;
}

void AppleMediaLibrarySheet::import()
{
    // A double click comes here without passing the button, so its enabled state is not enough.
    if (!m_mediaObjectsView->selectionModel()->hasSelection())
        return;
    const QList<QVariantMap> dictionaries = dictionariesForSelection();
    // The delegate is told before the sheet closes, since it is handed the sheet itself. It is
    // called even when each selected picture was left out and the list is empty.
    if (AppleMediaLibrarySheetDelegate *delegate = appleMediaLibrarySheetDelegate())
        delegate->appleMediaLibrarySheetDidChoosePhotosWithDictionaries(this, dictionaries);
    close(nullptr);
}
