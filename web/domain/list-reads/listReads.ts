// The reads of one list and the query whose answer it shows. Each read has a generation: a read
// overtaken by a newer one changes nothing. A read that answers puts its query's list in place; a
// failed read of the query the list shows (a refresh, the same query asked again) keeps what it
// read last, and a failed read of any other query leaves no list at all: a list shown under
// another query's search text would pass for that query's answer.

/** One read of a list: the query it asks and its generation. */
interface ListRead {
  readonly query: string;
  readonly generation: number;
}

/** What a failed read does to the list: nothing (a newer read owns it), keep it, or clear it. */
type FailedRead = 'superseded' | 'kept' | 'cleared';

export interface ListReads {
  /** Begins a read of `query` (a text naming the query whole: equal texts ask the same list). */
  begin(query: string): ListRead;
  /** Whether no read began after this one. */
  current(read: ListRead): boolean;
  /** The generation of the newest read begun. */
  readonly generation: number;
  /**
   * The read's answer (or its first part) is about to be shown: true, and its query is the one
   * the list answers, unless a newer read began (false: change nothing).
   */
  answered(read: ListRead): boolean;
  /** The read failed: what becomes of the list shown (once cleared, it answers no query). */
  failed(read: ListRead): FailedRead;
}

export function createListReads(): ListReads {
  let generation = 0;
  /** The query the list shown answers, null while it answers none. */
  let shown: string | null = null;
  const current = (read: ListRead) => read.generation === generation;
  return {
    begin: (query) => ({ query, generation: ++generation }),
    current,
    get generation() {
      return generation;
    },
    answered(read) {
      if (!current(read)) return false;
      shown = read.query;
      return true;
    },
    failed(read) {
      if (!current(read)) return 'superseded';
      if (shown === read.query) return 'kept';
      shown = null;
      return 'cleared';
    },
  };
}
