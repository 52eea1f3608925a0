// Writes the `run:` script of every step of the given workflows to <folder>/<n>.sh, for shellcheck.
// The first line names the workflow file and line. GitHub's `${{ … }}` expressions become a plain word.
// Reads the block (`run: |`) and one-line (`run: …`, `run: '…'`) forms the workflows use.
// Usage: node run-scripts.mjs <folder> <workflow>…
import fs from "node:fs";
import path from "node:path";

const [folder, ...files] = process.argv.slice(2);
let count = 0;
for (const file of files) {
  const lines = fs.readFileSync(file, "utf8").split("\n");
  for (let i = 0; i < lines.length; i++) {
    const match = /^(\s*)(?:- )?run: (.*)$/.exec(lines[i]);
    if (!match) continue;
    const indent = match[1].length;
    let body;
    if (/^[|>][-+]?$/.test(match[2].trim())) {
      const block = [];
      for (let j = i + 1; j < lines.length && (lines[j].trim() === "" || lines[j].search(/\S/) > indent); j++)
        block.push(lines[j]);
      const margin = Math.min(...block.filter((l) => l.trim()).map((l) => l.search(/\S/)));
      body = block.map((l) => l.slice(margin)).join("\n");
    } else {
      body = match[2].trim();
      if (body.startsWith("'") && body.endsWith("'")) body = body.slice(1, -1).replaceAll("''", "'");
    }
    body = body.replace(/\$\{\{[^}]*\}\}/g, "GITHUB_EXPRESSION");
    const name = path.join(folder, `${String(++count).padStart(3, "0")}.sh`);
    fs.writeFileSync(name, `# ${path.relative(process.cwd(), file)}:${i + 1}\n${body}\n`);
  }
}
