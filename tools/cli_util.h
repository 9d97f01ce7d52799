// Helpers the commands share: opening a competition file with a clear
// message, text columns, display names.
#pragma once

#include "model/records/roltypes.h"
#include "platform/rolplatform.h"

#include <iosfwd>
#include <memory>
#include <string>

class _Competition;

namespace rol::cli {

// Opens and loads a competition data file. On failure writes
// "rinkscore-cli: FILE: <reason>" to err and returns false.
bool openCompetition(const std::string &path, std::unique_ptr<_Competition> &comp, std::ostream &err);

// Columns of UTF-8 text, counted in characters, not bytes.
std::string padRight(const std::string &utf8, std::size_t width);
std::string padLeft(const std::string &utf8, std::size_t width);
std::string trimRight(const std::string &text);

// The competitor's name as lists show it (UTF-8): the first name slot for
// singles and solo dance, "first / second" for the other kinds.
std::string displayName(const KDA &kda, const Teilnehmer &t);

// A message text of the program (lines separated by "\r") as terminal lines.
std::string messageLines(const std::string &text);

// While a command runs, the program's message boxes are written to its error
// stream as "rinkscore-cli: CAPTION: TEXT": there is nobody to click them away.
class MessagesToStream
{
public:
    explicit MessagesToStream(std::ostream &err);
    ~MessagesToStream();
    MessagesToStream(const MessagesToStream &) = delete;
    MessagesToStream &operator=(const MessagesToStream &) = delete;

private:
    MessageHandler m_old;
};

} // namespace rol::cli
