package org.rinkscore.jsheetgen;

import java.util.ArrayList;
import java.util.List;

/** What an order file asks for: the jury and the pages, each with its template and skaters. */
final class OrderFile {
    static final class Judge {
        final int number;
        final String name;
        final String nation;

        Judge(int number, String name, String nation) {
            this.number = number;
            this.name = name;
            this.nation = nation;
        }
    }

    static final class Figure {
        final int index;
        final int number;
        final String name;

        Figure(int index, int number, String name) {
            this.index = index;
            this.number = number;
            this.name = name;
        }
    }

    static final class Skater {
        final int line;        // line of the page the skater starts on
        final int startNumber; // place in the skating order
        final String name1;
        final String name2;

        Skater(int line, int startNumber, String name1, String name2) {
            this.line = line;
            this.startNumber = startNumber;
            this.name1 = name1;
            this.name2 = name2;
        }
    }

    static final class Page {
        Template template;
        String event = "";
        String competition = "";
        String figureTitle = "";
        final List<Figure> figures = new ArrayList<>();
        final List<Skater> skaters = new ArrayList<>();
        /** Lines before which a compulsory figure or dance starts, in the order given. */
        final List<Integer> figureStarts = new ArrayList<>();
    }

    final List<Judge> jury = new ArrayList<>();
    final List<Page> pages = new ArrayList<>();
}
