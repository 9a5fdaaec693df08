// A note nobody ever touched: its body is empty or a single line feed, it was never changed after
// its creation and it carries no live tag. Counts, searches and lists leave such notes out, and a
// note left in that state is deleted when the user leaves it.

const PREFIX = /^(?:[A-Za-z_][A-Za-z0-9_]*\.)?$/;

/**
 * The SQL condition for an untouched empty note, with an optional column prefix such as "n.".
 * The prefix is a table alias of the calling query, never a value.
 */
export function untouchedEmptyNote(prefix = ''): string {
  if (!PREFIX.test(prefix)) throw new Error(`feature/notes-crud: invalid column prefix ${JSON.stringify(prefix)}`);
  return (
    // The dates first: a changed note is answered without loading its body.
    `${prefix}created_at = ${prefix}updated_at AND ${prefix}body IN ('', '\n') AND ` +
    `NOT EXISTS (SELECT 1 FROM entity_tags et WHERE et.entity_id = ${prefix}id AND et.is_deleted = 0)`
  );
}

/**
 * The part of the rule a record alone can answer: empty content (or a single line feed) that is the
 * whole body, and never changed. Such a note is untouched and empty when it also has no live tag
 * (`noteIdsWithLiveTags`). A record without its whole body is never taken for an empty one.
 */
export function isEmptyAndUnchanged(note: {
  readonly content: string;
  readonly contentIsWhole: boolean;
  readonly createdAt: number;
  readonly updatedAt: number;
}): boolean {
  return note.contentIsWhole && (note.content === '' || note.content === '\n') && note.createdAt === note.updatedAt;
}
