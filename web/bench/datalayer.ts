// Data-layer benchmark through the real page-to-host path: the repositories talk to
// `kelpa_sqlhost` (the program's SQL service and transaction bridge) exactly as a page does.
// Seeds N notes of mixed Russian and English text (and tasks) through the repositories, then
// measures note saves, searches, place counts, the live-notes list, task search, emptying a trash
// of 1,000 notes, purging 200 notes and the daily backup. Then, in a database of its own, a search
// that finds one note of 1 or 5 MB with a hit on every line, beside the bare full-text query of
// the same search without list columns and snippets (--notes 0 measures only these). Prints medians; with --results FILE writes
// them as a markdown file.
//
//   bench/datalayer.sh [--notes 10000,100000] [--results bench/RESULTS-datalayer.md] [--keep DIR]
//
// --keep DIR keeps the seeded database in DIR (its XDG_DATA_HOME) for a closer look; a later run
// with the same DIR goes on from the notes it holds instead of seeding them again.

import { rmSync, writeFileSync } from 'node:fs';
import * as os from 'node:os';
import * as path from 'node:path';
import { backupDatabaseDaily } from '../domain/backup';
import { purgeEntities, purgeTrash } from '../domain/purge';
import {
  baseScope,
  buildSearchRequest,
  countNotesByPlace,
  orderClause,
  queryShape,
  searchListedNotes,
  searchNoteSnippets,
  searchNotes,
} from '../domain/search';
import { createNote, readListedNotes, softDeleteNotes, updateNoteContent } from '../feature/notes-crud';
import { createTask, listTasks } from '../feature/tasks-domain';
import { startSqlHost, type HostAdapter, type SqlHost } from '../test/sqlhost';
import { noteText, Random, RARE_WORDS, sentence } from './corpus';

const DEVICE = 'bench-device';
/** The size of the first page the notes store asks of a search before its whole result. */
const FIRST_PAGE_SIZE = 120;

interface Figure {
  readonly name: string;
  readonly notes: number;
  readonly runs: number;
  readonly medianMs: number;
  readonly p90Ms: number;
}

function arg(name: string, fallback: string): string {
  const i = process.argv.indexOf(name);
  return i >= 0 && process.argv[i + 1] !== undefined ? (process.argv[i + 1] as string) : fallback;
}

function quantile(sorted: number[], q: number): number {
  const i = Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1));
  return sorted[i] ?? Number.NaN;
}

