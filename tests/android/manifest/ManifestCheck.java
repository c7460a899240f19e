import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Document;
import org.w3c.dom.Element;

/**
 * The Android manifest as large screens read it: the app says it is a game (so a tablet or an
 * unfolded foldable keeps its portrait lock where the system grants games that), it may be
 * resized (split screen, free-form windows), and every change of size, fold or density is handed
 * to the running game instead of re-creating the activity. Run as: java ManifestCheck.java FILE
 */
public final class ManifestCheck {
    private static final String NS = "http://schemas.android.com/apk/res/android";

    public static void main(String[] args) throws Exception {
        DocumentBuilderFactory factory = DocumentBuilderFactory.newInstance();
        factory.setNamespaceAware(true);
        factory.setExpandEntityReferences(false);
        factory.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
        Document doc = factory.newDocumentBuilder().parse(new File(args[0]));
        List<String> faults = new ArrayList<>();

        Element app = (Element) doc.getElementsByTagName("application").item(0);
        if (app == null) {
            faults.add("no <application>");
        } else if (!"game".equals(app.getAttributeNS(NS, "appCategory"))) {
            faults.add("<application> does not declare android:appCategory=\"game\"");
        }

        Element activity = null;
        for (int i = 0; i < doc.getElementsByTagName("activity").getLength(); ++i) {
            Element a = (Element) doc.getElementsByTagName("activity").item(i);
            if (a.getAttributeNS(NS, "name").endsWith("SkimballActivity")) activity = a;
        }
        if (activity == null) {
            faults.add("no SkimballActivity");
        } else {
            if (!"true".equals(activity.getAttributeNS(NS, "resizeableActivity")))
                faults.add("the activity is not android:resizeableActivity=\"true\"");
            Set<String> changes = new HashSet<>(Arrays.asList(activity.getAttributeNS(NS, "configChanges").split("\\|")));
            for (String kept : new String[] {"orientation", "screenSize", "smallestScreenSize", "screenLayout", "density",
                                             "keyboard", "keyboardHidden", "navigation", "uiMode", "locale"}) {
                if (!changes.contains(kept)) faults.add("a change of " + kept + " would re-create the activity mid-run");
            }
        }
        for (String f : faults) System.out.println("manifest: " + f);
        if (!faults.isEmpty()) System.exit(1);
        System.out.println("manifest: a resizable game that keeps running through every change of size");
    }
}
