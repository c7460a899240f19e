package com.skimball.game;

import android.content.Context;
import android.content.res.AssetManager;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The game reads its assets as plain files: copy the package's asset folders to internal storage
 * (files/assets) before the game starts. They are small, so each launch copies them afresh and an
 * updated package never runs on old files.
 */
final class AssetCopy {
    private static final String TAG = "SkimballAssets";
    static final String[] FOLDERS = {"package", "resources", "sounds", "textures"};

    private AssetCopy() {}

    /** False when a file could not be copied (logged); the game then logs what it misses. */
    static boolean run(Context context) {
        File target = new File(context.getFilesDir(), "assets");
        AssetManager assets = context.getAssets();
        boolean ok = true;
        for (String folder : FOLDERS) {
            ok &= copy(assets, folder, new File(target, folder));
        }
        return ok;
    }

    private static boolean copy(AssetManager assets, String path, File to) {
        String[] children;
        try {
            children = assets.list(path);
        } catch (IOException e) {
            Log.e(TAG, "cannot list " + path, e);
            return false;
        }
        if (children == null || children.length == 0) {
            return copyFile(assets, path, to);
        }
        if (!to.isDirectory() && !to.mkdirs()) {
            Log.e(TAG, "cannot make " + to);
            return false;
        }
        boolean ok = true;
        for (String child : children) {
            ok &= copy(assets, path + "/" + child, new File(to, child));
        }
        return ok;
    }

    private static boolean copyFile(AssetManager assets, String path, File to) {
        File partial = new File(to.getPath() + ".part");
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(partial)) {
            byte[] buffer = new byte[16384];
            for (int n; (n = in.read(buffer)) > 0; ) {
                out.write(buffer, 0, n);
            }
        } catch (IOException e) {
            Log.e(TAG, "cannot copy " + path, e);
            return false;
        }
        // A launch killed mid-copy leaves only the .part behind, never a cut file.
        if (!partial.renameTo(to)) {
            Log.e(TAG, "cannot put " + to + " in place");
            return false;
        }
        return true;
    }
}
