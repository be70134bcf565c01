#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <mutex>

class BaseSheet;
#include <QDialog>

// The strip above a sheet's content that carries its title.
class BaseSheet_HeaderView : public QWidget
{
    Q_OBJECT
public:
    BaseSheet_HeaderView(const QRect &frame, BaseSheet *baseSheet, QWidget *parent = nullptr);
    void setHeaderStyle(int style);
    int headerStyle() const { return m_style; }
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    BaseSheet *baseSheet() const { return m_baseSheet; }
    void setBaseSheet(BaseSheet *sheet) { m_baseSheet = sheet; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BaseSheet *m_baseSheet;
    QString m_title;
    int m_style = 0;
};

// The strip below a sheet's content that carries its bottom bar.
class BaseSheet_FooterView : public QWidget
{
    Q_OBJECT
public:
    BaseSheet_FooterView(const QRect &frame, BaseSheet *baseSheet, QWidget *parent = nullptr);
    BaseSheet *baseSheet() const { return m_baseSheet; }
    void setBaseSheet(BaseSheet *sheet) { m_baseSheet = sheet; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BaseSheet *m_baseSheet;
};

// The root of every sheet and modal dialog. A subclass gives its content (an interface file named by
// nibName, or a view built in manuallyCreateContentView) and a few answers; the base builds the
// window around it, with a header strip for the title and a footer strip for the bottom bar, and
// opens it as a sheet on a window, as an application-modal dialog or as a window of its own.
//
// A subclass's constructor calls init() once it is ready to answer. While open the sheet holds
// itself: the opener may release() it right after opening, and it is deleted once it has closed.
class BaseSheet : public QObject
{
    Q_OBJECT
public:
    static constexpr int headerHeight = 38;

    explicit BaseSheet(QObject *parent = nullptr);
    ~BaseSheet() override;

    void init();
    void loadNib();
    void createSheet();

    // A sheet with nothing to show may refuse to open (and tell the user instead).
    virtual void openAsSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler = {});
    qint64 openAsModal();
    void openAsWindow();
    void close(QObject *sender = nullptr);

    // The opener gives up its reference: the sheet is deleted once it is closed.
    void release();

    QDialog *sheet() const { return m_sheet; }
    QWidget *contentView() const { return m_contentView; }
    QWidget *bottomBarContentView() const { return m_bottomBarContentView; }
    BaseSheet_HeaderView *headerView() const { return m_headerView; }
    BaseSheet_FooterView *footerView() const { return m_footerView; }
    QWidget *windowForSheet() const { return m_windowForSheet; }
    bool isOpen() const { return m_isOpen; }
    bool openedAsSheet() const { return m_openedAsSheet; }
    bool openedAsWindow() const { return m_openedAsWindow; }
    qint64 modalSession() const { return m_modalSession; }
    qint64 modalSessionResult() const { return m_modalSessionResult; }
    void setModalSessionResult(qint64 result) { m_modalSessionResult = result; }
    QVariant userInfo() const;
    void setUserInfo(const QVariant &info);

    // Hooks for subclasses, in the order they are asked.
    virtual QString titleForHeader() const { return QString(); }
    virtual void nibDidLoad() { }
    virtual void sheetWillAppear() { }
    virtual void sheetDidAppear() { }
    virtual void sheetWillClose() { }
    virtual QString nibName() const { return QString(); }
    virtual bool isResizable() const { return false; }
    virtual int headerStyle() const { return 0; }
    virtual QSize minSheetSize() const { return QSize(500, 400); }
    virtual QSize maxSheetSize() const { return QSize(2000, 2000); }

    // Work typed into an open sheet that only its confirming button keeps (a book item's name and
    // options): a closing database asks about it as it asks about its own edits.
    virtual bool hasUnsavedEdits() const { return false; }
    // Keeps that work as the confirming button does, and closes.
    virtual void keepUnsavedEdits() { close(); }
    // What the question about that work calls the sheet.
    virtual QString nameForUnsavedEdits() const { return titleForHeader(); }
    // The sheets open on that window, in the order they were opened.
    static QList<BaseSheet *> openSheetsOnWindow(const QWidget *window);

protected:
    // For a sheet without an interface file: builds the content (and may set the bottom bar).
    virtual QWidget *manuallyCreateContentView() { return nullptr; }
    void setBottomBarContentView(QWidget *view) { m_bottomBarContentView = view; }

private:
    void layoutStrips();
    void holdSelf();
    void giveUpSelf();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QDialog> m_sheet;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_bottomBarContentView;
    QPointer<BaseSheet_HeaderView> m_headerView;
    QPointer<BaseSheet_FooterView> m_footerView;
    QPointer<QWidget> m_windowForSheet;
    std::function<void(int)> m_completionHandler;
    bool m_openedAsSheet = false;
    bool m_openedAsWindow = false;
    bool m_isOpen = false;
    bool m_heldBySelf = false;
    bool m_released = false;
    bool m_nibLoaded = false;
    int m_footerHeight = 0;
    int m_headerHeight = 0;
    qint64 m_modalSession = 0;
    qint64 m_modalSessionResult = 0;
    mutable std::mutex m_userInfoMutex;
    QVariant m_userInfo;
};
