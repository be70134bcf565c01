#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// A plain view whose content comes from an interface file named by the subclass, loaded once.
//
// Made in code: construct, then initWithSuperview (a constructor cannot ask the subclass for its file),
// or in one step with createWithSuperview<View>(superview). Placed in another interface file (created
// through the class registry), it loads its file in its wake-up. With adjustSizeToSuperview the content
// view takes this view's size and follows it; without, this view takes the content view's size.
class NibLoadingView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QWidget *contentView READ contentView WRITE setContentView)
public:
    explicit NibLoadingView(QWidget *parent = nullptr);
    ~NibLoadingView() override;

    // Takes the superview's size and follows it, loads, and joins the superview only when loading
    // succeeded (otherwise the caller keeps the view). Answers whether it loaded.
    bool initWithSuperview(QWidget *superview, bool adjustViewSizeToSuperview = true);
    template<class View>
    static View *createWithSuperview(QWidget *superview, bool adjustViewSizeToSuperview = true)
    {
        auto *view = new View();
        view->initWithSuperview(superview, adjustViewSizeToSuperview);
        return view;
    }

    virtual QString nibName() const;
    virtual void nibDidLoad();
    virtual void contentViewDidAddToSuperView();
    virtual void contentViewWillBeRemovedFromSuperView();

    bool loadNib();
    // Tells the subclass first, then leaves the superview.
    void removeFromSuperview();
    Q_INVOKABLE virtual void awakeFromNib();

    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *view) { m_contentView = view; }
    bool adjustSizeToSuperview() const { return m_adjustSizeToSuperview; }
    void setAdjustSizeToSuperview(bool adjust) { m_adjustSizeToSuperview = adjust; }
    bool nibHasBeenLoaded() const { return m_nibHasBeenLoaded; }
    QList<QObject *> topLevelObjectsFromNib() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_followedSuperview;
    QList<QPointer<QObject>> m_topLevelObjectsFromNib;
    bool m_nibHasBeenLoaded = false;
    bool m_adjustSizeToSuperview = true;
};
