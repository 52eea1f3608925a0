// The page's stylesheets, in cascade order: the component library's tokens and components, then the
// installer's own look. Imported by every page entry, so that the built page links them in its head.
import "@radix-ui/themes/tokens/base.css";
import "@radix-ui/themes/tokens/colors/blue.css";
import "@radix-ui/themes/tokens/colors/gray.css";
import "@radix-ui/themes/components.css";
import "./installer.css";
