package android.content;

import android.content.res.AssetManager;

import java.io.File;
import java.util.HashMap;
import java.util.Map;

/** Desktop stand-in: preferences live in memory, assets come from -Dandroid.stub.assets. */
public abstract class Context {
    public static final int MODE_PRIVATE = 0;

    private static final Map<String, SharedPreferences> PREFS = new HashMap<>();

    public SharedPreferences getSharedPreferences(String name, int mode) {
        synchronized (PREFS) {
            return PREFS.computeIfAbsent(name, n -> new SharedPreferences.InMemory());
        }
    }

    /** -Dandroid.stub.files, else a folder under the temporary one. */
    public File getFilesDir() {
        return new File(System.getProperty("android.stub.files", System.getProperty("java.io.tmpdir") + "/android-stub-files"));
    }

    private static final ContentResolver RESOLVER = new ContentResolver();

    public ContentResolver getContentResolver() {
        return RESOLVER;
    }

    public AssetManager getAssets() {
        return new AssetManager(System.getProperty("android.stub.assets", "."));
    }

    /** Tests only: forget every stored preference, as a fresh install would. */
    public static void clearAllPreferences() {
        synchronized (PREFS) {
            PREFS.clear();
        }
    }
}
