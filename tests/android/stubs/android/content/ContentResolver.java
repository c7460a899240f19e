package android.content;

import java.util.HashMap;
import java.util.Map;

/** Desktop stand-in: global settings held in memory. */
public final class ContentResolver {
    private static final Map<String, Float> FLOATS = new HashMap<>();

    /** Stand-in only: the settings, which tests may change. */
    public Map<String, Float> floats() {
        return FLOATS;
    }
}
