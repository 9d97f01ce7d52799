package org.rinkscore.jsheetgen;

/** A sheet template named by the order file: the part it scores and the marks it asks for. */
final class Template {
    enum Marks {
        /** One mark per compulsory figure or dance on the page. */
        FIGURES,
        /** The A mark (technical merit) and the B mark (artistic impression). */
        A_AND_B
    }

    final String key;
    final String part;
    final Marks marks;
    final int linesPerPage;

    private Template(String key, String part, Marks marks, int linesPerPage) {
        this.key = key;
        this.part = part;
        this.marks = marks;
        this.linesPerPage = linesPerPage;
    }

    /** The template of a key, or null when no template has that name. */
    static Template of(String key) {
        final int lines = key.endsWith("_48") ? 48 : key.endsWith("_32") ? 32 : 16;
        if (key.equals("pflicht") || key.contains("single_compulsory"))
            return new Template(key, "Compulsory Figures", Marks.FIGURES, lines);
        if (key.contains("dance_compulsory"))
            return new Template(key, "Compulsory Dances", Marks.FIGURES, lines);
        if (key.equals("pflichttanz") || key.equals("firs_dance_osp"))
            return new Template(key, "Original Set Pattern Dance", Marks.A_AND_B, lines);
        if (key.equals("firs_dance_od"))
            return new Template(key, "Original Dance", Marks.A_AND_B, lines);
        if (key.equals("kuertanz") || key.contains("dance_free"))
            return new Template(key, "Free Dance", Marks.A_AND_B, lines);
        if (key.equals("kurzkuer") || key.contains("_short"))
            return new Template(key, "Short Program", Marks.A_AND_B, lines);
        if (key.equals("kuer") || key.contains("_long"))
            return new Template(key, key.contains("precision") ? "Precision" : key.contains("show") ? "Show" : "Long Program",
                    Marks.A_AND_B, lines);
        return null;
    }
}
