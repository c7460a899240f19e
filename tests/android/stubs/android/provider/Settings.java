package android.provider;

import android.content.ContentResolver;

/** Desktop stand-in: the global settings a test sets. */
public final class Settings {
    private Settings() {}

    public static final class Global {
        private Global() {}

        public static final String ANIMATOR_DURATION_SCALE = "animator_duration_scale";

        public static float getFloat(ContentResolver resolver, String name, float def) {
            return resolver.floats().getOrDefault(name, def);
        }
    }
}
