// Realistic notes written straight in SQL for the benchmarks' seeds: about 230 words each, in
// Russian and English, 0 to 3 of 30 tags, one in eight coloured, a rare word in about one in ten
// thousand, and every note with its search row, as the repositories would leave them. The rows go
// in batches of 1,000 through `kelpa_sqlhost`, which is many times faster than one by one.

import { canonicalLinkTitle } from '../domain/markdown';
import type { SqlStatements } from '../platform/adapter/types';
import { Random, RARE_WORDS, sentence } from './corpus';

const TAGS = Array.from({ length: 30 }, (_, i) => `tag${String(i + 1).padStart(2, '0')}`);
const COLORS = ['gray', 'yellow', 'coral', 'cherry', 'sand', 'moss', 'mint', 'teal', 'sky', 'lilac', 'plum'];
const BATCH = 1000;

/** About 230 words: a title line, then paragraphs and a short list. */
function longNote(rng: Random, index: number): string {
  const lines = [`${sentence(rng, 2 + rng.int(4)).slice(0, -1)} ${index}`, ''];
  const target = 190 + rng.int(80);
  let words = 0;
  while (words < target) {
    if (rng.int(5) === 0) {
      for (let i = 0; i < 2 + rng.int(3); i += 1) {
        const n = 2 + rng.int(5);
        lines.push(`- ${sentence(rng, n)}`);
        words += n;
      }
    } else {
      const parts: string[] = [];
      for (let i = 0; i < 2 + rng.int(4); i += 1) {
        const n = 6 + rng.int(12);
        parts.push(sentence(rng, n));
        words += n;
      }
      lines.push(parts.join(' '));
    }
    lines.push('');
  }
  if (rng.int(10_000) === 0) lines.push(rng.pick(RARE_WORDS));
  return lines.join('\n').trimEnd();
}

export interface RealisticNotes {
  /** Numbers of the notes to write: `from` (inclusive) to `to` (exclusive). */
  readonly from: number;
  readonly to: number;
  /** Notes numbered from here on are pinned. */
  readonly pinnedFrom: number;
}

/** Writes the notes numbered `from` to `to`; the newest has the highest number. */
export async function writeRealisticNotes(db: SqlStatements, { from, to, pinnedFrom }: RealisticNotes): Promise<void> {
  const rng = new Random(20261214 + from);
  const now = Date.now();
  await db.execute(
    "INSERT OR IGNORE INTO tags (id, name, created_at, updated_at, device_id, local_seq) SELECT 'bench-' || value, value, ?, ?, 'bench-device', 1 FROM json_each(?)",
    [now, now, JSON.stringify(TAGS)],
  );
  const started = performance.now();
  for (let done = from; done < to; done += BATCH) {
    const notes: unknown[] = [];
    const links: unknown[] = [];
    for (let i = done; i < Math.min(to, done + BATCH); i += 1) {
      const id = crypto.randomUUID();
      const body = longNote(rng, i);
      const created = now - (to - i) * 60_000;
      const color = rng.int(8) === 0 ? rng.pick(COLORS) : 'default';
      notes.push([id, canonicalLinkTitle(body), body, color, i >= pinnedFrom ? 1 : 0, created, i + 1, (i + 1) * 1000]);
      for (let t = rng.int(4); t > 0; t -= 1) links.push([id, `bench-${rng.pick(TAGS)}`]);
    }
    const rowids = await db.select('SELECT COALESCE(MAX(rowid), 0) AS top FROM entities');
    const top = Number(rowids[0]?.['top'] ?? 0);
    await db.execute(
      'INSERT INTO entities (id, kind, title, body, content_type, color, is_pinned, created_at, updated_at, device_id, local_seq, position) ' +
        "SELECT value ->> 0, 'note', value ->> 1, value ->> 2, 'text', value ->> 3, value ->> 4, value ->> 5, value ->> 5, 'bench-device', value ->> 6, value ->> 7 FROM json_each(?)",
      [JSON.stringify(notes)],
    );
    await db.execute(
      "INSERT INTO entities_note_fts (rowid, entity_id, title, body) SELECT rowid, id, title, body FROM entities WHERE rowid > ? AND kind = 'note'",
      [top],
    );
    await db.execute(
      "INSERT OR IGNORE INTO entity_tags (entity_id, tag_id, created_at, updated_at, device_id, local_seq) SELECT value ->> 0, value ->> 1, ?, ?, 'bench-device', 1 FROM json_each(?)",
      [now, now, JSON.stringify(links)],
    );
    const count = Math.min(to, done + BATCH);
    if (count % 10_000 === 0) console.log(`  ${count} notes (${(count / ((performance.now() - started) / 1000)).toFixed(0)} per second)`);
  }
  await db.execute("INSERT OR REPLACE INTO meta (key, value) VALUES ('local_seq_counter', ?)", [String(to + 1)]);
}
