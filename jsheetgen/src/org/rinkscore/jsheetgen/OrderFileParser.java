package org.rinkscore.jsheetgen;

import java.nio.ByteBuffer;
import java.nio.charset.Charset;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Reads an order file. Its texts are Windows-1252 bytes; its statements are
 * "name = value;" lines, pages end with "typeset page;" and the file with "end .".
 * Anything the generator does not know stops it with the line and the reason,
 * so that a cut or damaged file never prints half a set of sheets.
 */
final class OrderFileParser {
    static final Charset WINDOWS_1252 = Charset.forName("windows-1252");
    private static final Pattern JURY_LINE = Pattern.compile("^[ \\t]*Jury:(.*)$", Pattern.MULTILINE);

    private enum Kind { WORD, NUMBER, STRING, SYMBOL, EOF }

    private static final class Token {
        final Kind kind;
        final String text;
        final int line;

        Token(Kind kind, String text, int line) {
            this.kind = kind;
            this.text = text;
            this.line = line;
        }

        String describe() {
            switch (kind) {
            case EOF:
                return "the end of the file";
            case STRING:
                return "a text";
            default:
                return "\"" + text + "\"";
            }
        }
    }

    private final String text;
    private int pos;
    private int line = 1;
    private Token ahead;
    private final OrderFile result;
    /** Texts of the jury line carry escapes: a backslash before a backslash or a slash, \\xHH for a control character. */
    private boolean commentEscapes;

    private OrderFileParser(String text, int lineOffset, OrderFile result) {
        this.text = text;
        this.line = 1 + lineOffset;
        this.result = result;
    }

    static OrderFile parse(byte[] bytes) throws OrderFileException {
        final String text = WINDOWS_1252.decode(ByteBuffer.wrap(bytes)).toString();
        final OrderFile file = new OrderFile();
        new OrderFileParser(text, 0, file).parseFile();
        return file;
    }

    // ---- statements --------------------------------------------------------------------------------

    private void parseFile() throws OrderFileException {
        OrderFile.Page page = null;
        while (true) {
            final Token t = next();
            if (t.kind == Kind.EOF)
                throw new OrderFileException(t.line, "the file ends before \"end .\"; it is cut short");
            if (t.kind != Kind.WORD)
                throw new OrderFileException(t.line, "a statement cannot start with " + t.describe());
            switch (t.text) {
            case "sheetgen": {
                if (page != null)
                    throw new OrderFileException(t.line, "\"sheetgen\" inside a page: \"typeset page;\" is missing before it");
                expect("=");
                final Token key = expectKind(Kind.WORD, "the name of a sheet template");
                final Template template = Template.of(key.text);
                if (template == null)
                    throw new OrderFileException(key.line, "unknown sheet template \"" + key.text + "\"");
                expect(";");
                page = new OrderFile.Page();
                page.template = template;
                break;
            }
            case "event":
                requirePage(page, t);
                expect("=");
                page.event = expectKind(Kind.STRING, "the event's name in quotes").text;
                expect(";");
                break;
            case "competition":
                requirePage(page, t);
                expect("=");
                page.competition = expectKind(Kind.STRING, "the competition's name in quotes").text;
                expect(";");
                break;
            case "figure": {
                requirePage(page, t);
                final Token what = next();
                if (what.kind == Kind.WORD && what.text.equals("title")) {
                    expect("=");
                    page.figureTitle = expectKind(Kind.STRING, "the figure title in quotes").text;
                    expect(";");
                    break;
                }
                if (what.kind != Kind.NUMBER)
                    throw new OrderFileException(what.line, "expected a figure's index or \"title\", found " + what.describe());
                expect("=");
                expect("{");
                final int number = number(expectKind(Kind.NUMBER, "the figure's number"));
                expect(",");
                final String name = expectKind(Kind.STRING, "the figure's name in quotes").text;
                expect("}");
                expect(";");
                page.figures.add(new OrderFile.Figure(number(what), number, name));
                break;
            }
            case "mark": {
                requirePage(page, t);
                final Token at = expectKind(Kind.NUMBER, "the line a figure starts on");
                checkLine(page, at);
                expect(";");
                page.figureStarts.add(number(at));
                break;
            }
            case "skater": {
                requirePage(page, t);
                final Token at = expectKind(Kind.NUMBER, "the skater's line on the page");
                checkLine(page, at);
                expect("=");
                expect("{");
                final int startNumber = number(expectKind(Kind.NUMBER, "the skater's start number"));
                expect(",");
                final String name1 = expectKind(Kind.STRING, "the skater's name in quotes").text;
                expect(",");
                final String name2 = expectKind(Kind.STRING, "the second name in quotes").text;
                expect("}");
                expect(";");
                page.skaters.add(new OrderFile.Skater(number(at), startNumber, name1, name2));
                break;
            }
            case "typeset": {
                final Token what = expectKind(Kind.WORD, "\"page\"");
                if (!what.text.equals("page"))
                    throw new OrderFileException(what.line, "expected \"page\" after \"typeset\", found " + what.describe());
                expect(";");
                if (page == null)
                    throw new OrderFileException(t.line, "\"typeset page;\" without a page: \"sheetgen\" is missing before it");
                result.pages.add(page);
                page = null;
                break;
            }
            case "end": {
                expect(".");
                if (page != null)
                    throw new OrderFileException(t.line, "\"end .\" inside a page: \"typeset page;\" is missing before it");
                final Token rest = next();
                if (rest.kind != Kind.EOF)
                    throw new OrderFileException(rest.line, "unexpected " + rest.describe() + " after \"end .\"");
                if (result.pages.isEmpty())
                    throw new OrderFileException(t.line, "the order file lists no page");
                return;
            }
            default:
                throw new OrderFileException(t.line, "unknown statement \"" + t.text + "\"");
            }
        }
    }

