#pragma once

#include "app/MainWindow/FlippedNSView.h"

class QLabel;

// One tile of the maintenance pane: tiles with an odd index are tinted, every tile ends in a thin
// line. The tile lays its title, description and icon out across its width.
class DatabaseMantenancePaneFunctionBackgroundView : public FlippedNSView
{
    Q_OBJECT
public:
    static constexpr int tileHeight = 150;

    explicit DatabaseMantenancePaneFunctionBackgroundView(const QRect &frame, QWidget *parent = nullptr);

    qint64 index() const { return m_index; }
    void setIndex(qint64 index);

    void setTitleLabel(QLabel *label) { m_title = label; }
    void setDescriptionLabel(QLabel *label) { m_description = label; }
    void setIconView(QLabel *icon) { m_icon = icon; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    qint64 m_index = 0;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_icon = nullptr;
};
