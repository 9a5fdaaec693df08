// Seeds the notes database of a data folder for the start-up benchmark (bench/startup.sh): adds
// notes through the pages' repositories and `kelpa_sqlhost`, as a page would, until the folder
// holds the asked number of live notes. Beyond the first 10,000 notes the rest are copies of them
// made in SQL with new ids (without search rows of their own), which is many times faster.
//
//   node startupSeed.js --data DIR --notes N

import { createNote } from '../feature/notes-crud';
import { startSqlHost } from '../test/sqlhost';
import { noteText, Random } from './corpus';

function arg(name: string): string {
  const i = process.argv.indexOf(name);
  const value = i >= 0 ? process.argv[i + 1] : undefined;
  if (value === undefined) throw new Error(`missing ${name}`);
  return value;
}

async function main(): Promise<void> {
  const dataHome = arg('--data');
  const target = Number.parseInt(arg('--notes'), 10);
  const host = await startSqlHost({ dataHome });
  const db = host.adapter();
  try {
    const rows = await db.select("SELECT COUNT(*) AS n FROM entities WHERE kind = 'note' AND is_deleted = 0");
    let count = Number(rows[0]?.['n'] ?? 0);
    const rng = new Random(20261213 + count);
    const titles: string[] = [];
    const started = performance.now();
    const CLONE_FROM = 10_000;
    while (count < Math.min(target, CLONE_FROM)) {
      const note = await createNote(db, 'bench-device', noteText(rng, count, titles), 'text');
      if (titles.length < 500 && note.title !== null) titles.push(note.title);
      count += 1;
      if (count % 10_000 === 0) console.log(`  ${count} notes (${(count / ((performance.now() - started) / 1000)).toFixed(0)} per second)`);
    }
    while (count >= CLONE_FROM && count < target) {
      const batch = Math.min(CLONE_FROM, target - count);
      await db.execute(
        `INSERT INTO entities (id, kind, title, body, content_type, color, position, created_at, updated_at, device_id, local_seq, ext)
         SELECT lower(hex(randomblob(16))), kind, title, body, content_type, color, position, created_at - ?, updated_at - ?, device_id, local_seq, ext
         FROM entities WHERE kind = 'note' AND is_deleted = 0 AND is_archived = 0 LIMIT ?`,
        [count, count, batch],
      );
      count += batch;
      console.log(`  ${count} notes (copies)`);
    }
    console.log(`the data folder holds ${count} notes`);
  } finally {
    await host.stop();
  }
}

main().catch((err: unknown) => {
  console.error(err);
  process.exit(1);
});