    private static void requirePage(OrderFile.Page page, Token t) throws OrderFileException {
        if (page == null)
            throw new OrderFileException(t.line, "\"" + t.text + "\" outside a page: \"sheetgen\" is missing before it");
    }

    private static void checkLine(OrderFile.Page page, Token at) throws OrderFileException {
        final int n = number(at);
        if (n < 0 || n >= page.template.linesPerPage)
            throw new OrderFileException(at.line,
                    "line " + n + " lies outside the page (0 to " + (page.template.linesPerPage - 1) + ")");
    }

    private static int number(Token t) throws OrderFileException {
        try {
            return Integer.parseInt(t.text);
        } catch (NumberFormatException e) {
            throw new OrderFileException(t.line, "the number " + t.text + " is too large");
        }
    }

    private void expect(String symbol) throws OrderFileException {
        final Token t = next();
        if (t.kind != Kind.SYMBOL || !t.text.equals(symbol))
            throw new OrderFileException(t.line, "expected \"" + symbol + "\", found " + t.describe());
    }

    private Token expectKind(Kind kind, String what) throws OrderFileException {
        final Token t = next();
        if (t.kind != kind)
            throw new OrderFileException(t.line, "expected " + what + ", found " + t.describe());
        return t;
    }

    // ---- tokens ------------------------------------------------------------------------------------------

