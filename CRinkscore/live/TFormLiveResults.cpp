/*
 * A dialog that starts and stops a LiveServer for the championship's home folder and shows where
 * readers find it. The constructor builds the widgets. BtnStartClick toggles the server held in
 * m_server. It keeps a new server only when start() succeeds, so m_server is either empty or
 * running. showState is the one place that sets the widgets from that state: it locks reach and
 * port while serving, and shows the served folder, the address as a link and its QR image.
 * m_folder is written only on a start, so showState can tell when the championship has since moved
 * to another folder.
 */
#include "CRinkscore/live/TFormLiveResults.h"

#include "live/rolliveqr.h"
#include "live/rolliveserver.h"
#include "model/competition/rolchampionship.h"

#include <QButtonGroup>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The port offered when the dialog opens; the user can change it before each start.
constexpr int kDefaultPort = 8080;

} // namespace

TFormLiveResults::TFormLiveResults(_Championship &championship, QWidget *parent)
    : QDialog(parent)
    , m_championship(championship)
{
    setObjectName("TFormLiveResults");
    setWindowTitle(QStringLiteral("Live Results"));
    setMinimumWidth(400);

    auto *reach = new QGroupBox(QStringLiteral("Readers"), this);
    RadioLocal = new QRadioButton(QStringLiteral("&this computer only"), reach);
    RadioLocal->setObjectName("RadioLocal");
    RadioLan = new QRadioButton(QStringLiteral("the &local network"), reach);
    RadioLan->setObjectName("RadioLan");
    // The first start serves only this computer unless the user picks the network.
    RadioLocal->setChecked(true);
    auto *group = new QButtonGroup(this);
    group->addButton(RadioLocal);
    group->addButton(RadioLan);
    auto *reachLayout = new QVBoxLayout(reach);
    reachLayout->addWidget(RadioLocal);
    reachLayout->addWidget(RadioLan);

    SpinPort = new QSpinBox(this);
    SpinPort->setObjectName("SpinPort");
    // The range fits the quint16 cast in BtnStartClick. The value 0 shows as "any free port" and
    // is handed to start() as it is.
    SpinPort->setRange(0, 65535);
    SpinPort->setSpecialValueText(QStringLiteral("any free port"));
    SpinPort->setValue(kDefaultPort);

    LabelFolder = new QLabel(this);
    LabelFolder->setObjectName("LabelFolder");
    LabelFolder->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Championship folder:"), LabelFolder);
    form->addRow(QStringLiteral("&Port:"), SpinPort);

    BtnStart = new QPushButton(QStringLiteral("&Start"), this);
    BtnStart->setObjectName("BtnStart");
    BtnStart->setDefault(true);
    BtnClose = new QPushButton(QStringLiteral("&Close"), this);
    BtnClose->setObjectName("BtnClose");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnStart);
    buttons->addStretch(1);
    buttons->addWidget(BtnClose);

    LabelAddress = new QLabel(this);
    LabelAddress->setObjectName("LabelAddress");
    // Together with setOpenExternalLinks, a click on the address opens it in the system's browser.
    LabelAddress->setTextInteractionFlags(Qt::TextBrowserInteraction);
    LabelAddress->setOpenExternalLinks(true);
    LabelAddress->setAlignment(Qt::AlignCenter);
    QFont big = LabelAddress->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    LabelAddress->setFont(big);

    LabelQr = new QLabel(this);
    LabelQr->setObjectName("LabelQr");
    LabelQr->setAlignment(Qt::AlignCenter);
    // Leaves room for the QR image that showState draws with 6-pixel modules.
    LabelQr->setMinimumSize(240, 240);

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName("LabelStatus");
    LabelStatus->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(reach);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(LabelAddress);
    layout->addWidget(LabelQr, 1);
    layout->addWidget(LabelStatus);

    connect(BtnStart, &QPushButton::clicked, this, &TFormLiveResults::BtnStartClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);
    // No server exists yet, so this shows the Start state with the current folder.
    showState();
}

TFormLiveResults::~TFormLiveResults() = default;

QString TFormLiveResults::championshipFolder() const
{
    // The buffer starts zeroed; if the result is empty, BtnStartClick refuses to start.
    char szHome[CHAMP_PATH_BUFFER] = {};
    m_championship.getChampHome(szHome, sizeof szHome);
    return QString::fromLocal8Bit(szHome);
}

