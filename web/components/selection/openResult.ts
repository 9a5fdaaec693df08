/** What an opening of several items came to. */
export type OpenResult = 'none' | 'cancelled' | 'opened';

/** A note as the opening hooks need it. */
export interface OpenableNote {
  readonly id: string;
  readonly title: string | null;
  readonly content: string;
}
