// The line protocol of the remote controller link, independent of how the
// bytes travel: splitting the received bytes into lines, reading the marks
// of a marks command, and the conversation of one link, which answers each
// command from the competition data adaptor.
//
// Lines are ASCII text (names travel in Windows-1252). A received line ends
// at a carriage return; a line feed at the start of a line is dropped, so a
// peer ending its lines with CR LF is read correctly. Every sent line ends
// with CR LF. The controller is another program on the network: every line
// is checked, nothing it sends can make a line grow without bound, and the
// log shows its bytes escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class _Championship;
class ICompetitionData;

// Longest line taken from a controller, CR not counted. Every command of the
// protocol fits many times over; a longer line is refused as a whole.
constexpr std::size_t REMOTE_MAX_LINE = 4096;
// The link closes after this many "ERROR" commands in a row.
constexpr int REMOTE_MAX_CONSECUTIVE_ERRORS = 32;
// Marks in one marks command.
constexpr int REMOTE_MAX_MARKS = 9;

// Splits a byte stream into lines. Holds at most REMOTE_MAX_LINE bytes of an
// unfinished line and the bytes of one feed.
class cLineFramer
{
public:
    enum class Result { None, Line, Overlong };

    explicit cLineFramer(std::size_t maxLine = REMOTE_MAX_LINE);

    // True when next() has used up the bytes of the last feed.
    bool needsInput() const { return m_pos >= m_input.size(); }
    // Takes the next bytes; call only when needsInput().
    void feed(const char *pData, std::size_t len);
    // The next complete line (without its CR), Overlong for a line that was
    // longer than the limit (its bytes are dropped), None when more bytes
    // are needed.
    Result next(std::string &line);

private:
    std::size_t m_maxLine;
    std::string m_input;
    std::size_t m_pos = 0;
    std::string m_line;
    bool m_bAtLineStart = true;
    bool m_bOverlong = false;
};

// The marks of a marks command: the text after the item (A marks) or the
// position (B marks).
struct sParsedMarks {
    int cntMarks = 0;
    int32_t marks[REMOTE_MAX_MARKS] = {};
    // False when a piece has no digit or there are more than nine pieces.
    bool bValid = true;
};

// Splits the text at commas and skips empty pieces; all decimal digits of a
// piece, read in order, form its value, which is multiplied by 10 when the
// piece has no point (5 and 5.0 are 50, 5.4 is 54). A value that would pass
// 9999 is held there, so no piece can overflow; the adaptor refuses marks
// above 10.0. Log lines go to log when it is given.
sParsedMarks ParseRemoteMarks(std::string_view text, const std::function<void(const std::string &)> &log = {});

// A whole decimal field (optional sign, digits, 32-bit range); anything else
// reads as 0.
int ParseRemoteNumber(std::string_view field);

// Printable form of received bytes for the log: control bytes (below 0x20
// and 0x7F) appear as \xNN, bytes from 0x80 on are read as Windows-1252 and
// written as UTF-8.
std::string RemoteEscapeForLog(std::string_view bytes);

// What the conversation needs of the connection.
class IRemoteLineChannel
{
public:
    enum class Read { Line, Overlong, Closed };

    virtual ~IRemoteLineChannel() = default;
    // Blocks until a line arrives or the connection ends.
    virtual Read readLine(std::string &line) = 0;
    // Sends the line and CR LF; false when the connection is gone.
    virtual bool writeLine(const std::string &line) = 0;
    virtual void close() = 0;
};

using RemoteLogFunction = std::function<void(const std::string &line)>;

// The conversation of one link with its controller.
class cRemoteConversation
{
public:
    enum class End {
        NotWho,        // the first line was not "WHO?"
        ErrorAfterId,  // the controller answered "ID-RINKSCORE" with "ERROR"
        TooManyErrors, // REMOTE_MAX_CONSECUTIVE_ERRORS "ERROR" commands in a row
        Closed,        // the connection ended
    };

    // pszPeer is "host:port" for the log; pChampionship receives the
    // hand-over requests (none when null).
    cRemoteConversation(int iController, ICompetitionData &data, _Championship *pChampionship, RemoteLogFunction log,
                        std::string peer);

    // Runs the conversation until it ends; the connection is closed when the
    // conversation ends for any reason but a lost connection.
    End run(IRemoteLineChannel &channel);

    // Handles one command line and returns the lines to send, in order.
    std::vector<std::string> handle(const std::string &line);

private:
    void log(const std::string &text) const;
    bool send(IRemoteLineChannel &channel, const std::string &line);
    bool sendAll(IRemoteLineChannel &channel, const std::vector<std::string> &lines);
    void doEvent(int iEvent, std::vector<std::string> &out);
    void doEventX(int iEvent, std::vector<std::string> &out);
    void doJudges(int iEvent, std::vector<std::string> &out);
    void doItem(int iEvent, const std::string &rest, std::vector<std::string> &out);
    void doSkater(int iEvent, const std::string &rest, std::vector<std::string> &out);
    void doOrder(int iEvent, std::vector<std::string> &out);
    void doResults(int iEvent, std::vector<std::string> &out);
    void doMarks(bool bA, int iEvent, const std::string &rest, std::vector<std::string> &out);

    int m_iController;
    ICompetitionData &m_data;
    _Championship *m_pChampionship;
    RemoteLogFunction m_log;
    std::string m_peer;
};
