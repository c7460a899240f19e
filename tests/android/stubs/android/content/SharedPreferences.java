package android.content;

import java.util.HashMap;
import java.util.Map;

public interface SharedPreferences {
    boolean getBoolean(String key, boolean defValue);
    Editor edit();

    interface Editor {
        Editor putBoolean(String key, boolean value);
        void apply();
        boolean commit();
    }

    /** The desktop stand-in's store. */
    final class InMemory implements SharedPreferences {
        private final Map<String, Boolean> values = new HashMap<>();

        @Override
        public synchronized boolean getBoolean(String key, boolean defValue) {
            return values.getOrDefault(key, defValue);
        }

        @Override
        public Editor edit() {
            final Map<String, Boolean> changes = new HashMap<>();
            return new Editor() {
                @Override
                public Editor putBoolean(String key, boolean value) {
                    changes.put(key, value);
                    return this;
                }

                @Override
                public void apply() {
                    commit();
                }

                @Override
                public boolean commit() {
                    synchronized (InMemory.this) {
                        values.putAll(changes);
                    }
                    return true;
                }
            };
        }
    }
}
