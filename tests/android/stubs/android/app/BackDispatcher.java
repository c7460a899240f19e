package android.app;

import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;

import java.util.ArrayList;
import java.util.List;

/** Stand-in only: the dispatcher of one activity; a back gesture goes to the callback of the
 *  highest priority, of those the one registered last, as on the device. */
final class BackDispatcher implements OnBackInvokedDispatcher {
    private static final class Entry {
        final int priority;
        final OnBackInvokedCallback callback;
        Entry(int priority, OnBackInvokedCallback callback) {
            this.priority = priority;
            this.callback = callback;
        }
    }

    private final List<Entry> entries = new ArrayList<>();

    @Override
    public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback callback) {
        unregisterOnBackInvokedCallback(callback);
        entries.add(new Entry(priority, callback));
    }

    @Override
    public void unregisterOnBackInvokedCallback(OnBackInvokedCallback callback) {
        entries.removeIf(e -> e.callback == callback);
    }

    int registered() {
        return entries.size();
    }

    /** False when no callback took it: the system's own back then acts. */
    boolean invoke() {
        Entry top = null;
        for (Entry e : entries) {
            if (top == null || e.priority >= top.priority) top = e;
        }
        if (top == null) return false;
        top.callback.onBackInvoked();
        return true;
    }
}
