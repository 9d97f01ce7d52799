// The remote controller settings: host and port of each link, kept as
// strings under "RemoteController" in the settings of organisation
// "Tallwood", application "Rinkscore" (the registry on Windows, an INI file
// under the XDG configuration folder elsewhere).
#pragma once

#include <string>

constexpr const char *REMOTE_DEFAULT_HOST = "localhost";
constexpr const char *REMOTE_DEFAULT_PORT_1 = "11111";
constexpr const char *REMOTE_DEFAULT_PORT_2 = "11112";

struct sRemoteLinkSettings {
    std::string host;
    std::string port; // as the user typed it
};

struct sRemoteSettings {
    sRemoteLinkSettings link[2]; // links 1 and 2
};

// Reads the settings; a missing or empty value gives its default. Without a
// file name the program's own settings are read; with one, that INI file
// (tests use a temporary file).
sRemoteSettings ReadRemoteSettings(const std::string &iniFile = std::string());
// Writes all four values.
void WriteRemoteSettings(const sRemoteSettings &settings, const std::string &iniFile = std::string());

// The port text as a number 1..65535; false for anything else.
bool ParseRemotePort(const std::string &text, int &iPort);
