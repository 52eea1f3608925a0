// Runs inside the page. The application takes the prerendered welcome screen over (hydration) in
// tasks after its start-up has begun; its controls answer once React holds every one of them.
export function controlsTakenOver() {
  return [...document.querySelectorAll("#root button, #root [role=combobox], #root a, #root input")].every((element) =>
    Object.keys(element).some((key) => key.startsWith("__reactProps$")),
  );
}
