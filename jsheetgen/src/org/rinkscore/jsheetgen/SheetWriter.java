package org.rinkscore.jsheetgen;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;

import org.apache.pdfbox.pdmodel.PDDocument;
import org.apache.pdfbox.pdmodel.PDDocumentInformation;
import org.apache.pdfbox.pdmodel.PDPage;
import org.apache.pdfbox.pdmodel.PDPageContentStream;
import org.apache.pdfbox.pdmodel.common.PDRectangle;
import org.apache.pdfbox.pdmodel.font.PDType0Font;

/**
 * Lays out the judges' scoring sheets: for every judge, one A4 sheet per page of
 * the order file, headed with the event, competition, part, figures and the judge,
 * listing the skaters in skating order with boxes for the marks.
 */
final class SheetWriter {
    private static final float MARGIN = 40f;
    private static final float PAGE_W = PDRectangle.A4.getWidth();
    private static final float PAGE_H = PDRectangle.A4.getHeight();
    private static final float TABLE_TOP = PAGE_H - 190f;
    private static final float TABLE_BOTTOM = 90f;
    private static final float NUMBER_W = 34f;
    private static final float MAX_LINE_H = 34f;

    private final PDDocument doc;
    private final PDType0Font regular;
    private final PDType0Font bold;
    private final Map<PDType0Font, Map<Integer, Boolean>> glyphCache = new HashMap<>();

    SheetWriter(PDDocument doc) throws IOException {
        this.doc = doc;
        this.regular = loadFont(doc, "LiberationSans-Regular.ttf");
        this.bold = loadFont(doc, "LiberationSans-Bold.ttf");
    }

    private static PDType0Font loadFont(PDDocument doc, String name) throws IOException {
        try (InputStream in = SheetWriter.class.getResourceAsStream("/fonts/" + name)) {
            if (in == null)
                throw new IOException("the font " + name + " is missing from jsheetgen.jar");
            // Embedded as a subset: the sheets print alike on every printer.
            return PDType0Font.load(doc, in, true);
        }
    }

    /** Judges' sheets for the whole file; returns the number of sheets. */
    static int write(OrderFile file, OutputStream out, Consumer<String> progress) throws IOException {
        try (PDDocument doc = new PDDocument()) {
            final PDDocumentInformation info = doc.getDocumentInformation();
            info.setTitle("Judges' sheets: " + file.pages.get(0).competition);
            info.setCreator("jsheetgen");
            final SheetWriter writer = new SheetWriter(doc);
            // Without a jury in the file every sheet gets empty fields for the judge.
            final List<OrderFile.Judge> jury = new ArrayList<>(file.jury);
            if (jury.isEmpty())
                jury.add(null);
            int sheets = 0;
            for (OrderFile.Judge judge : jury) {
                int i = 0;
                for (OrderFile.Page page : file.pages)
                    writer.sheet(page, judge, ++i, file.pages.size());
                sheets += file.pages.size();
                progress.accept(judge == null ? String.format("%d sheets without a judge's name", file.pages.size())
                                              : String.format("Judge %d %s (%s): %d sheets", judge.number, judge.name,
                                                      judge.nation, file.pages.size()));
            }
            doc.save(out);
            return sheets;
        }
    }

    private void sheet(OrderFile.Page page, OrderFile.Judge judge, int pageNo, int cntPages) throws IOException {
        final PDPage pdPage = new PDPage(PDRectangle.A4);
        doc.addPage(pdPage);
        try (PDPageContentStream cs = new PDPageContentStream(doc, pdPage)) {
            cs.setLineWidth(0.8f);
            float y = PAGE_H - MARGIN - 14f;
            text(cs, bold, 15f, MARGIN, y, fit(bold, 15f, page.event, PAGE_W - 2 * MARGIN));
            y -= 22f;
            text(cs, bold, 13f, MARGIN, y, fit(bold, 13f, page.competition, PAGE_W - 2 * MARGIN));
            y -= 20f;
            String part = page.template.part;
            if (!page.figureTitle.isEmpty())
                part += " \u2013 " + page.figureTitle;
            text(cs, regular, 12f, MARGIN, y, part);
            y -= 17f;
            if (!page.figures.isEmpty()) {
                final StringBuilder sb = new StringBuilder();
                for (OrderFile.Figure f : page.figures) {
                    if (sb.length() > 0)
                        sb.append(";  ");
                    sb.append(f.number);
                    if (!f.name.isEmpty())
                        sb.append(' ').append(f.name);
                }
                final String label = page.template.key.contains("dance") ? "Dances: " : "Figures: ";
                text(cs, regular, 10f, MARGIN, y, fit(regular, 10f, label + sb, PAGE_W - 2 * MARGIN));
            }
            y -= 30f;

            // The judge's box.
            cs.addRect(MARGIN, y - 8f, PAGE_W - 2 * MARGIN, 30f);
            cs.stroke();
            if (judge != null) {
                text(cs, bold, 12f, MARGIN + 8f, y + 2f, "Judge " + judge.number + ":");
                text(cs, regular, 12f, MARGIN + 80f, y + 2f,
                        fit(regular, 12f, judge.name + (judge.nation.isEmpty() ? "" : "  (" + judge.nation + ")"), 330f));
            } else {
                text(cs, bold, 12f, MARGIN + 8f, y + 2f, "Judge No.: ____   Name: ______________________________");
            }
            text(cs, regular, 9f, PAGE_W - MARGIN - 110f, y + 3f, "Sheet " + pageNo + " of " + cntPages);

            table(cs, page);

            // Signature and template at the foot.
            cs.moveTo(PAGE_W - MARGIN - 200f, 58f);
            cs.lineTo(PAGE_W - MARGIN, 58f);
            cs.stroke();
            text(cs, regular, 9f, PAGE_W - MARGIN - 200f, 46f, "Signature of the judge");
            text(cs, regular, 7f, MARGIN, 46f, "Form " + page.template.key);
        }
    }

