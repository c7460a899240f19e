package android.os;

/** Desktop stand-in: the API level is a field the tests set (final on the device). */
public final class Build {
    private Build() {}

    public static final class VERSION {
        private VERSION() {}

        public static int SDK_INT = 36;
    }

    public static final class VERSION_CODES {
        private VERSION_CODES() {}

        public static final int P = 28;
        public static final int R = 30;
        public static final int TIRAMISU = 33;
    }
}