bool TFormLiveResults::isServing() const
{
    // m_server is empty before the first successful start and after Stop.
    return m_server && m_server->isRunning();
}

QString TFormLiveResults::address() const
{
    return isServing() ? m_server->address() : QString();
}

void TFormLiveResults::showEvent(QShowEvent *event)
{
    // The championship folder may have changed while the window was hidden, so the labels are
    // refreshed before showing.
    showState();
    QDialog::showEvent(event);
}

void TFormLiveResults::BtnStartClick()
{
    if (isServing()) {
        // Releasing the server is the whole stop; showState then unlocks the reach and port
        // controls.
        m_server.reset();
        LabelStatus->setText(QStringLiteral("The live results are stopped."));
        showState();
        return;
    }
    // Taken at start time and kept, so the served folder stays fixed even if the championship's
    // folder changes later.
    m_folder = championshipFolder();
    if (m_folder.isEmpty() || !QDir(m_folder).exists()) {
        LabelStatus->setText(QStringLiteral("Choose a championship folder first."));
        showState();
        return;
    }
    // Built in a local pointer so that a failed start discards it and m_server stays empty.
    auto server = std::make_unique<rol::live::LiveServer>(m_folder, nullptr, &m_championship);
    QString error;
    const bool bLan = RadioLan->isChecked();
    if (!server->start(bLan, static_cast<quint16>(SpinPort->value()), &error)) {
        LabelStatus->setText(
            QStringLiteral("The live results cannot start on port %1: %2").arg(SpinPort->value()).arg(error));
        showState();
        return;
    }
    m_server = std::move(server);
    // With no network address, a network start still runs, but only this computer can reach the
    // page.
    if (bLan && rol::live::LiveServer::networkAddresses().isEmpty())
        LabelStatus->setText(
            QStringLiteral("This computer has no network address: only this computer can open the page."));
    else if (bLan) {
        QString text = QStringLiteral("Phones on the rink's network open the address or scan the code.");
        // The addresses after the first are listed as extras. For example, addresses a, b and c
        // give "b, c".
        const QStringList others = rol::live::LiveServer::networkAddresses().mid(1);
        if (!others.isEmpty())
            text += QStringLiteral("\nThe computer also answers at: %1 (port %2).")
                        .arg(others.join(QStringLiteral(", ")))
                        .arg(m_server->port());
        LabelStatus->setText(text);
    } else
        LabelStatus->setText(QStringLiteral("Only this computer can open the address."));
    showState();
}

void TFormLiveResults::showState()
{
    const bool bServing = isServing();
    RadioLocal->setEnabled(!bServing);
    RadioLan->setEnabled(!bServing);
    SpinPort->setEnabled(!bServing);
    BtnStart->setText(bServing ? QStringLiteral("&Stop") : QStringLiteral("&Start"));
    // While serving, this shows the folder being served, not the one now open.
    LabelFolder->setText(QDir::toNativeSeparators(bServing ? m_folder : championshipFolder()));
    if (!bServing) {
        LabelAddress->clear();
        LabelQr->clear();
        return;
    }
    const QString current = championshipFolder();
    // An empty current folder is not reported as a change.
    if (!current.isEmpty() && current != m_folder)
        LabelStatus->setText(
            QStringLiteral("Another championship folder has been opened since the start: Stop and Start "
                           "to serve it."));
    const QString url = m_server->address();
    // The URL is HTML-escaped because the label renders rich text and the URL is also the link
    // target.
    LabelAddress->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
    LabelQr->setPixmap(QPixmap::fromImage(qrImage(url, 6)));
}

QImage TFormLiveResults::qrImage(const QString &text, int moduleSize)
{
    // Returns a null image when the encoder gives no symbol (width 0).
    const rol::live::QrMatrix qr = rol::live::EncodeQr(text.toStdString());
    if (qr.width == 0)
        return QImage();
    constexpr int kQuiet = 4; // modules of white around the symbol
    // For example, a 21-module symbol with module size 6 gives (21 + 8) × 6 = 174 pixels per side.
    const int side = (qr.width + 2 * kQuiet) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < qr.width; ++y) {
        for (int x = 0; x < qr.width; ++x) {
            // Dark modules are painted black, offset by the quiet zone; everything else stays the
            // white fill.
            if (qr.at(x, y))
                painter.fillRect((x + kQuiet) * moduleSize, (y + kQuiet) * moduleSize, moduleSize, moduleSize,
                                 Qt::black);
        }
    }
    return image;
}