    private void table(PDPageContentStream cs, OrderFile.Page page) throws IOException {
        final List<String> boxes = new ArrayList<>();
        if (page.template.marks == Template.Marks.FIGURES) {
            for (OrderFile.Figure f : page.figures)
                boxes.add("Fig. " + f.number);
            if (page.figures.isEmpty())
                boxes.add("Mark");
        } else {
            boxes.add("A");
            boxes.add("B");
        }
        boxes.add("Total");
        boxes.add("Place");
        final float boxW = Math.min(58f, 240f / boxes.size());
        final float boxesLeft = PAGE_W - MARGIN - boxW * boxes.size();
        final float nameLeft = MARGIN + NUMBER_W;
        final float nameW = boxesLeft - nameLeft;
        final int lines = page.template.linesPerPage;
        final float lineH = Math.min(MAX_LINE_H, (TABLE_TOP - TABLE_BOTTOM) / (lines + 1));
        final float fontSize = Math.min(11f, lineH * 0.62f);

        // Heading row.
        float top = TABLE_TOP;
        cs.addRect(MARGIN, top - lineH, PAGE_W - 2 * MARGIN, lineH);
        cs.stroke();
        final float headY = top - lineH + (lineH - fontSize) / 2f + 1f;
        text(cs, bold, fontSize, MARGIN + 3f, headY, "No.");
        text(cs, bold, fontSize, nameLeft + 4f, headY, "Skater");
        for (int i = 0; i < boxes.size(); ++i)
            centred(cs, bold, fontSize, boxesLeft + i * boxW, boxW, headY, boxes.get(i));
        top -= lineH;

        for (int s = 0; s < page.skaters.size(); ++s) {
            final OrderFile.Skater sk = page.skaters.get(s);
            final int nextLine = s + 1 < page.skaters.size() ? page.skaters.get(s + 1).line
                                                              : Math.min(lines, sk.line + rowLines(page, s, sk));
            final int span = Math.max(1, nextLine - sk.line);
            final float rowTop = top - sk.line * lineH;
            final float rowH = span * lineH;
            cs.addRect(MARGIN, rowTop - rowH, PAGE_W - 2 * MARGIN, rowH);
            cs.moveTo(nameLeft, rowTop);
            cs.lineTo(nameLeft, rowTop - rowH);
            for (int i = 0; i <= boxes.size(); ++i) {
                cs.moveTo(boxesLeft + i * boxW, rowTop);
                cs.lineTo(boxesLeft + i * boxW, rowTop - rowH);
            }
            cs.stroke();
            final float baseY = rowTop - (span == 1 ? (lineH + fontSize) / 2f - 1f : fontSize + 3f);
            text(cs, bold, fontSize, MARGIN + 4f, baseY, String.valueOf(sk.startNumber));
            names(cs, names(sk), nameLeft + 4f, nameW - 8f, rowTop, rowH, fontSize);
        }

        // Where a compulsory figure or dance begins in the skating order: a heavy
        // rule above that skater and the figure beside it.
        int figure = 0;
        cs.setLineWidth(2.2f);
        for (int at : page.figureStarts) {
            final float y = top - at * lineH;
            cs.moveTo(MARGIN - 4f, y);
            cs.lineTo(PAGE_W - MARGIN, y);
            cs.stroke();
            if (figure < page.figures.size()) {
                final String label = "Fig. " + page.figures.get(figure).number;
                text(cs, bold, 6.5f, 6f, y - 9f, label);
            }
            ++figure;
        }
        cs.setLineWidth(0.8f);
    }

