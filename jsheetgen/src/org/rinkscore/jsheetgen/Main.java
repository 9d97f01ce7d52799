package org.rinkscore.jsheetgen;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;

/**
 * The judges' forms generator. Started by the forms launchers as
 *   java -Dpdf.viewer="VIEWER" -jar jsheetgen.jar "ORDERFILE"
 * it reads the order file, writes the sheets as a PDF beside it (rurada.sod gives
 * rurada.pdf) and opens that with the viewer. Its lines on standard output are
 * what the windowed launcher shows.
 *
 * Exit codes: 0 done; 1 wrong command line; 2 the order file cannot be read or is
 * damaged; 3 the PDF cannot be written; 4 the PDF was written but the viewer could
 * not be started.
 */
public final class Main {
    private Main() {
    }

    public static void main(String[] args) {
        System.exit(run(args));
    }

    static int run(String[] args) {
        if (args.length != 1) {
            System.err.println("Usage: java -Dpdf.viewer=VIEWER -jar jsheetgen.jar ORDERFILE");
            return 1;
        }
        final long started = System.nanoTime();
        final Path orderFile = Paths.get(args[0]).toAbsolutePath();
        say("Judges' forms generator");
        say("Reading " + orderFile);

        final byte[] bytes;
        try {
            bytes = Files.readAllBytes(orderFile);
        } catch (NoSuchFileException e) {
            return fail(2, "Can't read the order file " + orderFile + ": it does not exist");
        } catch (IOException e) {
            return fail(2, "Can't read the order file " + orderFile + ": " + reason(e));
        }
        final OrderFile file;
        try {
            file = OrderFileParser.parse(bytes);
        } catch (OrderFileException e) {
            return fail(2, "Error in " + orderFile + " line " + e.line + ": " + e.reason + ". No sheets were made.");
        }
        final OrderFile.Page first = file.pages.get(0);
        say(String.format("%s, %s: %s (form %s), %d pages, %s", first.event, first.competition, first.template.part,
                first.template.key, file.pages.size(),
                file.jury.isEmpty() ? "no jury named" : file.jury.size() + " judges"));

        final Path pdf = pdfPathFor(orderFile);
        say("Writing " + pdf);
        final int sheets;
        try {
            sheets = writeReplacing(pdf, file);
        } catch (IOException e) {
            return fail(3, "Can't write " + pdf + ": " + reason(e));
        }
        say(String.format("%d sheets written in %d ms", sheets, (System.nanoTime() - started) / 1_000_000));

        final String viewer = System.getProperty("pdf.viewer", "");
        if (viewer.isEmpty()) {
            say("No PDF viewer was given; open " + pdf + " yourself.");
            return 0;
        }
        say("Opening with " + viewer);
        try {
            new ProcessBuilder(viewer, pdf.toString())
                    .redirectInput(ProcessBuilder.Redirect.from(nullDevice()))
                    .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
        } catch (IOException e) {
            return fail(4, "Can't start the PDF viewer " + viewer + ": " + reason(e) + ". The sheets are in " + pdf);
        }
        return 0;
    }

    /** The PDF beside the order file: its name with the extension .pdf. */
    static Path pdfPathFor(Path orderFile) {
        final String name = orderFile.getFileName().toString();
        final int dot = name.lastIndexOf('.');
        final String base = dot > 0 ? name.substring(0, dot) : name;
        return orderFile.resolveSibling(base + ".pdf");
    }

    // The sheets go to a new file in the same folder that replaces the old one
    // only when complete: a failure leaves the previous PDF (or none) in place.
    private static int writeReplacing(Path pdf, OrderFile file) throws IOException {
        final Path folder = pdf.getParent();
        final Path temp = Files.createTempFile(folder, "." + pdf.getFileName().toString() + ".", ".tmp");
        try {
            final int sheets;
            try (OutputStream out = Files.newOutputStream(temp)) {
                sheets = SheetWriter.write(file, out, Main::say);
            }
            // A temporary file is private; the sheets are readable like any other file.
            try {
                Files.setPosixFilePermissions(temp, PosixFilePermissions.fromString("rw-r--r--"));
            } catch (UnsupportedOperationException e) {
                // not a POSIX file system: its own defaults apply
            }
            try {
                Files.move(temp, pdf, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(temp, pdf, StandardCopyOption.REPLACE_EXISTING);
            }
            return sheets;
        } finally {
            Files.deleteIfExists(temp);
        }
    }

    private static java.io.File nullDevice() {
        return new java.io.File(System.getProperty("os.name", "").startsWith("Windows") ? "NUL" : "/dev/null");
    }

    private static String reason(IOException e) {
        final String m = e.getMessage();
        if (e instanceof java.nio.file.AccessDeniedException)
            return "access denied";
        if (e instanceof NoSuchFileException)
            return "the folder does not exist";
        return m == null || m.isEmpty() ? e.getClass().getSimpleName() : m;
    }

    private static void say(String line) {
        System.out.println(line);
        System.out.flush();
    }

    private static int fail(int code, String message) {
        System.out.flush();
        System.err.println(message);
        System.err.flush();
        return code;
    }
}
