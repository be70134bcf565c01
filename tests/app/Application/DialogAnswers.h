/*
 * Operates the program's dialogs from within a test. A modal dialog holds up the test's own code,
 * but its event loop still fires the timer here, which finds the window and answers it. Answers
 * are therefore queued before the action that opens the dialogs, in the order in which they will
 * appear. Afterwards allAnswered tells whether an expected dialog stayed away, and seen names
 * those that were met.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <deque>
#include <functional>

// Answers the dialogs the program shows, in order: each waits for the visible window of its name.
class DialogAnswers : public QObject
{
public:
    using Answer = std::function<void(QWidget *)>;
    DialogAnswers()
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswers::poll);
        m_timer.start(15);
    }
    void add(const QString &name, Answer answer) { m_answers.push_back({name, std::move(answer)}); }
    void clickButton(const QString &name, const QString &buttonText)
    {
        add(name, [buttonText](QWidget *window) {
            for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
                // Hidden buttons are passed over, since a window may hold one with the same text
                // on a page not shown.
                if (button->text() == buttonText && button->isVisible()) {
                    button->click();
                    return;
                }
            }
            QFAIL(qPrintable(QStringLiteral("No button ") + buttonText));
        });
    }
    void typeName(const QString &name)
    {
        add(QStringLiteral("CustomSaveSheet"), [name](QWidget *window) {
            auto *field = window->findChild<QLineEdit *>(QStringLiteral("saveName"));
            // Selects the proposed name, so that the typed one replaces it.
            field->selectAll();
            QTest::keyClicks(field, name);
            window->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        });
    }
    // The sheet of an import's issues, closed with its button as the user does after reading it.
    void closeImportIssues()
    {
        add(QStringLiteral("GedcomImporterIssuesAnalyzerSheet"), [](QWidget *window) {
            window->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        });
    }
    // The question whether the media files a GEDCOM file names are copied.
    void answerCopyMedia(bool copy)
    {
        add(QStringLiteral("GedcomCopyMediaAlert"), [copy](QWidget *window) {
            auto *box = qobject_cast<QMessageBox *>(window);
            QVERIFY(box);
            const QMessageBox::ButtonRole role = copy ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            for (QAbstractButton *button : box->buttons()) {
                // Found by role and not by text, so the answer does not depend on the wording of
                // the buttons.
                if (box->buttonRole(button) == role) {
                    button->click();
                    return;
                }
            }
            QFAIL("No such button");
        });
    }
    bool allAnswered() const { return m_answers.empty(); }
    QStringList seen;

private:
    void poll()
    {
        if (m_answers.empty())
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Only the answer in front is considered: a window expected later, or not at all, is
            // left alone until its turn.
            if (window->isVisible() && window->objectName() == m_answers.front().first) {
                // Taken out of the queue before it runs. Its click may open the next dialog in a
                // nested event loop, where poll runs again and must find the following answer in
                // front.
                auto answer = std::move(m_answers.front());
                m_answers.pop_front();
                seen.append(answer.first);
                answer.second(window);
                return;
            }
        }
    }
    QTimer m_timer;
    std::deque<std::pair<QString, Answer>> m_answers;
};
