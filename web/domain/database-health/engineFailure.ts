// What an engine error says about the database file, in the few kinds a user can act on. The SQL
// service words its errors "error returned from database: (code: N) <message>", N being the
// engine's extended result code; its low byte is the primary code. When an error holds several
// (the service names a write the disk refused before what the engine read after it), the first
// one is the cause.

export type EngineFailureKind = 'notWritable' | 'diskRefused' | 'notADatabase' | 'damaged';

const SQLITE_CORRUPT = 11;
const SQLITE_READONLY = 8;
const SQLITE_IOERR = 10;
const SQLITE_FULL = 13;
const SQLITE_CANTOPEN = 14;
const SQLITE_NOTADB = 26;

const CODE = /\(code: (\d+)\)/;

/** The kind of failure an engine error names, or null when it names none of them. */
export function engineFailureKind(message: string): EngineFailureKind | null {
  const match = CODE.exec(message);
  if (match === null) return null;
  switch (Number(match[1]) & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      return 'notWritable';
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return 'diskRefused';
    case SQLITE_NOTADB:
      return 'notADatabase';
    case SQLITE_CORRUPT:
      return 'damaged';
    default:
      return null;
  }
}
