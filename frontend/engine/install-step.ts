/** The steps of one installation, in order, with "none" for idle and "installed" for done. */
export const INSTALL_STEPS = ["none", "info", "download", "verify_file", "install", "clean", "installed"] as const;

export type InstallStep = (typeof INSTALL_STEPS)[number];

type Between<Steps> = Steps extends readonly [unknown, ...infer Inner, unknown] ? Inner : never;

/** A step in which an installation is under way: every step between the first (idle) and the last (done). */
export type WorkingStep = Between<typeof INSTALL_STEPS>[number];

/** The working steps, in order. */
export const WORKING_STEPS = INSTALL_STEPS.slice(1, -1) as readonly WorkingStep[];

export const isWorkingStep = (step: InstallStep): step is WorkingStep => (WORKING_STEPS as readonly InstallStep[]).includes(step);
