// The about box and the splash window: the title "Rinkscore 2009", the
// version line "Version: %s [build %s]" and the line "Created: %s". The
// about box closes on a click anywhere; the splash shows the start-up steps
// in its status bar and a progress bar.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QStatusBar;

// The two information lines from the version text ("version.build", split at
// its last point) and the build date and time.
QString VersionLine(const QString &versionText);
QString CreatedLine(const QString &buildDate, const QString &buildTime);

class TFormAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *parent = nullptr);
    void setVersion(const QString &versionText, const QString &buildDate, const QString &buildTime);

    QLabel *LabelTitle = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelCreated = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
};

class TFormSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFormSplash(QWidget *parent = nullptr);
    void setVersion(const QString &versionText, const QString &buildDate, const QString &buildTime);
    // Shows the text in the status bar and paints it at once.
    void setStatus(const QString &text);
    // One step (5) on the progress bar.
    void advance();

    QLabel *LabelTitle = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelCreated = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};