    private Token next() throws OrderFileException {
        if (ahead != null) {
            final Token t = ahead;
            ahead = null;
            return t;
        }
        skipBlanksAndComments();
        if (pos >= text.length())
            return new Token(Kind.EOF, "", line);
        final char c = text.charAt(pos);
        final int at = line;
        if (c == '"') {
            final StringBuilder sb = new StringBuilder();
            ++pos;
            while (true) {
                if (pos >= text.length() || text.charAt(pos) == '\n')
                    throw new OrderFileException(at, "a text in quotes is not closed");
                final char d = text.charAt(pos++);
                if (commentEscapes && d == '\\' && pos < text.length()) {
                    final char e = text.charAt(pos);
                    if (e == '\\' || e == '/') {
                        sb.append(e);
                        ++pos;
                        continue;
                    }
                    if (e == 'x' && pos + 2 < text.length() && isHex(text.charAt(pos + 1)) && isHex(text.charAt(pos + 2))) {
                        sb.append((char) Integer.parseInt(text.substring(pos + 1, pos + 3), 16));
                        pos += 3;
                        continue;
                    }
                    // Any other backslash stands for itself, as in files of earlier versions.
                }
                if (d == '"') {
                    if (pos < text.length() && text.charAt(pos) == '"') {
                        sb.append('"');
                        ++pos;
                        continue;
                    }
                    return new Token(Kind.STRING, sb.toString(), at);
                }
                sb.append(d);
            }
        }
        if (Character.isDigit(c) || (c == '-' && pos + 1 < text.length() && Character.isDigit(text.charAt(pos + 1)))) {
            final int start = pos++;
            while (pos < text.length() && Character.isDigit(text.charAt(pos)))
                ++pos;
            return new Token(Kind.NUMBER, text.substring(start, pos), at);
        }
        if (Character.isLetter(c) || c == '_') {
            final int start = pos;
            while (pos < text.length() && (Character.isLetterOrDigit(text.charAt(pos)) || text.charAt(pos) == '_'))
                ++pos;
            return new Token(Kind.WORD, text.substring(start, pos), at);
        }
        if ("={},;.".indexOf(c) >= 0) {
            ++pos;
            return new Token(Kind.SYMBOL, String.valueOf(c), at);
        }
        throw new OrderFileException(at, String.format("unexpected character \"%c\" (code %d)", c, (int) c));
    }

    private static boolean isHex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    private void skipBlanksAndComments() throws OrderFileException {
        while (pos < text.length()) {
            final char c = text.charAt(pos);
            if (c == '\n') {
                ++line;
                ++pos;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++pos;
            } else if (c == '/' && pos + 1 < text.length() && text.charAt(pos + 1) == '*') {
                final int start = pos + 2;
                final int end = text.indexOf("*/", start);
                if (end < 0)
                    throw new OrderFileException(line, "a comment is not closed");
                readJury(text.substring(start, end), line);
                for (int i = pos; i < end; ++i) {
                    if (text.charAt(i) == '\n')
                        ++line;
                }
                pos = end + 2;
            } else {
                return;
            }
        }
    }

    // The main program lists the jury in the order file's header comment:
    // "Jury:     {1, "name", "nation"} {2, "name", "nation"} ...". Inside the
    // comment a slash and a backslash of a name are written with a backslash
    // before them, so that no "*/" of a name can end the comment.
    private void readJury(String comment, int firstLine) throws OrderFileException {
        final Matcher m = JURY_LINE.matcher(comment);
        if (!m.find())
            return;
        int juryLine = firstLine;
        for (int i = 0; i < m.start(); ++i) {
            if (comment.charAt(i) == '\n')
                ++juryLine;
        }
        final OrderFileParser p = new OrderFileParser(m.group(1), juryLine - 1, result);
        p.commentEscapes = true;
        result.jury.clear();
        while (true) {
            final Token t = p.next();
            if (t.kind == Kind.EOF)
                break;
            if (t.kind != Kind.SYMBOL || !t.text.equals("{"))
                throw new OrderFileException(t.line, "expected \"{\" of a judge in the jury line, found " + t.describe());
            final int number = number(p.expectKind(Kind.NUMBER, "the judge's number"));
            p.expect(",");
            final String name = p.expectKind(Kind.STRING, "the judge's name in quotes").text;
            p.expect(",");
            final String nation = p.expectKind(Kind.STRING, "the judge's nation in quotes").text;
            p.expect("}");
            result.jury.add(new OrderFile.Judge(number, name, nation));
        }
    }
}
