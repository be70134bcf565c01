#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/Support/Message.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// A text in a scrolling text view with a button that saves it as a text file (UTF-8, written
// atomically). A failed save is reported in an alert on the window the widget hangs from.
class TextExportWidget : public BaseFloatingWidget
{
    Q_OBJECT
    Q_PROPERTY(QPlainTextEdit *textView MEMBER m_textView)
    Q_PROPERTY(QPushButton *exportButton MEMBER m_exportButton)
public:
    static constexpr char textTable[] = "TextExportWidget";

    explicit TextExportWidget(const QString &textToDisplay, QObject *parent = nullptr);

    QString textToDisplay() const { return m_textToDisplay; }
    QString nibName() const override { return QStringLiteral("TextExportWidget"); }
    void nibDidLoad() override;

    QPlainTextEdit *textView() const { return m_textView; }
    QPushButton *exportButton() const { return m_exportButton; }

    // Asks for a file (a save panel over the window the widget hangs from) and saves the text shown.
    // ("export" itself is a reserved word.)
    Q_INVOKABLE void exportText(QObject *sender);
    // Writes text to path; answers false with the reason in error when it could not be written (the
    // file is then left as it was).
    static bool writeTextToPath(const QString &text, const QString &path, Message *error = nullptr);

private:
    QString m_textToDisplay;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QPushButton> m_exportButton;
};
