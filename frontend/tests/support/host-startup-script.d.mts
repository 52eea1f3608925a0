export function hostStartupScript(): string;
export function runHostStartupScript(globals?: object): void;
