#pragma once

#include "app/FunctionPanes/Edit/AppleMediaLibrarySheet/AppleMediaLibrarySheetDelegate.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Media/PhotoLibraryProvider.h"

#include <QAbstractListModel>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <atomic>
#include <memory>

// The pictures of one album for the icon grid. Thumbnails are made on demand, off the main thread,
// for the pictures the grid shows: the most recently asked for first, a few at a time.
class AppleMediaLibrarySheet_ImagesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { FilePathRole = Qt::UserRole + 1, FoldedNameRole };
    static constexpr int thumbnailSide = 120;

    explicit AppleMediaLibrarySheet_ImagesModel(QObject *parent = nullptr);
    ~AppleMediaLibrarySheet_ImagesModel() override;

    void setImages(const PhotoLibraryProvider &provider, QList<PhotoLibraryProvider::Image> images);
    const QList<PhotoLibraryProvider::Image> &images() const { return m_images; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // How many thumbnails are made so far (benchmarks, tests).
    int thumbnailCount() const { return int(m_thumbnails.size()); }

    // Names compared as the search compares them: without case and without accents.
    static QString folded(const QString &text);

private:
    void requestThumbnail(int row) const;
    void makeThumbnails() const;
    void keepThumbnail(int row, const QPixmap &thumbnail);

    std::shared_ptr<const PhotoLibraryProvider> m_provider;
    QList<PhotoLibraryProvider::Image> m_images;
    QStringList m_foldedNames;
    mutable QHash<int, QPixmap> m_thumbnails;
    QList<int> m_thumbnailOrder;
    mutable QList<int> m_wanted;
    mutable QHash<int, bool> m_asked;
    mutable int m_inFlight = 0;
    // Thumbnails of an earlier album that arrive late are dropped.
    std::shared_ptr<std::atomic<int>> m_generation;
    QPixmap m_placeholder;
};

// The search: pictures whose name holds the text, whatever the case and accents.
class AppleMediaLibrarySheet_SearchFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSearchText(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_needle;
};

// Picks pictures from the user's pictures folder: its albums (the folder and the folders in it) in an
// outline, the pictures of the chosen album in a grid, a search by name and an import button. The
// chosen pictures go to the delegate as dictionaries; the sheet itself makes no media.
class AppleMediaLibrarySheet : public BaseSheet, public AddMediaSourceSheetOperations
{
    Q_OBJECT
public:
    // Whether there is a pictures folder.
    static bool appleMediaLibrarySheetIsAvailable();

    AppleMediaLibrarySheet();
    ~AppleMediaLibrarySheet() override;

    void openSheetWithSheetWindow(QWidget *window, MediaContainer *container) override;
    // The add-media controller; told through AppleMediaLibrarySheetDelegate when it answers it.
    void setAddMediaDelegate(AddMediaControllerDelegate *delegate) override;
    void setAppleMediaLibrarySheetDelegate(AppleMediaLibrarySheetDelegate *delegate);
    AppleMediaLibrarySheetDelegate *appleMediaLibrarySheetDelegate() const;

    QWidget *mainViewsContainerView() const { return m_mainViewsContainerView; }
    QProgressBar *mainProgressIndicator() const { return m_mainProgressIndicator; }
    QProgressBar *mediaObjectProgressIndicator() const { return m_mediaObjectProgressIndicator; }
    QLabel *noMediaLibrariesFoundMessageTextField() const { return m_noMediaLibrariesFoundMessageTextField; }
    QPushButton *importButton() const { return m_importButton; }
    QLineEdit *searchField() const { return m_searchField; }
    QTreeView *outlineView() const { return m_outlineView; }
    QListView *mediaObjectsView() const { return m_mediaObjectsView; }
    AppleMediaLibrarySheet_ImagesModel *imagesModel() const { return m_imagesModel; }
    AppleMediaLibrarySheet_SearchFilter *searchFilter() const { return m_searchFilter; }

    // The album shown in the grid ("" the pictures folder itself); whether its pictures are listed.
    QString selectedMediaGroup() const { return m_selectedAlbum; }
    bool selectedMediaGroupIsLoaded() const { return m_albumLoaded; }
    bool rootMediaGroupIsLoaded() const { return m_rootLoaded; }
    // Shows the album with that identifier, as a click on it in the outline does.
    bool selectMediaGroup(const QString &identifier);

    // The import button and a double click on a picture.
    void import();
    void searchFieldChanged();
    // The dictionaries the selected pictures give, in the order of the list as shown.
    QList<QVariantMap> dictionariesForSelection() const;

    QString titleForHeader() const override;
    bool isResizable() const override { return true; }
    QSize minSheetSize() const override { return QSize(700, 400); }
    QSize maxSheetSize() const override { return QSize(1500, 1000); }

protected:
    QWidget *manuallyCreateContentView() override;
    void sheetWillClose() override;

private:
    void rootAlbumLoaded(const PhotoLibraryProvider::Album &root);
    void setSelectedMediaGroup(const QString &identifier, const QString &path);
    void mediaObjectsLoaded(int request, QList<PhotoLibraryProvider::Image> images);
    void outlineSelectionChanged();
    void updateImportButton();

    std::shared_ptr<const PhotoLibraryProvider> m_provider;
    AppleMediaLibrarySheetDelegate *m_delegate = nullptr;
    // The delegate kept while the sheet is open, when it is an object that can go.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QString m_selectedAlbum;
    bool m_albumLoaded = false;
    bool m_rootLoaded = false;
    int m_albumRequest = 0;

    QPointer<QWidget> m_mainViewsContainerView;
    QPointer<QProgressBar> m_mainProgressIndicator;
    QPointer<QProgressBar> m_mediaObjectProgressIndicator;
    QPointer<QLabel> m_noMediaLibrariesFoundMessageTextField;
    QPointer<QPushButton> m_importButton;
    QPointer<QLineEdit> m_searchField;
    QPointer<QTreeView> m_outlineView;
    QPointer<QListView> m_mediaObjectsView;
    // Children of the content view, which goes with the sheet's window.
    QPointer<QStandardItemModel> m_albumsModel;
    QPointer<AppleMediaLibrarySheet_ImagesModel> m_imagesModel;
    QPointer<AppleMediaLibrarySheet_SearchFilter> m_searchFilter;
};
