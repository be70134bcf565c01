#pragma once

#include "KinweaveCore/Merge/MergeController.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;
class MergeUserQuery;

// One page of the merge wizard. The sheet puts it on screen for a request of the merge controller,
// places its buttons in the sheet's bottom bar, and tears it down when the next page replaces it.
// Pages answer the controller directly.
class MergeContentView : public QWidget
{
    Q_OBJECT
public:
    MergeContentView(const QRect &frame, MergeController *controller, QWidget *parent = nullptr);
    ~MergeContentView() override;

    MergeController *mergeController() const { return m_mergeController; }

    // The page's buttons for the bottom bar: left ones from the left edge, right ones from the
    // right edge (the first rightmost). The page makes them once and keeps them.
    virtual QList<QAbstractButton *> leftAlignedBottomButtons() const { return {}; }
    virtual QList<QAbstractButton *> rightAlignedBottomButtons() const { return {}; }
    virtual bool shouldAddCancelButton() const { return true; }
    virtual void willBeRemoved() { }
    virtual void wasAdded() { }
    // Lets go of the controller and what the page holds; runs again harmlessly.
    virtual void teardown();

    // The question a question page shows; a page of the same kind of question takes the next one
    // in place (true) instead of being replaced.
    virtual MergeUserQuery *userQuery() const { return nullptr; }
    virtual bool setUserQuery(MergeUserQuery *) { return false; }

    virtual QColor backgroundColor() const { return QColor(242, 242, 242); }
    QColor separatorsColor() const { return QColor(169, 169, 169); }

    // Every bottom button of the wizard: a push button 20 points wider than its text needs.
    static QPushButton *bottomButtonWithTitle(
        const QString &title, std::function<void()> action, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The page's header and description, in the wizard's one look.
    QLabel *addHeader(const QString &text, const char *objectName);
    QLabel *addDescription(const QString &text, const char *objectName);

private:
    QPointer<MergeController> m_mergeController;
};
