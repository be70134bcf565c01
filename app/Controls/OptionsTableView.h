#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

class OptionsTableViewDelegateProtocol
{
public:
    virtual ~OptionsTableViewDelegateProtocol() = default;
    virtual void didSelectOptionWithTag(qint32 tag, const QVariant &userInfo) = 0;
};

// A list of clickable options (title, icon, tag, user info), used by the alert popovers to offer a
// choice among more options than a row of buttons holds.
class OptionsTableView : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        QString title;
        QImage icon;
        qint32 tag = 0;
        QVariant userInfo;
    };

    // Fills its superview.
    explicit OptionsTableView(QWidget *superview);

    void addOptionWithTitle(const QString &title, const QImage &icon, qint32 tag, const QVariant &userInfo);
    const QList<Option> &options() const { return m_options; }
    QListWidget *tableView() const { return m_tableView; }
    // The rows' action: tells the delegate about the option of the selected row; nothing without one.
    void optionButtonClicked();

    void setDelegate(OptionsTableViewDelegateProtocol *delegate) { m_delegate = delegate; }
    OptionsTableViewDelegateProtocol *delegate() const { return m_delegate; }

private:
    QList<Option> m_options;
    QListWidget *m_tableView = nullptr;
    OptionsTableViewDelegateProtocol *m_delegate = nullptr;
};
