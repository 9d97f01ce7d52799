/*
 * Implements the command helpers. A competition is loaded only after its file is confirmed to
 * exist and its absolute path is short enough. Text columns are padded by counting UTF-8 lead
 * bytes. While a MessagesToStream object lives, message boxes go to an error stream, and the
 * earlier handler is put back when it is destroyed.
 */
#include "tools/cli_util.h"

#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "tools/cli.h"

#include <filesystem>
#include <ostream>

namespace rol::cli {

bool openCompetition(const std::string &path, std::unique_ptr<_Competition> &comp, std::ostream &err)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << "rinkscore-cli: " << path << ": no such competition data file\n";
        return false;
    }
    const std::string full = std::filesystem::absolute(path, ec).string();
    // Paths of 256 bytes or more are refused before comp is touched.
    if (full.size() >= 256) {
        err << "rinkscore-cli: " << path << ": the path is too long\n";
        return false;
    }
    comp = std::make_unique<_Competition>();
    comp->setCompFileName(full.c_str());
    const int rc = comp->load();
    if (rc != RFC_OK) {
        err << "rinkscore-cli: " << path << ": cannot load: " << RolFileCodeText(rc) << " (code " << rc << ")\n";
        // On a failed load, comp is left empty, not half loaded.
        comp.reset();
        return false;
    }
    return true;
}

static std::size_t utf8Length(const std::string &s)
{
    std::size_t n = 0;
    // Only bytes not of the form 10xxxxxx count, so "é" (C3 A9) counts as one.
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string padRight(const std::string &utf8, std::size_t width)
{
    const std::size_t len = utf8Length(utf8);
    // Over-long text still gets one space, so "Anna" at width 3 gives "Anna " and columns never
    // merge.
    return len >= width ? utf8 + " " : utf8 + std::string(width - len, ' ');
}

std::string padLeft(const std::string &utf8, std::size_t width)
{
    const std::size_t len = utf8Length(utf8);
    return len >= width ? " " + utf8 : std::string(width - len, ' ') + utf8;
}

std::string trimRight(const std::string &text)
{
    const std::size_t end = text.find_last_not_of(' ');
    // Empty or all-space text gives an empty string.
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string displayName(const KDA &kda, const Teilnehmer &t)
{
    const std::string first = fieldStr(t.szName[0]);
    if (kda.Wettbewerb == CK_Single || kda.Wettbewerb == CK_SoloDance)
        return toTerminal(first);
    return toTerminal(first + " / " + fieldStr(t.szName[1]));
}

std::string messageLines(const std::string &text)
{
    std::string lines = toTerminal(text);
    for (char &c : lines) {
        if (c == '\r')
            c = '\n';
    }
    return lines;
}

MessagesToStream::MessagesToStream(std::ostream &err)
    : m_old(setMessageHandler([&err](const std::string &text, const std::string &caption, MsgButtons, MsgIcon) {
        err << "rinkscore-cli: " << toTerminal(caption) << ": " << messageLines(text) << "\n";
        return MsgAnswer::Ok;
    }))
{
}

MessagesToStream::~MessagesToStream()
{
    // Nested instances must be destroyed in reverse order, or a stale handler is restored.
    setMessageHandler(m_old);
}

} // namespace rol::cli
