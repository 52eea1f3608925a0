import type { InstallStep } from "./install-step";

/** How the host words an operating-system failure for a full disk. */
const DISK_FULL_MARK = "(os error 28)";

/** A failed installation: the failure's message and the step at which it happened. */
export class InstallError extends Error {
  constructor(
    message: string,
    readonly step: InstallStep,
  ) {
    super(message);
    this.name = "InstallError";
  }

  /** "space" when the disk was full, so the screens can say so; undefined otherwise. */
  getSystemError(): "space" | undefined {
    return this.message.includes(DISK_FULL_MARK) ? "space" : undefined;
  }

  override toString(): string {
    return `InstallError {step: ${this.step}, message: ${this.message}}`;
  }
}
