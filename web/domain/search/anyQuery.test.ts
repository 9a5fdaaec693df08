// Search answers whatever the user types or pastes, through the real host: NUL characters, a
// pasted text of 1,200 words, a note of megabytes with a hit every few characters; and a search
// superseded by the page's next one, or whose page is gone, frees its connection at once.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { isSupersededError } from '../../platform/adapter/errors';
import { startSqlHost, type HostAdapter, type SqlHost } from '../../test/sqlhost';
import { renameDrawing } from '../drawings/properties';
import { searchDrawings } from '../drawings/query';
import { DEVICE, createCapture } from '../drawings/testSupport';
import { countNotesByPlace, searchNotes } from './notesSearch';
import { buildSearchRequest } from './request';
import { seedNotes } from './testNotes';

const VOCABULARY = ['to', 'be', 'project', 'meeting', 'да', 'ёлка', 'notes', 'of', 'the', 'plan', 'q3', 'review'];
/** A pasted paragraph of 1,200 words, long and short ones mixed. */
const PARAGRAPH = Array.from({ length: 1200 }, (_, i) => VOCABULARY[(i * 7) % VOCABULARY.length]).join(' ');
/** The first words of the paragraph, as short a text as a task or a title holds. */
const OPENING = PARAGRAPH.split(' ').slice(0, 40).join(' ');

const SLOW_COUNT = 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300000000) SELECT count(*) AS n FROM c';

let host: SqlHost;
let db: HostAdapter;
let drawingIds: Record<string, string>;

beforeAll(async () => {
  host = await startSqlHost();
  db = host.adapter('main');
  await seedNotes(db, [
    { id: 'hello', body: 'say hello there' },
    { id: 'other', body: 'nothing to see' },
    { id: 'pasted', body: `Minutes\n${PARAGRAPH}` },
  ]);
  drawingIds = {};
  for (const [name, title] of [
    ['hello', 'say hello there'],
    ['other', 'nothing to see'],
    ['pasted', OPENING],
  ] as const) {
    const drawing = await createCapture(db);
    await renameDrawing(db, DEVICE, drawing.id, title);
    drawingIds[name] = drawing.id;
  }
}, 60_000);

afterAll(async () => {
  await host.stop();
});

/** The names of the found items, sorted. */
function names(found: readonly { id: string }[], ids: Record<string, string>): string[] {
  const byId = new Map(Object.entries(ids).map(([name, id]) => [id, name]));
  return found.map((item) => byId.get(item.id) ?? item.id).sort();
}

const NOTE_IDS = { hello: 'hello', other: 'other', pasted: 'pasted' };

// Every kind of search with the same query: the names it finds.
async function everySearch(queryText: string, exactMatch = false): Promise<Record<string, string[]>> {
  const request = buildSearchRequest('notes', queryText, exactMatch);
  return {
    notes: names(await searchNotes(db, request), NOTE_IDS),
    drawings: names(await searchDrawings(db, { view: 'drawings', queryText, exactMatch }), drawingIds),
  };
}

function everywhere(found: string[]): Record<string, string[]> {
  return { notes: found, drawings: found };
}

describe('search with NUL characters', () => {
  it.each([
    // A NUL separates words as a blank does.
    ['hel\u0000lo', false, ['hello']],
    ['hello\u0000', false, ['hello']],
    ['\u0000hello', true, ['hello']],
    // Nothing but NULs is a blank query: everything of the place.
    ['\u0000\u0000', false, ['hello', 'other', 'pasted']],
    ['\u0000', true, ['hello', 'other', 'pasted']],
  ])('%j (exact %s)', async (queryText, exact, found) => {
    expect(await everySearch(queryText, exact)).toEqual(everywhere(found));
  });

  it('counts the places with the same words', async () => {
    await expect(countNotesByPlace(db, buildSearchRequest('notes', 'hel\u0000lo', false))).resolves.toEqual({ notes: 1, archive: 0 });
  });
});

describe('search with a pasted text of 1,200 words', () => {
  it('searches the text by its first words', async () => {
    expect(await everySearch(PARAGRAPH)).toEqual(everywhere(['pasted']));
    await expect(countNotesByPlace(db, buildSearchRequest('notes', PARAGRAPH, false))).resolves.toEqual({ notes: 1, archive: 0 });
  });

  it('finds the whole text as one phrase', async () => {
    const found = await searchNotes(db, buildSearchRequest('notes', PARAGRAPH, true));
    expect(found.map((note) => note.id)).toEqual(['pasted']);
  });

  it('searches short words alone as well', async () => {
    const shortWords = Array.from({ length: 1200 }, (_, i) => ['to', 'be', 'of', 'да'][i % 4]).join(' ');
    expect(await everySearch(shortWords)).toEqual(everywhere(['pasted']));
  });
});

describe('search on a note of megabytes', () => {
  beforeAll(async () => {
    let body = 'Long log\n';
    while (body.length < 2_000_000) body += 'the note. then the other note: them.  ';
    await seedNotes(db, [{ id: 'huge', body }]);
  }, 60_000);

  // Not a timed test: the suite's hang guard ends a search whose work grows with the square of its
  // hits (minutes here), where a bounded one takes a second or two on a busy machine.
  it('answers with a short snippet around a hit', async () => {
    const found = await searchNotes(db, buildSearchRequest('notes', 'the note', false));
    const huge = found.find((note) => note.id === 'huge');
    expect(huge?.snippetParts.some((part) => part.matched && part.text.toLowerCase() === 'the')).toBe(true);
    expect(huge?.snippetParts.map((part) => part.text).join('').length).toBeLessThan(200);
  });
});

describe('searches that are no longer wanted', () => {
  it('stops a query that a newer one of the page supersedes', async () => {
    const first = db.select(SLOW_COUNT, [], { supersede: 'notes-search' });
    const outcome = first.then(
      () => 'finished',
      (err: unknown) => err,
    );
    // The host takes the statements in the order they reach it: the first is under way before the second.
    await host.sent('main', 'sql.select');
    await expect(db.select('SELECT 1 AS one', [], { supersede: 'notes-search' })).resolves.toEqual([{ one: 1 }]);
    const error = await outcome;
    expect(isSupersededError(error)).toBe(true);
  });

  it('stops the queries of a page that is gone', async () => {
    const page = host.adapter('note-gone');
    const running = page.select(SLOW_COUNT).then(
      () => 'finished',
      (err: unknown) => String(err),
    );
    await host.sent('note-gone', 'sql.select');
    await host.pageGone('note-gone');
    expect(await running).toMatch(/the statement was stopped: its page is gone/);
    expect(await db.select('SELECT 2 AS two')).toEqual([{ two: 2 }]);
  });
});
