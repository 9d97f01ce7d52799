/*
 * Loads and saves the host and port text of both links through QSettings, and checks a port text.
 * Read and Write open the same store (the program's native settings or a named INI file), work
 * inside one group and walk the two links through kKeys, so index 0 is link 1 and index 1 is link
 * 2.
 */
#include "remote/rolremsettings.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace {

constexpr const char *Organisation = "Tallwood";
constexpr const char *Application = "Rinkscore";
constexpr const char *Group = "RemoteController";

struct Keys {
    const char *host;
    const char *port;
    const char *defaultPort;
};
// Link 2's keys differ only by a trailing 2, and each link has its own default port.
const Keys kKeys[2] = {{"IpAddr", "PortNumber", REMOTE_DEFAULT_PORT_1},
                       {"IpAddr2", "PortNumber2", REMOTE_DEFAULT_PORT_2}};

std::unique_ptr<QSettings> open(const std::string &iniFile)
{
    // An empty name selects the native store named by organisation and application; any other name
    // is the path of an INI file.
    if (iniFile.empty())
        return std::make_unique<QSettings>(QString::fromLatin1(Organisation), QString::fromLatin1(Application));
    return std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat);
}

std::string valueOr(QSettings &settings, const char *pszKey, const char *pszDefault)
{
    const QString value = settings.value(QString::fromLatin1(pszKey)).toString();
    // A missing key and an empty value both give the default, so a host saved as empty reads back
    // as the default host.
    return value.isEmpty() ? std::string(pszDefault) : value.toStdString();
}

} // namespace

sRemoteSettings ReadRemoteSettings(const std::string &iniFile)
{
    const auto settings = open(iniFile);
    settings->beginGroup(QString::fromLatin1(Group));
    sRemoteSettings out;
    for (int n = 0; n < 2; ++n) {
        out.link[n].host = valueOr(*settings, kKeys[n].host, REMOTE_DEFAULT_HOST);
        out.link[n].port = valueOr(*settings, kKeys[n].port, kKeys[n].defaultPort);
    }
    settings->endGroup();
    return out;
}

void WriteRemoteSettings(const sRemoteSettings &values, const std::string &iniFile)
{
    const auto settings = open(iniFile);
    settings->beginGroup(QString::fromLatin1(Group));
    for (int n = 0; n < 2; ++n) {
        settings->setValue(QString::fromLatin1(kKeys[n].host), QString::fromStdString(values.link[n].host));
        settings->setValue(QString::fromLatin1(kKeys[n].port), QString::fromStdString(values.link[n].port));
    }
    settings->endGroup();
    // sync pushes the values to storage before the function returns.
    settings->sync();
}

bool ParseRemotePort(const std::string &text, int &iPort)
{
    bool bOk = false;
    // Surrounding blanks are trimmed and only base 10 is read: " 8080 " gives 8080, while "0",
    // "70000" or "80a" are refused and leave iPort unchanged.
    const int value = QString::fromStdString(text).trimmed().toInt(&bOk, 10);
    if (!bOk || value < 1 || value > 65535)
        return false;
    iPort = value;
    return true;
}