async function measure(
  name: string,
  notes: number,
  runs: number,
  step: (i: number) => Promise<unknown>,
  options: { warmUp?: boolean; prepare?: (i: number) => Promise<unknown> } = {},
): Promise<Figure> {
  if (options.warmUp !== false) {
    await options.prepare?.(-1);
    await step(-1);
  }
  const times: number[] = [];
  for (let i = 0; i < runs; i += 1) {
    await options.prepare?.(i);
    const start = performance.now();
    await step(i);
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const figure = { name, notes, runs, medianMs: quantile(times, 0.5), p90Ms: quantile(times, 0.9) };
  console.log(
    `${name.padEnd(44)} ${String(notes).padStart(7)} notes  median ${figure.medianMs.toFixed(2).padStart(9)} ms  p90 ${figure.p90Ms.toFixed(2).padStart(9)} ms  (${runs} runs)`,
  );
  return figure;
}

async function seed(db: HostAdapter, count: number, rng: Random, ids: string[], titles: string[]): Promise<void> {
  const started = performance.now();
  while (ids.length < count) {
    const text = noteText(rng, ids.length, titles);
    const note = await createNote(db, DEVICE, text, 'text');
    ids.push(note.id);
    if (titles.length < 500 && note.title !== null) titles.push(note.title);
    if (ids.length % 10_000 === 0) {
      const rate = ids.length / ((performance.now() - started) / 1000);
      console.log(`  seeded ${ids.length} notes (${rate.toFixed(0)} per second)`);
    }
  }
}

async function measureAt(host: SqlHost, db: HostAdapter, notes: number, ids: string[], rng: Random): Promise<Figure[]> {
  const figures: Figure[] = [];
  figures.push(
    await measure('note save (content, title, search row, links)', notes, 200, async () => {
      const id = ids[rng.int(ids.length)] as string;
      await updateNoteContent(db, DEVICE, id, noteText(rng, rng.int(1_000_000), []));
    }),
  );
  const search = (term: string) => buildSearchRequest('notes', term, false);
  figures.push(await measure(`search, rare term "${RARE_WORDS[1]}"`, notes, 30, () => searchNotes(db, search(RARE_WORDS[1] as string))));
  figures.push(await measure('search, common term "проект"', notes, 10, () => searchNotes(db, search('проект'))));
  figures.push(await measure('search, two letters "ёж"', notes, 10, () => searchNotes(db, search('ёж'))));
  // What the notes store reads of a whole result: list entries, and the snippets of a screen of cards by id.
  figures.push(
    await measure('whole result as list entries, common term "проект"', notes, 10, () => searchListedNotes(db, search('проект'))),
  );
  figures.push(await measure('whole result as list entries, two letters "ёж"', notes, 10, () => searchListedNotes(db, search('ёж'))));
  const screenOf = async (term: string) => (await searchListedNotes(db, search(term))).slice(500, 530).map((r) => r.id);
  const commonScreen = await screenOf('проект');
  const shortScreen = await screenOf('ёж');
  figures.push(
    await measure('snippets of 30 cards by id, common term "проект"', notes, 10, () =>
      searchNoteSnippets(db, search('проект'), commonScreen),
    ),
  );
  figures.push(
    await measure('snippets of 30 cards by id, two letters "ёж"', notes, 10, () => searchNoteSnippets(db, search('ёж'), shortScreen)),
  );
  // The first screen of the same search, as the notes store asks it before the whole result,
  // beside the bare floor: the first page's worth of matches in table order, unsorted.
  const twoLetters = search('ёж');
  const firstPage = { ...twoLetters, limit: FIRST_PAGE_SIZE };
  figures.push(await measure(`first page (${FIRST_PAGE_SIZE}) of the two-letter search`, notes, 10, () => searchNotes(db, firstPage)));
  const shape = queryShape(twoLetters, baseScope(twoLetters) ?? { sql: '1', params: [] });
  const bareFirst = `SELECT n.id AS id FROM ${shape.from} WHERE ${shape.where} LIMIT ?`;
  // The same page as one statement that tests every note and sorts every match.
  const sortedFirst = `SELECT n.id AS id, substr(n.body, 1, 600) AS content FROM ${shape.from} WHERE ${shape.where} ORDER BY ${orderClause(twoLetters, shape.mode)} LIMIT ?`;
  figures.push(
    await measure(`the same ${FIRST_PAGE_SIZE} by sorting every match (ORDER BY … LIMIT)`, notes, 10, () =>
      db.select(sortedFirst, [...shape.params, FIRST_PAGE_SIZE]),
    ),
  );
  figures.push(
    await measure(`bare unsorted ${FIRST_PAGE_SIZE} matches of the two-letter search`, notes, 10, () =>
      db.select(bareFirst, [...shape.params, FIRST_PAGE_SIZE]),
    ),
  );
  // A full-text word found in most notes: the first page sorts every hit by relevance, beside the
  // floor of that sort, the page's keys alone.
  const common = search('проект');
  figures.push(
    await measure(`first page (${FIRST_PAGE_SIZE}) of the common term "проект"`, notes, 10, () =>
      searchNotes(db, { ...common, limit: FIRST_PAGE_SIZE }),
    ),
  );
  const commonShape = queryShape(common, baseScope(common) ?? { sql: '1', params: [] });
  const commonKeys = `SELECT n.rowid AS row_key FROM ${commonShape.from} WHERE ${commonShape.where} ORDER BY ${orderClause(common, commonShape.mode)} LIMIT ?`;
  figures.push(
    await measure(`bare: the keys of those ${FIRST_PAGE_SIZE} in relevance order`, notes, 10, () =>
      db.select(commonKeys, [...commonShape.params, FIRST_PAGE_SIZE]),
    ),
  );
  figures.push(await measure('place counts, rare term', notes, 30, () => countNotesByPlace(db, search(RARE_WORDS[1] as string))));
  figures.push(await measure('place counts, common term "meeting"', notes, 10, () => countNotesByPlace(db, search('meeting'))));
  figures.push(await measure('list the live notes', notes, 10, () => readListedNotes(db, 'live')));
  figures.push(await measure('task search, common term "проект"', notes, 10, () => listTasks(db, { queryText: 'проект' })));
  figures.push(await measure('task search, two letters "ёж"', notes, 10, () => listTasks(db, { queryText: 'ёж' })));

  // Fresh notes for each run, so that the database keeps its size.
  const freshNotes = async (count: number): Promise<string[]> => {
    const fresh: string[] = [];
    for (let i = 0; i < count; i += 1) fresh.push((await createNote(db, DEVICE, noteText(rng, i, []), 'text')).id);
    return fresh;
  };
  let batch: string[] = [];
  figures.push(
    await measure('empty the trash of 1,000 notes', notes, 3, () => purgeTrash(db, { kind: 'note' }), {
      warmUp: false,
      prepare: async () => {
        await softDeleteNotes(db, DEVICE, await freshNotes(1000));
      },
    }),
  );
  figures.push(
    await measure('purge 200 trashed notes', notes, 5, () => purgeEntities(db, batch), {
      warmUp: false,
      prepare: async () => {
        batch = await freshNotes(200);
        await softDeleteNotes(db, DEVICE, batch);
      },
    }),
  );

  // The host lets VACUUM INTO write only the temporary copy in the backups folder beside notes.db.
  const backups = path.join(host.dataDir, 'backups');
  let day = 0;
  try {
    figures.push(
      await measure(
        'daily backup (VACUUM INTO, rename, rotation)',
        notes,
        3,
        () => {
          day += 1;
          return backupDatabaseDaily(db, { backupsDir: async () => backups, now: () => new Date(2026, 0, day), desktop: true });
        },
        { warmUp: false },
      ),
    );
  } finally {
    rmSync(backups, { recursive: true, force: true });
  }
  return figures;
}

async function seedTasks(db: HostAdapter, count: number, rng: Random): Promise<void> {
  for (let i = 0; i < count; i += 1) {
    await createTask(db, DEVICE, { text: noteText(rng, i, []).split('\n')[0] ?? 'task' });
  }
}

/** One note of about `megabytes` MB: a list whose every line holds the word searched for. */
async function measureLargeNote(megabytes: number, rng: Random): Promise<Figure[]> {
  const host = await startSqlHost();
  const db = host.adapter();
  try {
    let body = 'Project log\n';
    while (body.length < megabytes * 1_000_000) body += `- проект: ${sentence(rng, 2 + rng.int(3))}\n`;
    await createNote(db, DEVICE, body, 'text');
    const request = buildSearchRequest('notes', 'проект', false);
    const shape = queryShape(request, baseScope(request) ?? { sql: '1', params: [] });
    const bare = `SELECT n.id AS id FROM ${shape.from} WHERE ${shape.where} ORDER BY ${orderClause(request, shape.mode)}`;
    const label = `one note of ${megabytes} MB, "проект" on every line`;
    return [
      await measure(`search, ${label}`, 1, 3, () => searchNotes(db, request)),
      await measure(`bare full-text query, ${label}`, 1, 3, () => db.select(bare, shape.params)),
    ];
  } finally {
    await host.stop();
  }
}

function table(figures: readonly Figure[]): string {
  const lines = ['| Operation | Notes | Median ms | p90 ms | Runs |', '|---|---:|---:|---:|---:|'];
  for (const f of figures) lines.push(`| ${f.name} | ${f.notes} | ${f.medianMs.toFixed(2)} | ${f.p90Ms.toFixed(2)} | ${f.runs} |`);
  return lines.join('\n');
}

async function main(): Promise<void> {
  const sizes = arg('--notes', '10000,100000')
    .split(',')
    .map((s) => Number.parseInt(s, 10))
    .filter((n) => n > 0)
    .sort((a, b) => a - b);
  const results = arg('--results', '');
  const keep = arg('--keep', '');
  const host = await startSqlHost(keep === '' ? {} : { dataHome: keep });
  const db = host.adapter();
  const rng = new Random(20261213);
  const ids: string[] = [];
  const titles: string[] = [];
  const figures: Figure[] = [];
  try {
    // A database kept by an earlier run goes on from the notes and tasks it holds.
    for (const row of await db.select("SELECT id, title FROM entities WHERE kind = 'note' AND is_deleted = 0 ORDER BY rowid")) {
      ids.push(String(row['id']));
      if (titles.length < 500 && typeof row['title'] === 'string') titles.push(row['title']);
    }
    const tasks = await db.select("SELECT COUNT(*) AS n FROM entities WHERE kind = 'task'");
    for (const size of sizes) {
      console.log(`seeding to ${size} notes …`);
      await seed(db, size, rng, ids, titles);
      if (size === sizes[0] && Number(tasks[0]?.['n'] ?? 0) === 0) {
        console.log('seeding 5,000 tasks …');
        await seedTasks(db, 5000, rng);
      }
      figures.push(...(await measureAt(host, db, size, ids, rng)));
    }
  } finally {
    await host.stop();
  }
  for (const megabytes of [1, 5]) figures.push(...(await measureLargeNote(megabytes, rng)));
  if (results !== '') {
    const cpu = os.cpus()[0]?.model ?? 'unknown CPU';
    const text = [
      '# Data-layer benchmark',
      '',
      `Measured ${new Date().toISOString().slice(0, 10)} on ${os.cpus().length} × ${cpu}, through kelpa_sqlhost`,
      "(the program's SQL service and transaction bridge) with the pages' repositories, as a page calls them.",
      'Notes are mixed Russian and English text from a seeded generator (bench/corpus.ts). `bench/datalayer.sh` reruns it.',
      '',
      table(figures),
      '',
    ].join('\n');
    writeFileSync(results, text);
    console.log(`figures written to ${results}`);
  }
}

await main();
