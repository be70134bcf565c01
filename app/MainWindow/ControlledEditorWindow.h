#pragma once

#include <QMainWindow>

#include <functional>

// The window of an editor a document opens beside its main window (a chart or a report edited by
// hand): its controller decides whether it may close, and sets it up when it first shows, once it
// belongs to its document. The document's menu bar, given as a child, becomes the window's own.
class ControlledEditorWindow : public QMainWindow
{
    Q_OBJECT
public:
    ControlledEditorWindow(std::function<bool()> shouldClose, std::function<void()> didFirstShow);
    // The controller is going: the window closes without asking from now on.
    void forgetController();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::function<bool()> m_shouldClose;
    std::function<void()> m_didFirstShow;
    bool m_shown = false;
};
