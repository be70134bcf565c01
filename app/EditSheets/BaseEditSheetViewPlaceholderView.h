#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include <QPushButton>

// What an editor shows while it has no object: a large, light message in the upper middle and, when
// the editor gives a text and an action, one button below it (to create the first object, say).
class BaseEditSheetViewPlaceholderView : public QWidget
{
    Q_OBJECT

public:
    using ButtonAction = std::function<void()>;

    // No button unless both the action and the text are given.
    BaseEditSheetViewPlaceholderView(
        ButtonAction action = {}, const QString &buttonText = QString(), QWidget *parent = nullptr);

    // The message; none draws nothing.
    virtual QString placeholderText() const { return QString(); }
    QPushButton *createButton() const { return m_createButton; }
    // The rectangle the message is drawn into.
    QRectF rectForText() const;
    static QFont textFont();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void frameDidChange();

    QPointer<QPushButton> m_createButton;
};
