/*
 * Implements the line protocol. cLineFramer turns received bytes into lines of bounded length, and
 * the parsers turn fields and mark lists into numbers. cRemoteConversation runs the exchange with
 * one controller: run reads lines from an IRemoteLineChannel, checks the opening
 * "WHO?"/"ID-RINKSCORE" handshake, then passes each line to handle. handle picks a do* method by
 * the command word; that method queries the ICompetitionData adaptor and appends reply lines. Text
 * from the adaptor passes through field before it is sent, and received bytes pass through
 * RemoteEscapeForLog before they are logged.
 */
#include "remote/rolremproto.h"

#include "model/competition/rolchampionship.h"
#include "platform/codepage.h"
#include "remote/rolcompdata.h"

#include <climits>
#include <cstdio>

namespace {

// The text before the first comma, and the text after it.
void splitFirst(const std::string &text, std::string &first, std::string &rest)
{
    // With no comma the whole text is the first part and rest is empty, so "ORDER" gives "ORDER"
    // and "".
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        first = text;
        rest.clear();
    } else {
        first = text.substr(0, comma);
        rest = text.substr(comma + 1);
    }
}

std::string commandOf(const std::string &line)
{
    // substr with npos as length takes the whole line when it has no comma, so the command word is
    // then the line itself.
    return line.substr(0, line.find(','));
}

// The strict form, used where a bad field must be detected: leading blanks and one sign are
// allowed, then only digits. Trailing blanks or any other byte fail, and value is left untouched
// on failure.
bool tryParseNumber(std::string_view field, int &value)
{
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool bNegative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        bNegative = field[i] == '-';
        ++i;
    }
    // A field that is empty, all blanks or only a sign has no digits and fails here.
    if (i == field.size())
        return false;
    long long v = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
        v = v * 10 + (field[i] - '0');
        // The running value may reach INT_MAX + 1 so that "-2147483648" gives INT_MIN after
        // negation; "2147483648" also passes here but fails the range test below. Stopping early
        // keeps the long long from overflowing on long digit runs.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (bNegative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// A text field of an answer: the protocol cannot carry line breaks or other
// control characters inside a field, so they become blanks.
std::string field(const std::string &text)
{
    std::string out = text;
    for (char &c : out) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7F are replaced; commas and bytes from 0x80 on pass through
        // unchanged.
        if (b < 0x20 || b == 0x7F)
            c = ' ';
    }
    return out;
}

std::string num(int n)
{
    return std::to_string(n);
}

std::string formatted(const char *pszFormat, int a, int b = 0)
{
    // snprintf truncates anything past 95 characters; the formats used here hold at most two ints.
    // b defaults to 0 so that one-number formats can share this helper, and snprintf ignores the
    // surplus argument.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pszFormat, a, b);
    return buffer;
}

} // namespace

// ---- cLineFramer ---------------------------------------------------------------------------------

cLineFramer::cLineFramer(std::size_t maxLine)
    : m_maxLine(maxLine)
{
}

// Replaces the pending bytes rather than appending to them, which is why feed may only be called
// once next() has used up the previous feed. An unfinished line is kept in m_line across feeds.
void cLineFramer::feed(const char *pData, std::size_t len)
{
    m_input.assign(pData, len);
    m_pos = 0;
}

