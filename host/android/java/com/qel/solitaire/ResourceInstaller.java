package com.qel.solitaire;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Copies the packaged resources out of the application package into a folder the game reads files
 * from, once per version: an index ("res.list", one relative path a line) says what to copy, and a
 * marker written last says the copy is complete, so an interrupted copy is made again.
 */
public final class ResourceInstaller {
    /** Opens a packaged file by its relative path. */
    public interface Opener {
        InputStream open(String path) throws IOException;
    }

    public static final String INDEX = "res.list";
    static final String MARKER = ".installed";

    private ResourceInstaller() {}

    /**
     * Installs into `root`/`version`/ and returns that folder (it holds "res/"). Paths that would
     * leave the folder are refused.
     */
    public static File install(Opener opener, File root, String version) throws IOException {
        File target = new File(root, version);
        File marker = new File(target, MARKER);
        if (marker.isFile()) return target;
        List<String> paths = readIndex(opener);
        String base = target.getCanonicalPath() + File.separator;
        byte[] buffer = new byte[64 * 1024];
        for (String path : paths) {
            File out = new File(target, path);
            if (!out.getCanonicalPath().startsWith(base)) throw new IOException("refused resource path " + path);
            File dir = out.getParentFile();
            if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot make " + dir);
            try (InputStream in = opener.open(path); OutputStream o = new FileOutputStream(out)) {
                for (int n; (n = in.read(buffer)) > 0; ) o.write(buffer, 0, n);
            }
        }
        try (OutputStream o = new FileOutputStream(marker)) {
            o.write(version.getBytes(StandardCharsets.UTF_8));
        }
        return target;
    }

    static List<String> readIndex(Opener opener) throws IOException {
        List<String> paths = new ArrayList<>();
        try (BufferedReader r =
                     new BufferedReader(new InputStreamReader(opener.open(INDEX), StandardCharsets.UTF_8))) {
            for (String line; (line = r.readLine()) != null; ) {
                line = line.trim();
                if (!line.isEmpty()) paths.add(line);
            }
        }
        return paths;
    }
}
