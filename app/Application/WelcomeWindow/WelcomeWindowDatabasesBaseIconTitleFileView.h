#pragma once

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseFileView.h"

#include <QImage>

class QLabel;

// The picture of a tile: an image drawn to fit, centred, at an alpha of its own.
class WelcomeWindowDatabasesIconView : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeWindowDatabasesIconView(QWidget *parent);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    qreal alphaValue() const { return m_alpha; }
    void setAlphaValue(qreal alpha);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    qreal m_alpha = 1.0;
};

// A spinning wheel of twelve spokes, over the icon of a tile while an action on it runs.
class WelcomeWindowDatabasesSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeWindowDatabasesSpinner(QWidget *parent);
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer != 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int m_timer = 0;
    int m_step = 0;
};

// A tile with an icon, a name under it and a date line under the name.
class WelcomeWindowDatabasesBaseIconTitleFileView : public WelcomeWindowDatabasesBaseFileView
{
    Q_OBJECT
public:
    WelcomeWindowDatabasesBaseIconTitleFileView(
        const QRect &frame, WelcomeWindowDatabasesView *databasesView);

    WelcomeWindowDatabasesIconView *iconImageView() const { return m_iconImageView; }
    QLabel *nameTextField() const { return m_nameTextField; }
    QLabel *dateTextField() const { return m_dateTextField; }
    WelcomeWindowDatabasesSpinner *spinningProgressIndicator() const { return m_spinner; }

    // A vector image of the resources drawn sharp for a box of size points (twice as many pixels,
    // for screens of high density).
    static QImage vectorIconNamed(const QString &name, const QSize &size);

    virtual int bottomSpacingUnderText() const { return 0; }
    virtual qreal iconScaling() const { return 1.0; }

    void showSpinningProgressIndicatorUntilNextUpdate();
    void forceRemoveSpinningProgressIndicator();
    bool spinningProgressIndicatorIsShowing() const;

    void update() override;
    // The name shown (the field shows it shortened in the middle when it does not fit).
    QString name() const { return m_name; }
    void setName(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // For the tiles of fixed content: the name and the icon, each only while it is empty.
    void fillEmptyNameAndIcon(const QString &nameKey, const QString &iconName);

public:
    void layoutTile() override;

private:
    void showElidedName();

    WelcomeWindowDatabasesIconView *m_iconImageView;
    QLabel *m_nameTextField;
    QLabel *m_dateTextField;
    WelcomeWindowDatabasesSpinner *m_spinner;
    QString m_name;
};
