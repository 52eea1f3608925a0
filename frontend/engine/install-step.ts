/** The steps of one installation, in order, with "none" for idle and "installed" for done. */
export const INSTALL_STEPS = ["none", "info", "download", "verify_file", "install", "clean", "installed"] as const;

export type InstallStep = (typeof INSTALL_STEPS)[number];
