package android.view;

/** Desktop stand-in: one window with one decor view. */
public class Window {
    private final View decor = new View();

    public View getDecorView() {
        return decor;
    }
}