    /**
     * The names of a skater's row: the skater alone, a pair or couple, or a
     * quartet, whose members 2 to 5 share the second text three blanks apart.
     */
    static List<String> names(OrderFile.Skater sk) {
        final List<String> names = new ArrayList<>();
        names.add(sk.name1.trim());
        for (String member : sk.name2.split("   ", -1)) {
            final String m = member.trim();
            if (!m.isEmpty())
                names.add(m);
        }
        return names;
    }

    /**
     * Writes the names within a row: a pair on one line when it fits, else the
     * two partners on two lines; a quartet's members each on a line of their
     * own. A line too wide is condensed, and cut with an ellipsis only where
     * even the condensed text does not fit.
     */
    private void names(PDPageContentStream cs, List<String> names, float left, float width, float rowTop, float rowH,
            float fontSize) throws IOException {
        final List<String> lines = new ArrayList<>();
        if (names.size() == 2 && width(regular, fontSize, names.get(0) + " / " + names.get(1)) <= width) {
            lines.add(names.get(0) + " / " + names.get(1));
        } else if (names.size() == 2) {
            lines.add(names.get(0) + " /");
            lines.add(names.get(1));
        } else {
            lines.addAll(names);
        }
        final int n = lines.size();
        // Line pitch 1.15 font sizes; the row keeps 2 points above and below.
        final float size = n == 1 ? fontSize : Math.min(fontSize, (rowH - 4f) / (n * 1.15f));
        final float pitch = size * 1.15f;
        final float firstBase = rowTop - (rowH - n * pitch) / 2f - size;
        for (int i = 0; i < n; ++i)
            fitted(cs, regular, size, left, firstBase - i * pitch, lines.get(i), width);
    }

    /** Narrowest a text is condensed to before it is cut. */
    private static final float MIN_CONDENSE = 0.75f;

    private void fitted(PDPageContentStream cs, PDType0Font font, float size, float x, float y, String s, float maxWidth)
            throws IOException {
        final float w = width(font, size, s);
        if (w <= maxWidth) {
            text(cs, font, size, x, y, s);
            return;
        }
        String p = s;
        float scale = maxWidth / w;
        if (scale < MIN_CONDENSE) {
            scale = MIN_CONDENSE;
            p = fit(font, size, s, maxWidth / MIN_CONDENSE);
        }
        cs.beginText();
        cs.setFont(font, size);
        cs.setHorizontalScaling(scale * 100f);
        cs.newLineAtOffset(x, y);
        cs.showText(printable(font, p));
        cs.setHorizontalScaling(100f);
        cs.endText();
    }

    // How many lines the last skater of a page takes: as many as the others.
    // A quartet alone on its page takes the two lines of every quartet.
    private static int rowLines(OrderFile.Page page, int s, OrderFile.Skater sk) {
        if (s > 0)
            return Math.max(1, page.skaters.get(s).line - page.skaters.get(s - 1).line);
        return names(sk).size() > 2 ? 2 : 1;
    }

    private void text(PDPageContentStream cs, PDType0Font font, float size, float x, float y, String s)
            throws IOException {
        cs.beginText();
        cs.setFont(font, size);
        cs.newLineAtOffset(x, y);
        cs.showText(printable(font, s));
        cs.endText();
    }

    private void centred(PDPageContentStream cs, PDType0Font font, float size, float left, float width, float y,
            String s) throws IOException {
        final float w = width(font, size, s);
        text(cs, font, size, left + (width - w) / 2f, y, s);
    }

    private float width(PDType0Font font, float size, String s) throws IOException {
        return font.getStringWidth(printable(font, s)) / 1000f * size;
    }

    /** The text shortened with an ellipsis until it fits the width. */
    private String fit(PDType0Font font, float size, String s, float maxWidth) throws IOException {
        String p = printable(font, s);
        if (width(font, size, p) <= maxWidth)
            return p;
        while (!p.isEmpty() && width(font, size, p + "\u2026") > maxWidth)
            p = p.substring(0, p.length() - 1);
        return p + "\u2026";
    }

    /** Control characters become blanks, characters the font lacks a question mark. */
    private String printable(PDType0Font font, String s) throws IOException {
        final Map<Integer, Boolean> cache = glyphCache.computeIfAbsent(font, f -> new HashMap<>());
        final StringBuilder sb = new StringBuilder(s.length());
        for (int i = 0; i < s.length();) {
            final int cp = s.codePointAt(i);
            i += Character.charCount(cp);
            if (cp < 0x20 || cp == 0x7f) {
                sb.append(' ');
                continue;
            }
            Boolean ok = cache.get(cp);
            if (ok == null) {
                try {
                    font.encode(new String(Character.toChars(cp)));
                    ok = true;
                } catch (IllegalArgumentException | IOException e) {
                    ok = false;
                }
                cache.put(cp, ok);
            }
            sb.appendCodePoint(ok ? cp : '?');
        }
        return sb.toString();
    }
}
