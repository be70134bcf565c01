#pragma once

#include <QWidget>

#include <functional>

// A stop in the Tab order that never keeps the focus: when Tab reaches it, it hands the focus on to
// whatever its redirect action chooses.
class KeyViewRedirectView : public QWidget
{
    Q_OBJECT
public:
    using RedirectAction = std::function<void(KeyViewRedirectView *)>;
    explicit KeyViewRedirectView(QWidget *parent = nullptr);

    RedirectAction redirectAction() const { return m_redirectAction; }
    void setRedirectAction(RedirectAction action) { m_redirectAction = std::move(action); }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    RedirectAction m_redirectAction;
};
