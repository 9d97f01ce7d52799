// "Live Results...": starts and stops the live results server for the
// championship folder, on this computer only or on the local network, and
// shows the address to open with its QR code. The server is off until the
// user starts it and keeps running while the window is closed; it stops with
// the window object (the end of the program) or with "Stop".
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class _Championship;

namespace rol::live {
class LiveServer;
}

class TFormLiveResults : public QDialog
{
    Q_OBJECT
public:
    // Serves the home folder of the championship; its open competitions are
    // read under their lock.
    explicit TFormLiveResults(_Championship &championship, QWidget *parent = nullptr);
    ~TFormLiveResults() override;

    bool isServing() const;
    // The address shown, empty while the server is off.
    QString address() const;
    // The image of a QR code: dark modules on white with a quiet zone.
    static QImage qrImage(const QString &text, int moduleSize);

    QRadioButton *RadioLocal = nullptr;
    QRadioButton *RadioLan = nullptr;
    QSpinBox *SpinPort = nullptr;
    QPushButton *BtnStart = nullptr;
    QLabel *LabelFolder = nullptr;
    QLabel *LabelAddress = nullptr;
    QLabel *LabelQr = nullptr;
    QLabel *LabelStatus = nullptr;
    QPushButton *BtnClose = nullptr;

public slots:
    // Starts the server when it is off, stops it when it runs.
    void BtnStartClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showState();

    QString championshipFolder() const;

    _Championship &m_championship;
    std::unique_ptr<rol::live::LiveServer> m_server;
    QString m_folder;
};
