/** What an opening of several items came to. */
export type OpenResult = 'none' | 'cancelled' | 'opened';

/** A note as the opening hooks need it: its id (the windows read the titles they are named after). */
export interface OpenableNote {
  readonly id: string;
}
