package android.content.res;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Paths;

/** Desktop stand-in: assets are files under one folder. */
public final class AssetManager {
    private final String root;

    public AssetManager(String root) {
        this.root = root;
    }

    /** The names in an asset folder; none for a file, as on the device. */
    public String[] list(String path) throws IOException {
        String[] names = Paths.get(root, path).toFile().list();
        return names == null ? new String[0] : names;
    }

    public InputStream open(String fileName) throws IOException {
        return new FileInputStream(Paths.get(root, fileName).toFile());
    }
}
