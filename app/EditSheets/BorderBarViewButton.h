#pragma once

#include <QFont>
#include <QWidget>

#include <functional>

// A small rounded text button of the edit sheets' bars: white, pale grey while pressed, its title in
// bold 10. The action runs when a press is released over the button.
class BorderBarViewButton : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void(BorderBarViewButton *)>;

    explicit BorderBarViewButton(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    void setAction(Action action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }
    QFont font() const { return m_font; }
    bool mouseIsDown() const { return m_mouseIsDown; }
    // The title's width + 16, 18 high.
    QSize requiredSize() const;
    QSize sizeHint() const override { return requiredSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void setMouseIsDown(bool down);

private:
    QString m_title;
    Action m_action;
    QFont m_font;
    bool m_mouseIsDown = false;
};
