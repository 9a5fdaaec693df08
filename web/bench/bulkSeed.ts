// Seeds the notes database of a data folder with realistic notes for the bulk-action benchmark
// (bench/bulk.sh): about 230 words each, in Russian and English, 0 to 3 of 30 tags, one in eight
// coloured, a few pinned, and every note with its search row, as the repositories would leave
// them. The rows are written in batches of 1,000 through `kelpa_sqlhost`, straight in SQL, which
// is many times faster than creating them one by one.
//
//   node bulkSeed.js --data DIR --notes N

import { canonicalLinkTitle } from '../domain/markdown';
import { startSqlHost } from '../test/sqlhost';
import { Random, sentence } from './corpus';

function arg(name: string): string {
  const i = process.argv.indexOf(name);
  const value = i >= 0 ? process.argv[i + 1] : undefined;
  if (value === undefined) throw new Error(`missing ${name}`);
  return value;
}

const TAGS = Array.from({ length: 30 }, (_, i) => `tag${String(i + 1).padStart(2, '0')}`);
const COLORS = ['gray', 'yellow', 'coral', 'cherry', 'sand', 'moss', 'mint', 'teal', 'sky', 'lilac', 'plum'];
const BATCH = 1000;
const PINNED = 20;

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
  return lines.join('\n').trimEnd();
}

async function main(): Promise<void> {
  const dataHome = arg('--data');
  const target = Number.parseInt(arg('--notes'), 10);
  const host = await startSqlHost({ dataHome });
  const db = host.adapter();
  try {
    const rng = new Random(20261214);
    const now = Date.now();
    await db.execute(
      "INSERT OR IGNORE INTO tags (id, name, created_at, updated_at, device_id, local_seq) SELECT 'bench-' || value, value, ?, ?, 'bench-device', 1 FROM json_each(?)",
      [now, now, JSON.stringify(TAGS)],
    );
    const started = performance.now();
    for (let done = 0; done < target; done += BATCH) {
      const notes: unknown[] = [];
      const links: unknown[] = [];
      for (let i = done; i < Math.min(target, done + BATCH); i += 1) {
        const id = crypto.randomUUID();
        const body = longNote(rng, i);
        const created = now - (target - i) * 60_000;
        const color = rng.int(8) === 0 ? rng.pick(COLORS) : 'default';
        const pinned = i >= target - PINNED ? 1 : 0;
        notes.push([id, canonicalLinkTitle(body), body, color, pinned, created, i + 1, (i + 1) * 1000]);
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
      const count = Math.min(target, done + BATCH);
      if (count % 10_000 === 0) console.log(`  ${count} notes (${(count / ((performance.now() - started) / 1000)).toFixed(0)} per second)`);
    }
    await db.execute("INSERT OR REPLACE INTO meta (key, value) VALUES ('local_seq_counter', ?)", [String(target + 1)]);
    console.log(`the data folder holds ${target} notes`);
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