// Scans on from m_pos and returns at the first CR, so one feed can yield several lines over
// several calls. None means the feed is used up and the partial line waits for the next feed.
cLineFramer::Result cLineFramer::next(std::string &line)
{
    while (m_pos < m_input.size()) {
        const char c = m_input[m_pos++];
        if (c == '\r') {
            const bool bOverlong = m_bOverlong;
            // The swap hands the finished line to the caller without copying; clear then drops the
            // caller's old content, which is now in m_line.
            line.swap(m_line);
            m_line.clear();
            m_bOverlong = false;
            m_bAtLineStart = true;
            // An overlong line is reported only at its CR, so the next line starts cleanly after
            // it.
            if (bOverlong) {
                line.clear();
                return Result::Overlong;
            }
            return Result::Line;
        }
        // Only the first byte after a CR (or at the very start) is checked for LF, so CR LF ends
        // one line; an LF anywhere else is kept as a byte of the line.
        if (m_bAtLineStart) {
            m_bAtLineStart = false;
            if (c == '\n')
                continue;
        }
        if (m_bOverlong)
            continue;
        // The limit is tested before a byte is added, so a line of exactly m_maxLine bytes is
        // still returned and only one more byte makes it overlong. With a limit of 4, "ABCD\r"
        // gives Line "ABCD" and "ABCDE\r" gives Overlong.
        if (m_line.size() >= m_maxLine) {
            // Too long for any command: drop it up to its end.
            m_bOverlong = true;
            m_line.clear();
            // Frees the buffer of the refused line so that the memory held stays bounded.
            m_line.shrink_to_fit();
            continue;
        }
        m_line += c;
    }
    m_input.clear();
    m_pos = 0;
    return Result::None;
}

// ---- parsing -------------------------------------------------------------------------------------

int ParseRemoteNumber(std::string_view field)
{
    // Lenient form for event, position and item fields, where a bad value simply reads as 0: "x7"
    // and "7 " both give 0.
    int value = 0;
    return tryParseNumber(field, value) ? value : 0;
}

// The count check runs before a piece is read, so nine marks are accepted and a tenth non-empty
// piece makes the result invalid. Marks read before an invalid piece stay in marks and cntMarks.
sParsedMarks ParseRemoteMarks(std::string_view text, const std::function<void(const std::string &)> &log)
{
    constexpr int32_t kValueCap = 9999;
    auto say = [&log](const std::string &s) {
        if (log)
            log(s);
    };
    sParsedMarks parsed;
    std::size_t start = 0;
    int iPiece = 0;
    // Using <= lets the piece after the final comma (or the whole text when there is none) be
    // read; start then passes size and the loop ends.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        const std::string_view piece = text.substr(start, comma - start);
        const std::string_view remaining = text.substr(start);
        start = comma + 1;
        // Empty pieces, as from ",," or a trailing comma, are skipped without counting as a mark
        // or making the result invalid.
        if (piece.empty())
            continue;
        if (parsed.cntMarks == REMOTE_MAX_MARKS) {
            parsed.bValid = false;
            break;
        }
        say(formatted("---- : parsing mark %d (starts with 0)", iPiece++));
        say("---- : next string " + RemoteEscapeForLog(remaining));
        say("---- : this mark string " + RemoteEscapeForLog(piece));
        int32_t value = 0;
        bool bDigit = false;
        bool bPoint = false;
        // Bytes other than digits and points are ignored: " 5.4" gives 54, and "5a" gives 50 after
        // the scaling below.
        for (const char c : piece) {
            if (c >= '0' && c <= '9') {
                bDigit = true;
                value = value * 10 + (c - '0');
                // The value is held at 9999 after each digit, so the int32_t cannot overflow
                // however many digits arrive.
                if (value > kValueCap)
                    value = kValueCap;
            } else if (c == '.') {
                bPoint = true;
            }
        }
        if (!bDigit) {
            parsed.bValid = false;
            break;
        }
        // A piece without a point is taken as whole points and scaled to tenths, so "6" becomes
        // 60, while "6.0" already reads 60 from its digits. A large whole value is also held at
        // 9999.
        if (!bPoint)
            value = value * 10 > kValueCap ? kValueCap : value * 10;
        say(formatted("---- : saved this mark with index %d value %d", parsed.cntMarks, value));
        parsed.marks[parsed.cntMarks++] = value;
    }
    return parsed;
}

