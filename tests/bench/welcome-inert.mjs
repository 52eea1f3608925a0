// The welcome screen's inert time over several first starts of the real window: from the frame that
// first shows the prerendered screen to React answering every one of its controls (it has been
// handed the markup; a click on a part not taken over yet makes it take that part over at once),
// read from the page's own performance marks ("welcome-shown" and "welcome-taken-over", named in
// frontend/ui/shell/prerendered.ts). No server runs: the installer's requests fail at once, which
// the welcome screen does not wait for. Prints `name: value` lines.
// Usage: node welcome-inert.mjs BUNDLE STARTS   (under X, in a private network namespace)
import { Installer } from "../e2e/lib/installer.mjs";

const [bundle, startsText] = process.argv.slice(2);
if (!startsText) {
  console.error("usage: node welcome-inert.mjs BUNDLE STARTS");
  process.exit(2);
}
process.env.INSTALLER_BUNDLE = bundle;
const starts = Number(startsText);

const figures = [];
for (let i = 0; i < starts; i++) {
  // Returns once React holds every control; the marks tell when they began to answer.
  const installer = await Installer.launch("bench-welcome-inert");
  try {
    const marks = await installer.session.execute(`
      const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
      return { shown: mark("welcome-shown"), taken: mark("welcome-taken-over") };
    `);
    if (typeof marks.shown !== "number" || typeof marks.taken !== "number") {
      throw new Error(`the page set no marks of the welcome screen: ${JSON.stringify(marks)}`);
    }
    figures.push(marks.taken - marks.shown);
  } finally {
    await installer.stop();
  }
}
const sorted = [...figures].sort((a, b) => a - b);
const median = sorted[Math.floor((sorted.length - 1) / 2)];
console.log(
  `welcome screen inert time, first shown to every control answering: median ${median.toFixed(0)} ms over ${starts} ` +
    `first starts (${figures.map((v) => v.toFixed(0)).join(", ")}) (goal <= 100, or early input kept and acted on)`,
);
