// Splits an SQL script into single statements the way SQLite itself decides where a statement
// ends (the state machine of sqlite3_complete): a semicolon ends a statement unless it stands in a
// string literal, a quoted or bracketed identifier, a comment, or the body of a
// CREATE [TEMP|TEMPORARY] TRIGGER ... BEGIN ... END, whose inner semicolons belong to the trigger.
// Pure: no I/O, used by the build (the migration list) and by the tests.

/** The token classes of the completeness rule. */
const Token = {
  Semi: 0,
  Space: 1, // white space and comments
  Other: 2,
  Explain: 3,
  Create: 4,
  Temp: 5,
  Trigger: 6,
  End: 7,
} as const;
type Token = (typeof Token)[keyof typeof Token];

/** The states of the completeness rule. */
const State = {
  Invalid: 0, // nothing but white space since the start of the script
  Start: 1, // just after a statement's closing semicolon
  Normal: 2,
  Explain: 3, // after a leading EXPLAIN
  Create: 4, // after a leading CREATE (or EXPLAIN CREATE), possibly followed by TEMP
  Trigger: 5, // inside CREATE TRIGGER
  Semi: 6, // after a semicolon inside a trigger
  End: 7, // after "; END" inside a trigger
} as const;
type State = (typeof State)[keyof typeof State];

// TRANSITIONS[state][token]
const TRANSITIONS: readonly (readonly State[])[] = [
  /* Invalid */ [State.Start, State.Invalid, State.Normal, State.Explain, State.Create, State.Normal, State.Normal, State.Normal],
  /* Start   */ [State.Start, State.Start, State.Normal, State.Explain, State.Create, State.Normal, State.Normal, State.Normal],
  /* Normal  */ [State.Start, State.Normal, State.Normal, State.Normal, State.Normal, State.Normal, State.Normal, State.Normal],
  /* Explain */ [State.Start, State.Explain, State.Explain, State.Normal, State.Create, State.Normal, State.Normal, State.Normal],
  /* Create  */ [State.Start, State.Create, State.Normal, State.Normal, State.Normal, State.Create, State.Trigger, State.Normal],
  /* Trigger */ [State.Semi, State.Trigger, State.Trigger, State.Trigger, State.Trigger, State.Trigger, State.Trigger, State.Trigger],
  /* Semi    */ [State.Semi, State.Semi, State.Trigger, State.Trigger, State.Trigger, State.Trigger, State.Trigger, State.End],
  /* End     */ [State.Start, State.End, State.Trigger, State.Trigger, State.Trigger, State.Trigger, State.Trigger, State.Trigger],
];

const KEYWORDS: ReadonlyMap<string, Token> = new Map([
  ['create', Token.Create],
  ['temp', Token.Temp],
  ['temporary', Token.Temp],
  ['trigger', Token.Trigger],
  ['end', Token.End],
  ['explain', Token.Explain],
]);

function isSpace(ch: string): boolean {
  return ch === ' ' || ch === '\t' || ch === '\n' || ch === '\r' || ch === '\f';
}

/** Letters, digits, "_", "$" and every character beyond ASCII, as in SQLite's identifiers. */
function isIdChar(ch: string): boolean {
  const code = ch.charCodeAt(0);
  return (
    (code >= 0x30 && code <= 0x39) ||
    (code >= 0x41 && code <= 0x5a) ||
    (code >= 0x61 && code <= 0x7a) ||
    code === 0x5f ||
    code === 0x24 ||
    code >= 0x80
  );
}

/** 1-based line of a position, for error messages. */
function lineOf(sql: string, index: number): number {
  let line = 1;
  for (let i = 0; i < index && i < sql.length; i++) if (sql[i] === '\n') line++;
  return line;
}

/**
 * The statements of `sql` in order, each without its closing semicolon and without the white
 * space and comments around it (comments inside a statement stay). Pieces holding only white
 * space or comments are dropped. A last statement without a closing semicolon is kept, as SQLite
 * would run it. Throws on an unterminated string, identifier or block comment and on a trigger
 * whose body never reaches "END".
 */
export function splitSqlStatements(sql: string): string[] {
  const statements: string[] = [];
  let state: State = State.Invalid;
  // Start and end of the current statement's first and last non-space token; -1 when none yet.
  let first = -1;
  let last = -1;
  let i = 0;

  while (i < sql.length) {
    const ch = sql[i]!;
    const tokenStart = i;
    let token: Token;

    if (ch === ';') {
      token = Token.Semi;
      i++;
    } else if (isSpace(ch)) {
      token = Token.Space;
      i++;
    } else if (ch === '/' && sql[i + 1] === '*') {
      const close = sql.indexOf('*/', i + 2);
      if (close < 0) throw new Error(`splitSqlStatements: unterminated /* comment starting on line ${lineOf(sql, i)}`);
      token = Token.Space;
      i = close + 2;
    } else if (ch === '-' && sql[i + 1] === '-') {
      const newline = sql.indexOf('\n', i + 2);
      token = Token.Space;
      i = newline < 0 ? sql.length : newline + 1;
    } else if (ch === "'" || ch === '"' || ch === '`' || ch === '[') {
      const closer = ch === '[' ? ']' : ch;
      const close = sql.indexOf(closer, i + 1);
      if (close < 0) {
        const what = ch === '[' ? '[identifier' : ch === "'" ? "'string literal" : `${ch}identifier`;
        throw new Error(`splitSqlStatements: unterminated ${what} starting on line ${lineOf(sql, i)}`);
      }
      // A doubled quote ('it''s') reads as two adjacent literals: the same token class.
      token = Token.Other;
      i = close + 1;
    } else if (isIdChar(ch)) {
      let end = i + 1;
      while (end < sql.length && isIdChar(sql[end]!)) end++;
      token = KEYWORDS.get(sql.slice(i, end).toLowerCase()) ?? Token.Other;
      i = end;
    } else {
      token = Token.Other;
      i++;
    }

    const next: State = TRANSITIONS[state]![token]!;
    if (token === Token.Semi && next === State.Start) {
      if (first >= 0) statements.push(sql.slice(first, last));
      first = -1;
      last = -1;
    } else if (token !== Token.Space) {
      if (first < 0) first = tokenStart;
      last = i;
    }
    state = next;
  }

  if (first >= 0) {
    if (state === State.Trigger || state === State.Semi) {
      throw new Error(`splitSqlStatements: the trigger starting on line ${lineOf(sql, first)} has no closing END`);
    }
    statements.push(sql.slice(first, last));
  }
  return statements;
}
