#pragma once

#include <QAbstractButton>

// The round question-mark button that shows its help text in a popover at its left side.
class InlineHelpWidgetButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString helpStringToDisplayInWidget READ helpStringToDisplayInWidget WRITE
            setHelpStringToDisplayInWidget)
public:
    explicit InlineHelpWidgetButton(QWidget *parent = nullptr);

    QString helpStringToDisplayInWidget() const { return m_helpString; }
    void setHelpStringToDisplayInWidget(const QString &helpString);

    QSize sizeHint() const override { return QSize(21, 21); }

public slots:
    // Opens a new help widget with the text, attached to sender.
    void buttonClicked(QWidget *sender);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_helpString;
};
