#pragma once

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/OptionsTableView.h"

#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;

// A small alert in a popover next to the control that asked for it: a bold headline, a message and
// rows of buttons flush right, or a table of options. A click records its choice and commits, so the
// caller's commit action reads it; closing without a click does not commit.
class AlertBoxWidget : public BaseFloatingWidget, public OptionsTableViewDelegateProtocol
{
    Q_OBJECT
public:
    explicit AlertBoxWidget(qint32 width, QObject *parent = nullptr);

    void setAlertTextHeadline(const QString &headline);
    void setAlertTextString(const QString &text);
    QPushButton *addButtonWithTitle(const QString &title, qint32 tag, qint32 row = 0);
    void buttonClicked(QPushButton *button);
    qint32 lastButtonClickedTag() const { return m_lastButtonClickedTag; }

    void setShowsOptionsWidget(bool shows);
    OptionsTableView *optionsTableView() const { return m_optionsTableView; }
    void didSelectOptionWithTag(qint32 tag, const QVariant &userInfo) override;
    qint32 lastClickedTagInOptionTableView() const { return m_lastClickedTagInOptionTableView; }
    QVariant lastClickedUserInfoInOptionsTableView() const { return m_lastClickedUserInfoInOptionTableView; }

    QLabel *headlineTextField() const { return m_headlineTextField; }
    QLabel *textField() const { return m_textField; }
    // Per button row (0 the bottom row): the width used from the right edge.
    const QList<qint64> &lastButtonLeftPositions() const { return m_lastButtonLeftPositions; }

    // The height the content takes for its text, rows and table.
    qint64 requiredContentHeight() const;
    void showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge) override;

private:
    void layOutContent();

    struct RowButton
    {
        QPointer<QPushButton> button;
        int row = 0;
        qint64 rightOffset = 0;
    };

    qint32 m_lastButtonClickedTag = -1;
    qint32 m_lastClickedTagInOptionTableView = 0;
    QVariant m_lastClickedUserInfoInOptionTableView;
    QPointer<QLabel> m_headlineTextField;
    QPointer<QLabel> m_textField;
    QList<qint64> m_lastButtonLeftPositions;
    QList<RowButton> m_buttons;
    QPointer<OptionsTableView> m_optionsTableView;
};