std::string RemoteEscapeForLog(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Each control byte is written as four characters; for example, CR appears as \x0D.
        if (b < 0x20 || b == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else if (b < 0x80) {
            out += c;
        } else {
            // Bytes from 0x80 on are converted one at a time, so each shows as its own
            // Windows-1252 character.
            out += rol::cp1252ToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

// ---- cRemoteConversation -------------------------------------------------------------------------

cRemoteConversation::cRemoteConversation(int iController, ICompetitionData &data, _Championship *pChampionship,
                                         RemoteLogFunction log, std::string peer)
    : m_iController(iController)
    , m_data(data)
    , m_pChampionship(pChampionship)
    , m_log(std::move(log))
    , m_peer(std::move(peer))
{
}

void cRemoteConversation::log(const std::string &text) const
{
    if (m_log)
        m_log(text);
}

bool cRemoteConversation::send(IRemoteLineChannel &channel, const std::string &line)
{
    log("SEND: " + RemoteEscapeForLog(line));
    // The line is logged before it is sent, so a failed write still shows what was tried.
    return channel.writeLine(line);
}

bool cRemoteConversation::sendAll(IRemoteLineChannel &channel, const std::vector<std::string> &lines)
{
    // Stops at the first failed write; the lines after it are not sent.
    for (const std::string &line : lines) {
        if (!send(channel, line))
            return false;
    }
    return true;
}

cRemoteConversation::End cRemoteConversation::run(IRemoteLineChannel &channel)
{
    // Built once; it stands in the log for the bytes of an overlong line, which the framer has
    // already dropped.
    const std::string overlongText = "(line longer than " + num(static_cast<int>(REMOTE_MAX_LINE)) + " bytes refused)";
    std::string line;
    auto shown = [&](IRemoteLineChannel::Read r) {
        return r == IRemoteLineChannel::Read::Overlong ? overlongText : RemoteEscapeForLog(line);
    };
    auto command = [&](IRemoteLineChannel::Read r) {
        return r == IRemoteLineChannel::Read::Overlong ? std::string() : commandOf(line);
    };
    auto lost = [this]() {
        log("EXCEPTION: Socket closed!");
        return End::Closed;
    };

    log("Starting...");
    // The command word of the first line must be "WHO?"; arguments after a comma are allowed. An
    // overlong first line gives an empty command and ends the link as NotWho.
    IRemoteLineChannel::Read r = channel.readLine(line);
    if (r == IRemoteLineChannel::Read::Closed)
        return lost();
    log("[" + m_peer + "] <" + shown(r) + ">");
    log("[COMMAND] " + RemoteEscapeForLog(command(r)));
    if (command(r) != "WHO?") {
        // Nobody reads from this connection any more: close it rather than
        // leave the controller waiting on an open socket.
        channel.close();
        return End::NotWho;
    }
    log("Doing WHO?");
    if (!send(channel, "ID-RINKSCORE"))
        return lost();
    log("Send ID-RINKSCORE, waiting for Response");

    // The controller's answer to ID-RINKSCORE is either exactly "ERROR", which ends the link, or
    // its first command, which the loop below handles before reading again.
    r = channel.readLine(line);
    if (r == IRemoteLineChannel::Read::Closed)
        return lost();
    log("Received Response");
    log("RECV: " + shown(r));
    log("RECV: CMD: <" + RemoteEscapeForLog(command(r)) + ">");
    if (r == IRemoteLineChannel::Read::Line && line == "ERROR") {
        channel.close();
        return End::ErrorAfterId;
    }

    // Counts "ERROR" commands in a row. Any other command, unknown ones included, and any overlong
    // line reset the count. With the limit of 32, the 32nd consecutive ERROR closes the link;
    // handle sends nothing for ERROR.
    int cntErrors = 0;
    for (;;) {
        if (r == IRemoteLineChannel::Read::Overlong) {
            log("Skipping unknown command " + overlongText + " ...");
            cntErrors = 0;
        } else {
            // All replies to a command are sent before the next line is read. A failed write ends
            // the conversation as Closed, without closing the channel.
            if (!sendAll(channel, handle(line)))
                return lost();
            cntErrors = commandOf(line) == "ERROR" ? cntErrors + 1 : 0;
            if (cntErrors >= REMOTE_MAX_CONSECUTIVE_ERRORS) {
                channel.close();
                return End::TooManyErrors;
            }
        }
        log("Waiting for next Command...");
        r = channel.readLine(line);
        if (r == IRemoteLineChannel::Read::Closed)
            return lost();
        log("RECV: " + shown(r));
        log("RECV: CMD: <" + RemoteEscapeForLog(command(r)) + ">");
    }
}

std::vector<std::string> cRemoteConversation::handle(const std::string &line)
{
    std::vector<std::string> out;
    std::string cmd;
    std::string args;
    // "ERROR" and unknown command words give no reply lines, so run has nothing to send for them.
    splitFirst(line, cmd, args);
    if (cmd == "ERROR")
        return out;

    // Command words are matched whole and case-sensitively, so "event" and "EVENTS" are skipped as
    // unknown.
    static const char *const kKnown[] = {"EVENT",  "EVENTX", "JUDGES", "ITEM",   "SKATER",
                                         "AMARKS", "BMARKS", "ORDER",  "RESULTS"};
    bool bKnown = false;
    for (const char *pszKnown : kKnown)
        bKnown = bKnown || cmd == pszKnown;
    if (!bKnown) {
        log("Skipping unknown command " + RemoteEscapeForLog(cmd) + " ...");
        return out;
    }

    std::string eventText;
    std::string rest;
    splitFirst(args, eventText, rest);
    // A missing or malformed event field reads as 0, which is passed to the adaptor like any other
    // event number.
    const int iEvent = ParseRemoteNumber(eventText);
    log("Doing " + cmd);
    log("---- : " + num(iEvent) + " -> " + RemoteEscapeForLog(rest));

    // ITEM, SKATER and the marks commands also get rest, the text after the event number; the
    // other commands use only the event.
    if (cmd == "EVENT")
        doEvent(iEvent, out);
    else if (cmd == "EVENTX")
        doEventX(iEvent, out);
    else if (cmd == "JUDGES")
        doJudges(iEvent, out);
    else if (cmd == "ITEM")
        doItem(iEvent, rest, out);
    else if (cmd == "SKATER")
        doSkater(iEvent, rest, out);
    else if (cmd == "AMARKS")
        doMarks(true, iEvent, rest, out);
    else if (cmd == "BMARKS")
        doMarks(false, iEvent, rest, out);
    else if (cmd == "ORDER")
        doOrder(iEvent, out);
    else
        doResults(iEvent, out);
    return out;
}

void cRemoteConversation::doEvent(int iEvent, std::vector<std::string> &out)
{
    sRemoteEventInfo info;
    if (!m_data.event(m_iController, iEvent, info)) {
        out.push_back("ERROR," + num(iEvent) + ";");
        return;
    }
    // For example, "EVENT,2" for a known event sends one line: number, name, counts of skaters,
    // items, marks and judges, two Y/N flags, and the form id.
    out.push_back("EVENT," + num(iEvent) + "," + field(info.displayName) + "," + num(info.cntSkaters) + "," +
                  num(info.cntItems) + "," + num(info.cntMarks) + "," + num(info.cntJudges) + "," +
                  (info.bOrderAndInput ? "Y" : "N") + "," + (info.bResult ? "Y" : "N") + "," + field(info.formId));
}

void cRemoteConversation::doEventX(int iEvent, std::vector<std::string> &out)
{
    sRemoteEventInfo info;
    if (!m_data.event(m_iController, iEvent, info)) {
        out.push_back("ERROR," + num(iEvent) + ";");
        return;
    }
    // EVENTX answers with two lines. The first is an EVENT line with the counts of skaters and
    // items, a number, name and start triple for each item 1..cntItems, and then the form id. The
    // second is a JUDGES line with the judge codes.
    std::string first =
        "EVENT," + num(iEvent) + "," + field(info.displayName) + "," + num(info.cntSkaters) + "," + num(info.cntItems);
    for (int k = 1; k <= info.cntItems; ++k) {
        std::string name;
        int iStart = 0;
        // The result of item is not checked; the triple carries whatever the call left in name and
        // iStart, which start out empty and 0.
        m_data.item(m_iController, iEvent, k, name, iStart);
        first += "," + num(k) + "," + field(name) + "," + num(iStart);
    }
    first += "," + field(info.formId);
    std::string judges = "JUDGES," + num(iEvent) + "," + num(info.cntJudges);
    for (int k = 1; k <= info.cntJudges; ++k) {
        std::string name;
        std::string code;
        // Only the judge code is sent; the name is fetched and dropped.
        m_data.judge(m_iController, iEvent, k, name, code);
        judges += "," + field(code);
    }
    out.push_back(first);
    out.push_back(judges);
}

void cRemoteConversation::doJudges(int iEvent, std::vector<std::string> &out)
{
    sRemoteJuryInfo jury;
    // The judge count here comes from the jury info, not from the event info as in EVENTX.
    if (!m_data.jury(m_iController, iEvent, jury)) {
        out.push_back("ERROR," + num(iEvent) + ";");
        return;
    }
    std::string line = "JUDGES," + num(iEvent) + "," + num(jury.cntJudges);
    for (int k = 1; k <= jury.cntJudges; ++k) {
        std::string name;
        std::string code;
        m_data.judge(m_iController, iEvent, k, name, code);
        line += "," + field(code);
    }
    out.push_back(line);
}

void cRemoteConversation::doItem(int iEvent, const std::string &rest, std::vector<std::string> &out)
{
    std::string itemText;
    std::string ignored;
    // Only the first field after the event is used, as the item number; anything after it is
    // ignored.
    splitFirst(rest, itemText, ignored);
    const int iItem = ParseRemoteNumber(itemText);
    std::string name;
    int iStart = 0;
    if (!m_data.item(m_iController, iEvent, iItem, name, iStart)) {
        out.push_back("ERROR," + num(iEvent));
        return;
    }
    out.push_back("ITEM," + num(iEvent) + "," + num(iItem) + "," + field(name) + "," + num(iStart));
}

void cRemoteConversation::doSkater(int iEvent, const std::string &rest, std::vector<std::string> &out)
{
    std::string positionText;
    std::string ignored;
    splitFirst(rest, positionText, ignored);
    const int iPosition = ParseRemoteNumber(positionText);
    std::string name;
    std::string nation;
    std::string remark;
    // The remark is fetched but not sent; the reply carries only name and nation.
    if (!m_data.skater(m_iController, iEvent, iPosition, name, nation, remark)) {
        out.push_back("ERROR," + num(iEvent) + "," + num(iPosition));
        return;
    }
    out.push_back("SKATER," + num(iEvent) + "," + num(iPosition) + "," + field(name) + "," + field(nation));
}

void cRemoteConversation::doOrder(int iEvent, std::vector<std::string> &out)
{
    int n = 0;
    // An event with no entries in its order is answered with ERROR rather than an empty START/END
    // pair.
    if (!m_data.orderSize(m_iController, iEvent, n) || n < 1) {
        out.push_back("ERROR," + num(iEvent));
        return;
    }
    out.push_back("ORDER_START," + num(iEvent));
    for (int s = 1; s <= n; ++s) {
        std::string name;
        std::string nation;
        // Each position 1..n gets an ORDER_ITEM line whether or not orderItem succeeds.
        m_data.orderItem(m_iController, iEvent, s, name, nation);
        out.push_back("ORDER_ITEM," + num(iEvent) + "," + num(s) + "," + field(name) + "," + field(nation));
    }
    out.push_back("ORDER_END," + num(iEvent));
}

void cRemoteConversation::doResults(int iEvent, std::vector<std::string> &out)
{
    int n = 0;
    if (!m_data.resultSize(m_iController, iEvent, n) || n < 1) {
        out.push_back("ERROR," + num(iEvent));
        return;
    }
    out.push_back("RESULT_START," + num(iEvent));
    for (int i = 1; i <= n; ++i) {
        int iPlace = 0;
        std::string name;
        std::string nation;
        std::string remark;
        // An entry the adaptor cannot deliver is left out, so fewer than n RESULT_ITEM lines may
        // be sent. The place comes from the adaptor, not from the loop index.
        if (!m_data.resultItem(m_iController, iEvent, i, iPlace, name, nation, remark))
            continue;
        out.push_back("RESULT_ITEM," + num(iEvent) + "," + num(iPlace) + "," + field(name) + "," + field(nation));
    }
    out.push_back("RESULT_END," + num(iEvent));
}

void cRemoteConversation::doMarks(bool bA, int iEvent, const std::string &rest, std::vector<std::string> &out)
{
    // Example: "AMARKS,3,7,2,5.4,5.5" arrives with event 3 and rest "7,2,5.4,5.5", giving position
    // 7, item 2 and marks 54 and 55. If the marks are stored the answer is "ACCEPT_A,3,7,<place>";
    // otherwise it is "REJECT_A,3,7,0".
    std::string positionText;
    std::string afterPosition;
    splitFirst(rest, positionText, afterPosition);
    const int iPosition = ParseRemoteNumber(positionText);

    // B marks carry no item field and are stored as item 1; A marks take their item from the field
    // after the position.
    int iItem = 1;
    bool bItemOk = true;
    std::string marksText = afterPosition;
    if (bA) {
        std::string itemText;
        splitFirst(afterPosition, itemText, marksText);
        // The item is read strictly, unlike position and event, so a bad item rejects the marks,
        // while a bad position falls back to 0.
        bItemOk = tryParseNumber(itemText, iItem);
        if (!bItemOk) {
            log("---- : exception while parsing item");
            iItem = 0;
        }
        log("---- : asItem " + RemoteEscapeForLog(itemText));
    }
    log("---- : sMarks " + RemoteEscapeForLog(marksText));
    log("---- : convAnsiStringToMarkLine " + RemoteEscapeForLog(marksText));
    // The conversation's log function goes straight to the parser, so its per-piece lines appear
    // in this link's log.
    const sParsedMarks parsed = ParseRemoteMarks(marksText, m_log);

    sRemoteMarksResult result;
    bool bStored = false;
    // The adaptor is called only for a good item and a valid mark list, and it decides for itself
    // whether the marks are stored.
    if (bItemOk && parsed.bValid) {
        bStored = bA ? m_data.aMarks(m_iController, iEvent, iItem, iPosition, parsed.cntMarks, parsed.marks, result)
                     : m_data.bMarks(m_iController, iEvent, iItem, iPosition, parsed.cntMarks, parsed.marks, result);
    }
    if (bStored) {
        log("---- : marks are valid and are successfully saved");
        if (!bA)
            log("---- : notify competition about skater " + num(result.iSkater));
        // The hand-over uses the competition and skater that the adaptor reported in result.
        if (m_pChampionship != nullptr)
            m_pChampionship->postHandOver(result.pComp, result.iSkater);
    } else {
        log("---- : marks are NOT valid and are NOT saved");
        // A rejected answer always reports place 0, whatever the adaptor left in result.
        result.iPlace = 0;
    }
    log("---- : number of marks " + num(parsed.cntMarks));
    for (int j = 0; j < parsed.cntMarks; ++j)
        log(formatted("---- : mark %2d has value of %3d", j + 1, parsed.marks[j]));

    const char *pszAnswer = bA ? (bStored ? "ACCEPT_A," : "REJECT_A,") : (bStored ? "ACCEPT_B," : "REJECT_B,");
    out.push_back(pszAnswer + num(iEvent) + "," + num(iPosition) + "," + num(result.iPlace));
}
