/** The host's text for a query that a newer one of the same page and purpose superseded. */
const SUPERSEDED_TEXT = 'the statement was stopped: superseded by a newer request of the same page';

/**
 * True for the rejection of a query that a newer one under the same `supersede` key replaced:
 * not a failure to show, its answer is simply no longer wanted.
 */
export function isSupersededError(error: unknown): boolean {
  return errorMessage(error).includes(SUPERSEDED_TEXT);
}

/** The message of a thrown value: an Error's message, else its text form. */
export function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
