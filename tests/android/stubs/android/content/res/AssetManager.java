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

    public InputStream open(String fileName) throws IOException {
        return new FileInputStream(Paths.get(root, fileName).toFile());
    }
}
