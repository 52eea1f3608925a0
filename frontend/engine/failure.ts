/** The message of a failure, or its string form when it has none (host failures are plain text). */
export function failureText(failure: unknown): string {
  if (failure !== null && typeof failure === "object" && typeof (failure as { message?: unknown }).message === "string") {
    return (failure as { message: string }).message;
  }
  return String(failure);
}
