package org.rinkscore.jsheetgen;

/** A damaged order file: the line where reading stopped and why. */
final class OrderFileException extends Exception {
    private static final long serialVersionUID = 1L;
    final int line;
    final String reason;

    OrderFileException(int line, String reason) {
        super("line " + line + ": " + reason);
        this.line = line;
        this.reason = reason;
    }
}
