// Runs in the page once its stylesheets have loaded (passed whole to the browser, so it refers to
// nothing outside itself): deletes every style rule whose selector uses `:is()` or `:where()`, as
// Safari 13.0 drops them, so the page is drawn as on the oldest browser of the "scripts" floor.
// Returns how many rules it deleted.
export function removeNewerSelectors() {
  const newer = /:(is|where)\(/;
  let removed = 0;
  const prune = (list) => {
    for (let index = list.cssRules.length - 1; index >= 0; index -= 1) {
      const rule = list.cssRules[index];
      if (rule.selectorText !== undefined && newer.test(rule.selectorText)) {
        list.deleteRule(index);
        removed += 1;
      } else if (rule.cssRules && !(rule instanceof CSSKeyframesRule)) {
        prune(rule);
      }
    }
  };
  for (const sheet of document.styleSheets) prune(sheet);
  return removed;
}
