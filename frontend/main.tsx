// Entry point of the page; the application shell lives in ui/.
document.getElementById("root")!.textContent = "Installer";
